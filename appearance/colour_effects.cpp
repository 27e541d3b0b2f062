// Text colour by colour and density, and the checkerboard of the pattern effect.
#include "glyphs/saturating_arithmetic.h"
#include "handles/dc_state_scopes.h"
#include "handles/gdi_handles.h"
#include "plugin/settings/vocabulary.h"
#include "renderer/paint_constants.h"
#include "renderer/preview_renderer.h"

#include <algorithm>

namespace pvw {

namespace {

int Blend(int channel, int percent) {
    return ((channel - kNearWhiteLevel) * percent + 25000) / 100;
}

} // namespace

COLORREF PreviewRenderer::GetTextColor() {
    std::wstring colourWord = GetProperty(vocab::kColor);
    if (colourWord.empty())
        colourWord = vocab::kBlack;
    std::wstring densityWord = GetProperty(vocab::kDensity);
    if (densityWord.empty())
        densityWord = vocab::kVeryDark;
    const auto colour = vocab::kColours.find(colourWord);
    const auto density = vocab::kDensities.find(densityWord);
    if (colour == vocab::kColours.end() || density == vocab::kDensities.end())
        return RGB(0, 0, 0);
    const int red = static_cast<int>((colour->second >> 16) & 0xFF);
    const int green = static_cast<int>((colour->second >> 8) & 0xFF);
    const int blue = static_cast<int>(colour->second & 0xFF);
    const int percent = density->second;
    return RGB(Blend(red, percent), Blend(green, percent), Blend(blue, percent));
}

bool PreviewRenderer::IsPatternEffect() {
    if (GetProperty(vocab::kReversePatterns) == vocab::kOn)
        return true;
    if (GetProperty(vocab::kOutline) == vocab::kOn)
        return true;
    if (GetProperty(vocab::kPatternEffects) == vocab::kEffectReversePatterns)
        return true;
    if (GetProperty(vocab::kPatternEffects) == vocab::kReversePatternsAndBackgroundOnly)
        return true;
    return GetProperty(vocab::kPatternEffects) == vocab::kBackgroundOnly;
}

void PreviewRenderer::FillPattern(HDC dc, const RECT& page, const SIZE& document, COLORREF colour) {
    if (dc == nullptr)
        return;
    const HDC memoryDc = MemoryDc();
    SetTextColor(memoryDc, kNearWhite);

    unique_hbitmap tile(CreateCompatibleBitmap(memoryDc, 2, 2));
    if (!tile)
        return;
    unique_hdc work(CreateCompatibleDC(memoryDc));
    if (!work)
        return;
    {
        // A tile that can't be selected keeps whatever its bitmap was made with.
        const select_scope tileSelection(work.get(), tile.get());
        if (!tileSelection.selected())
            return;
        SetPixelV(work.get(), 0, 0, colour);
        SetPixelV(work.get(), 1, 1, colour);
        SetPixelV(work.get(), 1, 0, kNearWhite);
        SetPixelV(work.get(), 0, 1, kNearWhite);
    }

    // The document's size in hundredths of an inch is the fill's size in pixels, placed at
    // the page's top-left corner. Only the part that can show inside the clip (the page
    // inset by one pixel) is filled, so that a large document neither costs nor fails.
    const LONG clipRight = std::max(OffsetPixel(page.left, 1), OffsetPixel(page.right, -1));
    const LONG clipBottom = std::max(OffsetPixel(page.top, 1), OffsetPixel(page.bottom, -1));
    const LONG width =
        static_cast<LONG>(std::min<long long>(document.cx, PixelSpan(page.left, clipRight)));
    // A negative height still makes a fill bitmap, of the height's size, but filling it and
    // copying it with that negative height covers only the row at their origin: the fill
    // shows as the page's top row.
    const long long fillRows = document.cy < 0 ? 1 : document.cy;
    const LONG height =
        static_cast<LONG>(std::min<long long>(fillRows, PixelSpan(page.top, clipBottom)));
    if (width <= 0 || height <= 0)
        return;

    // The checkerboard is laid straight onto the page with the brush aligned at its corner:
    // the same pixels as a fill bitmap aligned there and copied, without making one.
    unique_hbrush brush(CreatePatternBrush(tile.get()));
    if (!brush)
        return;
    const brush_origin_scope origin(memoryDc, page.left, page.top);
    const select_scope brushSelection(memoryDc, brush.get());
    if (origin.set() && brushSelection.selected())
        PatBlt(memoryDc, page.left, page.top, width, height, PATCOPY);
}

} // namespace pvw
