#include "glyphs/ink_overhang.h"

#include "glyphs/glyph_outline.h"
#include "handles/gdi_handles.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

namespace pvw {

namespace {

// Glyph positions are rounded to whole pixels and smoothing spreads ink by one more; the
// part that grows with the size covers outlines that hinting or a simulated bold widen.
long long RasterMargin(const SIZE& extent) {
    return 2 + std::max<long long>(extent.cy, 0) / 16;
}

// Beyond this many glyphs, each distinct glyph is asked about on its own.
constexpr int kOneCallGlyphs = 4096;
// Above this cell height the glyphs' own boxes are not asked for: a text this large has few
// copies to leave out, and a huge font made upright slowed the process's later huge glyphs.
constexpr long long kGlyphBoxHeight = 1024;

// The ink of a glyph lies between its side bearings from the pen, which its advance moves.
void Advance(const ABC& w, long long& pen, long long& first, long long& last) {
    first = std::min(first, pen + w.abcA);
    last = std::max(last, pen + w.abcA + static_cast<long long>(w.abcB));
    pen += w.abcA + static_cast<long long>(w.abcB) + w.abcC;
}

// The rows the glyphs' ink covers around the baseline (y down), read from the font drawn
// upright: a turned text's ink is its upright ink turned, and the system gives a turned
// font's glyph boxes in the page's axes, which say little of the text's own.
std::optional<std::pair<long long, long long>> UprightInkRows(HDC dc,
                                                              const std::vector<WORD>& glyphs) {
    LOGFONTW font{};
    const HGDIOBJ selected = GetCurrentObject(dc, OBJ_FONT);
    if (selected == nullptr || GetObjectW(selected, sizeof font, &font) == 0)
        return std::nullopt;
    unique_hfont upright;
    select_scope selection;
    if (font.lfEscapement != 0 || font.lfOrientation != 0) {
        font.lfEscapement = font.lfOrientation = 0;
        upright.reset(CreateFontIndirectW(&font));
        if (!upright)
            return std::nullopt;
        selection.select(dc, upright.get());
        if (!selection.selected())
            return std::nullopt;
    }
    long long top = LLONG_MAX, bottom = LLONG_MIN;
    for (WORD glyph : glyphs) {
        GLYPHMETRICS metrics{};
        if (!GlyphMetrics(dc, glyph, GGO_METRICS, metrics))
            return std::nullopt;
        const long long glyphTop = -static_cast<long long>(metrics.gmptGlyphOrigin.y);
        top = std::min(top, glyphTop);
        bottom = std::max(bottom, glyphTop + static_cast<long long>(metrics.gmBlackBoxY));
    }
    if (top > bottom)
        return std::nullopt;
    return std::pair{top, bottom};
}

// The rows no glyph of the font reaches beyond, around the baseline (y down).
std::optional<std::pair<long long, long long>> FontBoxRows(HDC dc) {
    const UINT outlineSize = GetOutlineTextMetricsW(dc, 0, nullptr);
    if (outlineSize < sizeof(OUTLINETEXTMETRICW))
        return std::nullopt;
    std::vector<unsigned char> buffer(outlineSize);
    auto* outline = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
    if (GetOutlineTextMetricsW(dc, outlineSize, outline) == 0)
        return std::nullopt;
    return std::pair{-static_cast<long long>(outline->otmrcFontBox.top),
                     -static_cast<long long>(outline->otmrcFontBox.bottom)};
}

} // namespace

std::optional<CellOverhang> MeasureInkOverhang(HDC dc, const GlyphRun& run, const SIZE& extent) {
    if (dc == nullptr || run.count() == 0)
        return std::nullopt;
    // A vertical face turns its glyphs within the line; its metrics say nothing of that.
    wchar_t face[LF_FACESIZE] = {};
    if (GetTextFaceW(dc, LF_FACESIZE, face) == 0 || face[0] == L'@')
        return std::nullopt;
    TEXTMETRICW metrics{};
    if (!GetTextMetricsW(dc, &metrics))
        return std::nullopt;
    // A long text repeats few glyphs: each distinct one is asked about once. A short one
    // is asked about in one call.
    const bool eachOnce = run.count() > kOneCallGlyphs;
    std::vector<std::int32_t> slot(eachOnce ? 0x10000 : 0, -1);
    std::vector<ABC> distinct(eachOnce ? 0 : static_cast<std::size_t>(run.count()));
    std::vector<WORD> distinctGlyphs;
    if (!eachOnce) {
        if (!GetCharABCWidthsI(dc, 0, static_cast<UINT>(run.count()),
                               const_cast<WORD*>(run.glyphs()), distinct.data()))
            return std::nullopt;
        distinctGlyphs.assign(run.glyphs(), run.glyphs() + run.count());
        std::sort(distinctGlyphs.begin(), distinctGlyphs.end());
        distinctGlyphs.erase(std::unique(distinctGlyphs.begin(), distinctGlyphs.end()),
                             distinctGlyphs.end());
    }
    long long pen = 0, first = 0, last = extent.cx;
    for (int i = 0; i < run.count(); ++i) {
        WORD glyph = run.glyphs()[i];
        if (!eachOnce) {
            Advance(distinct[i], pen, first, last);
            continue;
        }
        if (slot[glyph] < 0) {
            ABC abc{};
            if (!GetCharABCWidthsI(dc, 0, 1, &glyph, &abc))
                return std::nullopt;
            slot[glyph] = static_cast<std::int32_t>(distinct.size());
            distinct.push_back(abc);
            distinctGlyphs.push_back(glyph);
        }
        Advance(distinct[slot[glyph]], pen, first, last);
    }
    // Across the line, the ink lies within the text's own glyphs' boxes, which can reach
    // beyond the cell (marks above capitals) or stay well inside it (capitals alone), and
    // always within the font's box. The cell's top lies at the ascent above the baseline.
    const long long ascent = metrics.tmAscent;
    const long long descent = static_cast<long long>(extent.cy) - ascent;
    auto rows = extent.cy <= kGlyphBoxHeight ? UprightInkRows(dc, distinctGlyphs) : std::nullopt;
    if (!rows) {
        // The font's box, and no less than the cell: all that is known of its glyphs.
        rows = FontBoxRows(dc);
        if (rows)
            rows = std::pair{std::min(rows->first, -ascent), std::max(rows->second, descent)};
    }
    if (!rows)
        return std::nullopt;
    const long long above = -ascent - rows->first;
    const long long below = rows->second - descent;
    const long long margin = RasterMargin(extent);
    return CellOverhang{-first + margin, last - extent.cx + metrics.tmOverhang + margin,
                        above + margin, below + margin};
}

} // namespace pvw
