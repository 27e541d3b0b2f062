#pragma once
// Under Wine the GDI objects of a process can't be counted (GetGuiResources gives 0), but
// the number that can still be created can: the handle table is finite.
#include <windows.h>

#include <vector>

namespace hostile {

// How many more GDI objects this process can create right now. Every probe is deleted
// again before this returns.
int GdiHeadroom();

// Takes all but `spare` of the free GDI handles for its lifetime, so that a leak of one
// handle per paint exhausts the table after `spare` paints and every later GDI creation
// fails.
class HandleBallast {
public:
    explicit HandleBallast(int spare);
    ~HandleBallast();
    HandleBallast(const HandleBallast&) = delete;
    HandleBallast& operator=(const HandleBallast&) = delete;

    int held() const noexcept { return static_cast<int>(brushes_.size()); }

private:
    std::vector<HBRUSH> brushes_;
};

} // namespace hostile
