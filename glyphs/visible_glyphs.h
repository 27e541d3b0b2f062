#pragma once
// A text far longer than the page, drawn as far as the clip shows it. Each copy hands the
// system only the glyphs whose ink can reach the clip box, each at the pen position that
// drawing the whole run gives it, so that the pixels are those of the whole run while the
// cost follows the page rather than the text.
#include "glyphs/glyph_outline.h"
#include "glyphs/glyph_run.h"
#include "glyphs/pen_steps.h"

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
    // clip box of dc); true when it was drawn. The outline of a huge glyph is read the
    // first time a copy needs it, and kept.
    bool Draw(HDC dc, int x, int y, const RECT& clip);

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

    // What the font selected into a DC makes of the run's glyphs: each distinct glyph's ink
    // box and advances, the turn of the baseline, and the glyph that carries the pen.
    struct FontGlyphs {
        LOGFONTW font{};
        bool upright = true;
        double cosine = 1, sine = 0;
        // From a cell's top-left to the start of its baseline.
        double baseX = 0, baseY = 0;
        WORD carrier = 0;
        // The distinct glyph each glyph index is, or -1.
        std::vector<std::int32_t> slot;
        std::vector<InkBox> boxes;
        std::vector<WORD> distinct;
        std::vector<short> smoothed, oneBit;
        std::vector<long long> extents;
        long long radius = 0;
    };

    // None when the font or the text state leaves the pens unknown.
    static std::optional<FontGlyphs> LearnGlyphs(HDC dc, const GlyphRun& run);
    static bool LearnBoxes(HDC dc, const GlyphRun& run, long long overhang, FontGlyphs& font);
    // The advances the system may place the glyphs by, most likely first.
    static std::vector<Advances> Candidates(const FontGlyphs& font);
    static bool LearnPens(const FontGlyphs& font, Advances advances, const WORD* glyphs, int count,
                          std::vector<long long>& pens);
    static ProbeResult Probe(HDC dc, const FontGlyphs& font, const GlyphRun& run,
                             Advances advances);
    // For a font too large to probe: whether the same face at the same turn, small enough
    // to probe, draws partial runs as the whole run.
    static bool StandInProbesSame(HDC dc, const GlyphRun& run, const LOGFONTW& font);
    // What a glyph whose box meets the clip does there; asked only of glyphs so large that
    // rasterising them costs more than reading their outlines.
    OutlineInk InkOnClip(HDC dc, std::int32_t slot, double px, double py, const RECT& clip);

    // The glyphs of the copy whose baseline starts at (ox, oy) that can reach `clip`, with
    // the pen steps that keep each where the whole run has it; false when a step is beyond
    // what the system takes.
    // Glyphs too large to rasterise go to `filled`, to be filled from their outlines.
    struct FilledGlyph {
        std::int32_t slot;
        double x, y;
    };
    bool Select(HDC dc, double ox, double oy, const RECT& clip, PenSteps& steps,
                std::vector<FilledGlyph>& filled);

    GlyphRun run_;
    bool partial_ = false;
    FontGlyphs glyphs_;
    std::vector<long long> pens_;
    bool monotonic_ = true;
    long long inkStart_ = 0, inkEnd_ = 0;
    // Read when a copy first needs them, one for each distinct glyph.
    std::vector<std::optional<GlyphOutline>> outlines_;
    std::vector<bool> outlineRead_;
};

} // namespace pvw
