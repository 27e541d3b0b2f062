#pragma once
// Under Wine every committed range with protections of its own is a mapping of the Linux
// process, and Linux allows a process only so many (vm.max_map_count) whatever address
// space is left. That limit can't be lowered for one process, but a host can use up the
// mappings itself: pages committed one apart in a reservation each take one.
#include <windows.h>

#include <cstddef>
#include <vector>

namespace hostile {

// Takes every mapping it can get for its lifetime (but `spare`, given back), within a bound,
// and gives all back when destroyed.
class MappingBallast {
public:
    explicit MappingBallast(std::size_t spare = 0);
    ~MappingBallast();
    MappingBallast(const MappingBallast&) = delete;
    MappingBallast& operator=(const MappingBallast&) = delete;

    // Whether a commit was refused before the bound: the mappings (or the address space)
    // ran out.
    bool exhausted() const noexcept { return exhausted_; }

private:
    std::vector<void*> reservations_;
    std::vector<char*> committed_;
    bool exhausted_ = false;
};

} // namespace hostile
