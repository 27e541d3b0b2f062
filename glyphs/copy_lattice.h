#pragma once
// Where the copies of a tiled text lie and how far their ink can reach: the turned cell of a
// copy, its overhang, and the walk over the lattice of copies, free of any device context.
#include <windows.h>

namespace pvw {

// The box around a copy's reference point that its ink can reach.
struct CopyReach {
    long long left, top, right, bottom;
};

// How far the ink of a copy may reach beyond its cell, in the text's own frame: before its
// start and after its end along the baseline, above and below it across.
struct CellOverhang {
    long long before = 0, after = 0, above = 0, below = 0;
};

// The same overhang on every side.
CellOverhang UniformOverhang(long long margin);

// The box around the turned cell of a W x H text at `escapementDegrees`, widened in the
// text's frame by `overhang`.
CopyReach TurnedCell(const SIZE& extent, double escapementDegrees,
                     const CellOverhang& overhang = CellOverhang{});
// How far ink may reach beyond the cell when nothing is known of the font: overhangs of
// italics, marks above capitals, smoothing.
long long CellMargin(const SIZE& extent);
// The turned cell widened by that margin.
CopyReach CellReach(const SIZE& extent, double escapementDegrees);

// Calls visit(x, y) for each copy of the lattice through start, in drawing order: forward
// columns left to right, then backward columns right to left, each top to bottom. With a
// clip box and a reach, copies whose ink can't reach the box are left out.
// A copy's cell in its own turned frame: `length` along the baseline (cos, -sin), `height`
// across it (sin, cos), and how far its ink may reach beyond the cell.
struct TurnedFrame {
    double cosine = 1, sine = 0, length = 0, height = 0;
    CellOverhang overhang;
};

struct LatticeWalk {
    RECT page;
    int textWidth;
    POINT start;
    POINT lineFeed;
    POINT advance;
    const RECT* clip = nullptr;
    CopyReach reach{};
    // With a frame, a copy is also left out when its turned cell misses the clip box,
    // which matters for long texts at an angle, whose upright box covers far too much.
    const TurnedFrame* frame = nullptr;
};

template <class Visit> void WalkRepeatLattice(const LatticeWalk& walk, Visit&& visit);

} // namespace pvw

#include "glyphs/copy_lattice.inl"
