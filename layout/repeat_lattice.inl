// The lattice walk of the tiled layouts (included by placement_geometry.h).
#pragma once

namespace pvw {

namespace lattice_detail {

inline long long FloorDiv(long long a, long long b) {
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// The first lattice y at or after `from` in a column from y0 with step `step`.
inline long long FirstAtOrAfter(long long y0, long long step, long long from) {
    if (y0 >= from)
        return y0;
    return y0 + (FloorDiv(from - y0 - 1, step) + 1) * step;
}

template <class Visit>
void WalkColumn(const LatticeWalk& walk, long long x, long long y0, long long end, Visit& visit) {
    const long long step = walk.lineFeed.y;
    long long y = y0;
    long long stop = end;
    if (walk.clip != nullptr) {
        const RECT& clip = *walk.clip;
        if (x + walk.reach.right < clip.left || x + walk.reach.left >= clip.right)
            return;
        y = FirstAtOrAfter(y0, step, clip.top - walk.reach.bottom);
        const long long below = clip.bottom - walk.reach.top;
        if (below < stop)
            stop = below;
    }
    for (; y < stop; y += step)
        visit(static_cast<int>(x), static_cast<int>(y));
}

} // namespace lattice_detail

template <class Visit> void WalkRepeatLattice(const LatticeWalk& walk, Visit&& visit) {
    if (walk.lineFeed.y <= 0 || walk.advance.x <= 0)
        return;
    const long long margin = static_cast<long long>(walk.textWidth) + 20;
    const long long rightEnd = walk.page.right + margin;
    const long long leftEnd = walk.page.left - margin;
    const long long bottomEnd = walk.page.bottom + margin;
    const long long dx = walk.advance.x, dy = walk.advance.y;

    long long x = walk.start.x, y0 = walk.start.y;
    for (; x < rightEnd; x += dx, y0 += dy)
        lattice_detail::WalkColumn(walk, x, y0, bottomEnd, visit);
    x = walk.start.x - dx;
    y0 = walk.start.y - dy;
    for (; x > leftEnd; x -= dx, y0 -= dy)
        lattice_detail::WalkColumn(walk, x, y0, bottomEnd, visit);
}

} // namespace pvw
