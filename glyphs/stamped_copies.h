#pragma once
// Many copies of one shaped text drawn in one go. The copies are translations of each
// other, and drawing one changes each pixel under it as a function of that pixel alone; so
// the effect of a copy is learnt once per pixel value from the system's own drawing in the
// target's own pixel format, then applied to every copy in the order the copies would be
// drawn. The pixels are those of drawing the copies one by one.
#include "glyphs/copy_lattice.h"
#include "glyphs/glyph_run.h"

#include <windows.h>

namespace pvw {

// Below this many copies, drawing them one by one costs less than learning the stamp.
constexpr long long kStampedCopiesThreshold = 512;
// Nor when the copies come to fewer glyphs than this (a few long texts).
constexpr long long kStampedGlyphsThreshold = 1 << 20;

// Draws the `copies` copies of the walk (which has a clip box) with the font, colour and
// clip selected in dc; `cell` is the turned cell of one copy around its reference point.
// False, with nothing drawn, when the shortcut can't be shown to be exact here; the caller
// then draws copy by copy.
bool DrawStampedCopies(HDC dc, const GlyphRun& run, const LatticeWalk& walk, const CopyReach& cell,
                       long long copies);

// The path bracket of the outlined layouts, closed on every way out. Text drawn inside a
// bracket is recorded, not painted: the shortcut sees any open bracket on the DC and then
// leaves the copies to the system.
class PathBracket {
public:
    explicit PathBracket(HDC dc);
    ~PathBracket();
    PathBracket(const PathBracket&) = delete;
    PathBracket& operator=(const PathBracket&) = delete;

private:
    HDC dc_;
};

} // namespace pvw
