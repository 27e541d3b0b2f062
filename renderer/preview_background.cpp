// The preview's ground: the background, the page's shadow and the framed page, each pixel
// written once, then the pattern on the page.
#include "glyphs/saturating_arithmetic.h"
#include "handles/dc_state_scopes.h"
#include "handles/gdi_handles.h"
#include "renderer/framed_rect.h"
#include "renderer/paint_constants.h"
#include "renderer/preview_renderer.h"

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
    // Where the clip can't be narrowed they are drawn over each other, back to front.
    bool disjoint = false;
    if (PageCoversItsRectangle(page)) {
        clip_scope clip(dc);
        if (clip.exclude(page)) {
            DrawFramedRect(dc, shadow, kShadow, kShadow, 1, PS_SOLID);
            if (clip.exclude(shadow)) {
                DrawFramedRect(dc, RECT{0, 0, size.cx, size.cy}, kBackground, kBackground, 1,
                               PS_SOLID);
                disjoint = true;
            }
        }
    }
    if (!disjoint) {
        DrawFramedRect(dc, RECT{0, 0, size.cx, size.cy}, kBackground, kBackground, 1, PS_SOLID);
        DrawFramedRect(dc, shadow, kShadow, kShadow, 1, PS_SOLID);
    }
    DrawFramedRect(dc, page, kNearWhite, kFrame, 1, PS_SOLID);
    const ShapingMemo::Pass pass(Shaping());
    DrawPattern(dc, page, document);
}

} // namespace pvw
