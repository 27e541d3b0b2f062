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

// The host's list as the preview reads it.
struct HostSettings {
    // The first value of each key that can change the picture. Other keys are recognised
    // without copying and left out: a long list costs a walk, not an allocation per node.
    PropertyMap map;
    // Some node has a key and a value, whether its key is known or not.
    bool listed = false;
};

// Walks the host's list. The first node of a key wins; a node with a null key or value is
// skipped. Out of memory ends the walk and keeps what was taken so far. A list that runs
// back into itself ends where it would repeat a node.
HostSettings BuildPropertyMap(const PropertyNode* list);

} // namespace pvw
