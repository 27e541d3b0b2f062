#pragma once
// A text far longer than the page, drawn as far as the clip shows it. Each copy hands the
// system only the glyphs whose ink can reach the clip box, each at the pen position that
// drawing the whole run gives it, so that the pixels are those of the whole run while the
// cost follows the page rather than the text.
#include "glyphs/glyph_outline.h"
#include "glyphs/glyph_run.h"
#include "glyphs/glyph_slots.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace pvw {

class VisibleGlyphs {
public:
    // Learns the run's pen positions and its glyphs' ink boxes in the font selected into
    // dc: one scan of the run and a few system calls per distinct glyph. When the positions
    // can't be shown to be the system's own here, every copy is drawn whole.
    VisibleGlyphs(HDC dc, const GlyphRun& run);

    // Draws the copy whose cell's top-left is (x, y) as run.Draw does, inside `clip` (the
    // clip box of dc); true when it was drawn.
    bool Draw(HDC dc, int x, int y, const RECT& clip) const;

    // Whether copies are drawn glyph by glyph as far as they show.
    bool partial() const noexcept { return partial_; }

    // Where the ink of a copy can start and end along its baseline, from the start of its
    // cell, as the system draws it (which, where it draws one bit a pixel, can be well past
    // the measured extent of a long text). Known only when partial().
    long long inkStart() const noexcept { return inkStart_; }
    long long inkEnd() const noexcept { return inkEnd_; }

    // Whether a text of this extent can leave glyphs out of its copies at all: it must be
    // longer than the clip box is wide and high, or its glyphs huge.
    static bool Worthwhile(const SIZE& extent, const RECT& clip);

private:
    // A glyph's ink around its pen position in device pixels, widened for rounding.
    struct InkBox {
        long long left, top, right, bottom;
    };
    enum class Advances { Extents, Smoothed, OneBit };
    enum class ProbeResult { Same, Differs, TooLarge };

    bool LearnBoxes(HDC dc, bool upright, long long overhang);
    bool LearnPens(Advances advances, const WORD* glyphs, int count,
                   std::vector<long long>& pens) const;
    ProbeResult Probe(HDC dc, Advances advances) const;
    // For a font too large to probe: whether the same face at the same turn, small enough
    // to probe, draws partial runs as the whole run.
    bool ProbeSmaller(HDC dc, const LOGFONTW& font) const;
    // What a glyph whose box meets the clip does there; asked only of glyphs so large that
    // rasterising them costs more than reading their outlines.
    OutlineInk InkOnClip(HDC dc, std::int32_t slot, double px, double py, const RECT& clip) const;

    // The glyphs of the copy whose baseline starts at (ox, oy) that can reach `clip`, with
    // the pen steps that keep each where the whole run has it; false when a step is beyond
    // what the system takes.
    // Glyphs too large to rasterise go to `filled`, to be filled from their outlines.
    struct FilledGlyph {
        std::int32_t slot;
        double x, y;
    };
    bool Select(HDC dc, double ox, double oy, const RECT& clip, std::vector<WORD>& out,
                std::vector<INT>& steps, std::vector<FilledGlyph>& filled) const;

    GlyphRun run_;
    bool partial_ = false;
    double cosine_ = 1, sine_ = 0;
    // From a cell's top-left to the start of its baseline.
    double baseX_ = 0, baseY_ = 0;
    WORD carrier_ = 0;
    std::vector<long long> pens_;
    bool monotonic_ = true;
    GlyphSlots slot_;
    std::vector<InkBox> boxes_;
    std::vector<WORD> distinct_;
    std::vector<short> smoothed_, oneBit_;
    std::vector<long long> extents_;
    long long radius_ = 0;
    long long inkStart_ = 0, inkEnd_ = 0;
    // Read when first needed, one for each distinct glyph.
    mutable std::vector<std::optional<GlyphOutline>> outlines_;
    mutable std::vector<bool> outlineRead_;
};

} // namespace pvw
