#pragma once
// The list a host hands to PVW_PaintImage for a case, and the floors' reading of it: the
// floors take their settings from the same list in every paint, as the plug-in must.
#include "bench_cases.h"
#include "pvw_host.h"

#include <string>
#include <vector>

namespace pvwbench {

// The case's settings, after the nodes its list shape puts before them.
class HostList {
public:
    explicit HostList(const BenchCase& c);
    HostList(const HostList&) = delete;
    HostList& operator=(const HostList&) = delete;

    const PropertyNode* head() const noexcept { return list_.head(); }
    std::size_t size() const noexcept { return list_.size(); }

private:
    std::vector<std::wstring> keys_; // the unknown keys, owned here; the list points into them
    std::wstring later_;
    pvwhost::PropertyList list_;
};

// The case as the list says it, the plain way: one walk, each node's key compared with the
// keys a floor draws from, the first node of a key kept. The target's size and format come
// from `shape`, which is no setting.
BenchCase ReadListedSettings(const PropertyNode* list, const BenchCase& shape);

} // namespace pvwbench
