#pragma once
// How far the ink of a shaped text reaches beyond its cell (its advance widths by its
// measured height), so that copies whose ink can't reach the page are left out and those
// whose ink can are all drawn.
#include "glyphs/copy_lattice.h"
#include "glyphs/glyph_run.h"

#include <windows.h>

#include <optional>

namespace pvw {

// From the selected font's own metrics: the glyphs' side bearings along the baseline, their
// black boxes across it (the font's box for a huge font), and a margin for the rounding of
// glyph positions and for smoothing. None when the system gives neither (nothing is then
// known of the ink).
std::optional<CellOverhang> MeasureInkOverhang(HDC dc, const GlyphRun& run, const SIZE& extent);

} // namespace pvw
