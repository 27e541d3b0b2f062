#pragma once
#include "pvw.h"

#include <deque>
#include <initializer_list>
#include <string>
#include <utility>

namespace pvwhost {

// The host's settings list. Strings and nodes live as long as the list.
class PropertyList {
public:
    PropertyList() = default;
    PropertyList(std::initializer_list<std::pair<std::wstring, std::wstring>> settings) {
        for (const auto& [key, value] : settings)
            Add(key, value);
    }
    PropertyList(const PropertyList&) = delete;
    PropertyList& operator=(const PropertyList&) = delete;

    PropertyList& Add(const std::wstring& key, const std::wstring& value);
    // A node with null pointers where asked, as a careless host might send.
    PropertyList& AddRaw(const wchar_t* key, const wchar_t* value);

    const PropertyNode* head() const noexcept { return nodes_.empty() ? nullptr : &nodes_.front(); }
    PropertyNode* mutable_head() noexcept { return nodes_.empty() ? nullptr : &nodes_.front(); }
    std::size_t size() const noexcept { return nodes_.size(); }

private:
    void Link();
    std::deque<std::wstring> strings_;
    std::deque<PropertyNode> nodes_;
};

} // namespace pvwhost
