// The lattice walk of the tiled layouts (included by copy_lattice.h).
#pragma once

#include <algorithm>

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

inline long long CeilDiv(long long a, long long b) {
    return -FloorDiv(-a, b);
}

// The clip box seen along the axes of a turned cell: the range of its corners' projections.
struct TurnedClip {
    double uMin, uMax, vMin, vMax;
};

inline TurnedClip ProjectClip(const RECT& clip, const TurnedFrame& f) {
    const double xs[2] = {double(clip.left), double(clip.right)};
    const double ys[2] = {double(clip.top), double(clip.bottom)};
    TurnedClip t{1e300, -1e300, 1e300, -1e300};
    for (double x : xs)
        for (double y : ys) {
            const double u = x * f.cosine - y * f.sine, v = x * f.sine + y * f.cosine;
            t.uMin = u < t.uMin ? u : t.uMin;
            t.uMax = u > t.uMax ? u : t.uMax;
            t.vMin = v < t.vMin ? v : t.vMin;
            t.vMax = v > t.vMax ? v : t.vMax;
        }
    return t;
}

// Whether the turned cell of a copy at (x, y), widened by its overhang, meets the clip box
// (with a pixel to spare for the rounding of the projections).
inline bool CellMeetsClip(const TurnedFrame& f, const TurnedClip& t, long long x, long long y) {
    const double u = x * f.cosine - y * f.sine, v = x * f.sine + y * f.cosine;
    const CellOverhang& o = f.overhang;
    return u >= t.uMin - f.length - o.after - 1 && u <= t.uMax + o.before + 1 &&
           v >= t.vMin - f.height - o.below - 1 && v <= t.vMax + o.above + 1;
}

template <class Visit>
void WalkColumn(const LatticeWalk& walk, const TurnedClip* turned, long long x, long long y0,
                long long end, Visit& visit) {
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
        if (turned == nullptr || CellMeetsClip(*walk.frame, *turned, x, y))
            visit(static_cast<int>(x), static_cast<int>(y));
}

} // namespace lattice_detail

template <class Visit> void WalkRepeatLattice(const LatticeWalk& walk, Visit&& visit) {
    using namespace lattice_detail;
    if (walk.lineFeed.y <= 0 || walk.advance.x <= 0)
        return;
    const long long margin = static_cast<long long>(walk.textWidth) + 20;
    const long long rightEnd = walk.page.right + margin;
    const long long leftEnd = walk.page.left - margin;
    const long long bottomEnd = walk.page.bottom + margin;
    const long long dx = walk.advance.x, dy = walk.advance.y;
    const long long sx = walk.start.x, sy = walk.start.y;
    TurnedClip turned{};
    const TurnedClip* turnedClip = nullptr;
    if (walk.clip != nullptr && walk.frame != nullptr) {
        turned = ProjectClip(*walk.clip, *walk.frame);
        turnedClip = &turned;
    }

    // Forward columns x = sx + k dx while x < rightEnd; with a clip, only those whose
    // copies can reach it (the rest draw nothing), so a page far wider than the clip costs
    // no more than the clip.
    long long first = 0, last = FloorDiv(rightEnd - 1 - sx, dx);
    if (walk.clip != nullptr) {
        first = std::max(first, CeilDiv(walk.clip->left - walk.reach.right - sx, dx));
        last = std::min(last, FloorDiv(walk.clip->right - 1 - walk.reach.left - sx, dx));
    }
    for (long long k = first; k <= last; ++k)
        WalkColumn(walk, turnedClip, sx + k * dx, sy + k * dy, bottomEnd, visit);

    // Backward columns x = sx - j dx (j >= 1) while x > leftEnd, from right to left.
    first = 1;
    last = CeilDiv(sx - leftEnd, dx) - 1;
    if (walk.clip != nullptr) {
        first = std::max(first, CeilDiv(sx - (walk.clip->right - 1 - walk.reach.left), dx));
        last = std::min(last, FloorDiv(sx - (walk.clip->left - walk.reach.right), dx));
    }
    for (long long j = first; j <= last; ++j)
        WalkColumn(walk, turnedClip, sx - j * dx, sy - j * dy, bottomEnd, visit);
}

} // namespace pvw
