/*
 * Builds a linked list whose nodes point into strings the list itself owns. Both deques only grow
 * at the back, so earlier pointers stay valid.
 */
#include "property_list.h"

namespace pvwhost {

PropertyList& PropertyList::Add(const std::wstring& key, const std::wstring& value) {
    strings_.push_back(key);
    const wchar_t* k = strings_.back().c_str();
    strings_.push_back(value);
    const wchar_t* v = strings_.back().c_str();
    return AddRaw(k, v);
}

// Stores the pointers without copying the text, so the caller must keep it alive.
PropertyList& PropertyList::AddRaw(const wchar_t* key, const wchar_t* value) {
    nodes_.push_back(PropertyNode{key, value, nullptr});
    Link();
    return *this;
}

void PropertyList::Link() {
    // std::deque keeps element addresses stable when growing at the back.
    if (nodes_.size() >= 2)
        nodes_[nodes_.size() - 2].next = &nodes_.back();
}

} // namespace pvwhost
