// Tiled rows with every second row turned upside down.
#include "glyphs/glyph_run.h"
#include "handles/gdi_handles.h"
#include "layout/placement_geometry.h"
#include "plugin/settings/numeric_text.h"
#include "plugin/settings/vocabulary.h"
#include "renderer/preview_renderer.h"

#include <climits>

namespace pvw {

// Draws two interleaved sets of rows, each at twice the normal line feed: first the upright ones,
// then the turned ones starting from a point worked out with the single feed. With a feed of 40,
// each set steps by 80.
void PreviewRenderer::DrawRepeatRotated(HDC dc, const std::wstring& text, int angle,
                                        const RECT& page, const SIZE& document) {
    const POINT origin = GetRepeatOrigin(page, document, text, angle);
    const POINT advance = GetRepeatAdvance(page, document, text, angle);
    POINT lineFeed = GetRepeatLineFeed(page, document, text, angle);
    const LONG singleLineFeed = lineFeed.y;
    const SIZE extent = Shaping().Measure(MemoryDc(), text);

    const long long doubled = 2LL * lineFeed.y;
    // Doubled in 64 bits first, since a feed above LONG_MAX / 2 would overflow a LONG.
    if (doubled > LONG_MAX)
        return;
    lineFeed.y = static_cast<LONG>(doubled);
    POINT start = origin;
    if (!LiftRepeatStart(start, page.top, extent.cx, lineFeed.y))
        return;
    DrawRepeatRow(dc, text, extent, page, document, start, lineFeed, advance);

    const std::wstring sizeText = GetProperty(vocab::kSize);
    const std::wstring fontStyle = GetProperty(vocab::kFontStyle);
    const std::wstring font = GetProperty(vocab::kFont);
    // The wrap of an absurd angle is defined; no real angle comes near it.
    const int turnedAngle = static_cast<int>(static_cast<unsigned>(angle) + 180u);
    const LOGFONTW turned =
        BuildLogFont(page, document, font, fontStyle, ParseScaledNumber(sizeText, 0), turnedAngle);
    const unique_hfont turnedFont(CreateFontIndirectW(&turned));
    // Declared after the font, so it is destroyed first and the font is deselected before it is
    // deleted.
    const select_scope turnedSelection(MemoryDc(), turnedFont.get());

    POINT secondStart{};
    // The extent is the one measured in the unturned font. If no second start is found, the
    // upright rows already drawn stay.
    if (!RotatedRowStart(start, extent, DegreesToRadians(angle), singleLineFeed, secondStart))
        return;
    DrawRepeatRow(dc, text, extent, page, document, secondStart, lineFeed, advance);
}

} // namespace pvw
