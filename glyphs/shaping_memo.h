#pragma once
// One pattern pass shapes and measures the same text in the same font in several steps.
// While a pass is open, the first shaping and measurement of a text in a font serve every
// later step that asks again; nothing is kept once the pass ends.
//
// A font turned to another angle is the same face: its glyphs, and its ink in the text's own
// axes, are those of the font it was turned from, so those answers serve both. Its extent is
// measured on its own.
#include "glyphs/copy_lattice.h"
#include "glyphs/glyph_run.h"

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace pvw {

class ShapingMemo {
public:
    // Keeps runs and extents from its start to its end, and only then.
    class Pass {
    public:
        explicit Pass(ShapingMemo& memo) noexcept;
        ~Pass();
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

    private:
        ShapingMemo& memo_;
    };

    // The text shaped in the font selected into dc, as GlyphRun(dc, text) shapes it.
    GlyphRun Run(HDC dc, const std::wstring& text);
    // Its extent, as MeasureGlyphRun(dc, text) measures it.
    SIZE Measure(HDC dc, const std::wstring& text);
    // How far its ink reaches beyond a cell of that extent, as MeasureInkOverhang(dc, run,
    // extent) measures it; `run` is the text shaped in the selected font.
    std::optional<CellOverhang> InkOverhang(HDC dc, const std::wstring& text, const GlyphRun& run,
                                            const SIZE& extent);

private:
    struct MeasuredOverhang {
        SIZE extent;
        std::optional<CellOverhang> overhang;
    };
    struct Entry {
        HDC dc;
        HGDIOBJ font;
        LOGFONTW description;
        std::wstring text;
        GlyphRun run;
        std::optional<SIZE> extent;
        std::optional<MeasuredOverhang> ink;
    };
    enum class Angle { Same, Any };
    Entry* Find(HDC dc, const std::wstring& text, Angle angle, bool add);

    bool open_ = false;
    std::vector<Entry> entries_;
};

} // namespace pvw
