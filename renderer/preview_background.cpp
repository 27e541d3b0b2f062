// The preview's ground: the background, the page's shadow and the framed page, each pixel
// written once, then the pattern on the page.
#include "handles/gdi_handles.h"
#include "handles/scope_exit.h"
#include "renderer/framed_rect.h"
#include "renderer/paint_constants.h"
#include "renderer/pixel_arithmetic.h"
#include "renderer/preview_renderer.h"

#include <algorithm>

namespace pvw {

namespace {

constexpr COLORREF kBackground = RGB(254, 254, 254);
constexpr COLORREF kShadow = RGB(127, 127, 127);
constexpr COLORREF kFrame = RGB(1, 1, 1);
constexpr int kShadowOffset = 2;

// A page of at least this many pixels each way is painted whole by its rectangle, frame and
// fill, and so is its shadow, which has its size; what lies under them needs no drawing.
constexpr long long kCoveringPageSpan = 3;

bool PageCoversItsRectangle(const RECT& page) {
    return PixelSpan(page.left, page.right) >= kCoveringPageSpan &&
           PixelSpan(page.top, page.bottom) >= kCoveringPageSpan;
}

// Fills the part of a band that lies on the bitmap with the colour, by the context's brush.
void FillBand(HDC dc, const SIZE& size, long long left, long long top, long long right,
              long long bottom, COLORREF colour) {
    left = std::max<long long>(left, 0);
    top = std::max<long long>(top, 0);
    right = std::min<long long>(right, size.cx);
    bottom = std::min<long long>(bottom, size.cy);
    if (right <= left || bottom <= top)
        return;
    SetDCBrushColor(dc, colour);
    PatBlt(dc, static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
           static_cast<int>(bottom - top), PATCOPY);
}

// The background and the shadow where the page does not cover them, in bands filled by
// the context's brush: the pixels of the framed rectangles under the page, without clipping.
void FillAroundPage(HDC dc, const SIZE& size, const RECT& page) {
    const select_scope brush(dc, GetStockObject(DC_BRUSH));
    if (!brush.selected())
        return;
    const COLORREF brushColour = GetDCBrushColor(dc);
    const long long left = page.left, top = page.top, right = page.right, bottom = page.bottom;
    const long long shadowRight = right + kShadowOffset, shadowBottom = bottom + kShadowOffset;
    FillBand(dc, size, 0, 0, size.cx, top, kBackground);
    FillBand(dc, size, 0, shadowBottom, size.cx, size.cy, kBackground);
    FillBand(dc, size, 0, top, left, shadowBottom, kBackground);
    FillBand(dc, size, shadowRight, top, size.cx, shadowBottom, kBackground);
    // The corners the offset shadow leaves open.
    FillBand(dc, size, right, top, shadowRight, top + kShadowOffset, kBackground);
    FillBand(dc, size, left, bottom, left + kShadowOffset, shadowBottom, kBackground);
    FillBand(dc, size, right, top + kShadowOffset, shadowRight, shadowBottom, kShadow);
    FillBand(dc, size, left + kShadowOffset, bottom, right, shadowBottom, kShadow);
    SetDCBrushColor(dc, brushColour);
}

} // namespace

void PreviewRenderer::DrawPreview(HDC dc) {
    if (dc == nullptr)
        return;
    SIZE size{0, 0};
    GetBitmapSize(dc, size);
    SIZE document{0, 0};
    GetDocumentSize(document);
    RECT page{0, 0, 0, 0};
    FitPageRect(size, document, page);
    const RECT shadow{OffsetPixel(page.left, kShadowOffset), OffsetPixel(page.top, kShadowOffset),
                      OffsetPixel(page.right, kShadowOffset),
                      OffsetPixel(page.bottom, kShadowOffset)};

    // Each pixel is written once: the shadow only where the page does not cover it, the
    // background only where neither does. The three are then disjoint, so the order is free.
    if (PageCoversItsRectangle(page) && DrawsColoursDirectly(dc)) {
        FillAroundPage(dc, size, page);
    } else if (PageCoversItsRectangle(page)) {
        ExcludeClipRect(dc, page.left, page.top, page.right, page.bottom);
        const scope_exit unclip([dc] { SelectClipRgn(dc, nullptr); });
        DrawFramedRect(dc, shadow, kShadow, kShadow, 1, PS_SOLID);
        ExcludeClipRect(dc, shadow.left, shadow.top, shadow.right, shadow.bottom);
        DrawFramedRect(dc, RECT{0, 0, size.cx, size.cy}, kBackground, kBackground, 1, PS_SOLID);
    } else {
        DrawFramedRect(dc, RECT{0, 0, size.cx, size.cy}, kBackground, kBackground, 1, PS_SOLID);
        DrawFramedRect(dc, shadow, kShadow, kShadow, 1, PS_SOLID);
    }
    DrawFramedRect(dc, page, kNearWhite, kFrame, 1, PS_SOLID);
    const ShapingMemo::Pass pass(Shaping());
    DrawPattern(dc, page, document);
}

} // namespace pvw
