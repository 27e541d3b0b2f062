#include "layout/ink_overhang.h"

#include <algorithm>
#include <cstdint>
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

// The ink of a glyph lies between its side bearings from the pen, which its advance moves.
void Advance(const ABC& w, long long& pen, long long& first, long long& last) {
    first = std::min(first, pen + w.abcA);
    last = std::max(last, pen + w.abcA + static_cast<long long>(w.abcB));
    pen += w.abcA + static_cast<long long>(w.abcB) + w.abcC;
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
    const UINT outlineSize = GetOutlineTextMetricsW(dc, 0, nullptr);
    if (outlineSize < sizeof(OUTLINETEXTMETRICW))
        return std::nullopt;
    std::vector<unsigned char> buffer(outlineSize);
    auto* outline = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
    if (GetOutlineTextMetricsW(dc, outlineSize, outline) == 0)
        return std::nullopt;
    // A long text repeats few glyphs: each distinct one is asked about once. A short one
    // is asked about in one call.
    const bool eachOnce = run.count() > kOneCallGlyphs;
    std::vector<std::int32_t> slot(eachOnce ? 0x10000 : 0, -1);
    std::vector<ABC> distinct(eachOnce ? 0 : static_cast<std::size_t>(run.count()));
    if (!eachOnce && !GetCharABCWidthsI(dc, 0, static_cast<UINT>(run.count()),
                                        const_cast<WORD*>(run.glyphs()), distinct.data()))
        return std::nullopt;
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
        }
        Advance(distinct[slot[glyph]], pen, first, last);
    }
    // Across the line, no glyph of the font reaches beyond its box; the baseline lies at
    // the ascent below the cell's top.
    const long long ascent = metrics.tmAscent;
    const long long above = std::max<long long>(0, outline->otmrcFontBox.top - ascent);
    const long long below =
        std::max<long long>(0, ascent - outline->otmrcFontBox.bottom - extent.cy);
    const long long margin = RasterMargin(extent);
    return CellOverhang{-first + margin, last - extent.cx + metrics.tmOverhang + margin,
                        above + margin, below + margin};
}

} // namespace pvw
