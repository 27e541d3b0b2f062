#pragma once
#include <cstddef>
#include <map>
#include <string>

struct PropertyNode;

namespace pvw {

// Plain UTF-16 code-unit order: the first differing unit decides, compared unsigned;
// a prefix sorts first. Case-sensitive.
struct CodeUnitLess {
    bool operator()(const std::wstring& a, const std::wstring& b) const noexcept;
};

using PropertyMap = std::map<std::wstring, std::wstring, CodeUnitLess>;

// Copies the host's list. The first node of a key wins; a node with a null key or value is
// skipped. Out of memory ends the walk and keeps what was inserted so far. A list that runs
// back into itself ends where it would repeat a node.
PropertyMap BuildPropertyMap(const PropertyNode* list);

} // namespace pvw
