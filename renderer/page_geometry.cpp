// The page to scale inside the preview, with its background and shadow.
#include "renderer/page_geometry.h"

#include "handles/gdi_handles.h"
#include "handles/scope_exit.h"
#include "plugin/settings/numeric_text.h"
#include "plugin/settings/vocabulary.h"
#include "renderer/framed_rect.h"
#include "renderer/paint_constants.h"
#include "renderer/pixel_arithmetic.h"
#include "renderer/preview_renderer.h"

#include <utility>

namespace pvw {

namespace {

constexpr COLORREF kBackground = RGB(254, 254, 254);
constexpr COLORREF kShadow = RGB(127, 127, 127);
constexpr COLORREF kFrame = RGB(1, 1, 1);
constexpr int kShadowOffset = 2;
constexpr int kMarginBefore = 10;
constexpr int kMarginAfter = 20;

} // namespace

int ToHundredthsOfInch(int tenthsOfMillimetre) noexcept {
    const double x = tenthsOfMillimetre * 100.0 / 254.0;
    return static_cast<int>(x >= 0 ? x + 0.5 : x - 0.5);
}

void PreviewRenderer::GetBitmapSize(HDC dc, SIZE& size) {
    try {
        if (dc == nullptr)
            return;
        const HGDIOBJ bitmap = GetCurrentObject(dc, OBJ_BITMAP);
        if (bitmap == nullptr)
            return;
        BITMAP description{};
        if (GetObjectW(bitmap, sizeof description, &description) == 0)
            return;
        size.cx = description.bmWidth;
        size.cy = description.bmHeight;
    } catch (...) {
    }
}

void PreviewRenderer::GetDocumentSize(SIZE& document) {
    const std::wstring width = GetProperty(vocab::kDocumentSizeX);
    if (!width.empty())
        document.cx = ToHundredthsOfInch(ParseScaledNumber(width, 0));
    const std::wstring height = GetProperty(vocab::kDocumentSizeY);
    if (!height.empty())
        document.cy = ToHundredthsOfInch(ParseScaledNumber(height, 0));
    if (GetProperty(vocab::kOrientation) == vocab::kLandscape)
        std::swap(document.cx, document.cy);
}

namespace {

// Page coordinates are kept far enough inside the int range that the offsets and margins
// added to them later can't overflow.
constexpr double kPageLimit = 1 << 30;

bool TryPageCoordinate(double value, LONG& out) {
    if (!(value > -kPageLimit && value < kPageLimit))
        return false;
    out = static_cast<LONG>(value);
    return true;
}

} // namespace

void PreviewRenderer::FitPageRect(const SIZE& bitmap, const SIZE& document, RECT& page) {
    const int W = bitmap.cx, H = bitmap.cy;
    if (W == 0 || H == 0 || document.cx == 0 || document.cy == 0)
        return;
    const double ratio = static_cast<double>(document.cx) / document.cy;
    RECT fitted{};
    bool fits = false;
    if (document.cy > document.cx) {
        const double w = ratio * (double(H) - (kMarginBefore + kMarginAfter));
        fits = TryPageCoordinate(kMarginBefore, fitted.top) &&
               TryPageCoordinate(double(H) - kMarginAfter, fitted.bottom) &&
               TryPageCoordinate((W - w) * 0.5, fitted.left) &&
               TryPageCoordinate(w + (W - w) * 0.5, fitted.right);
    } else {
        const double h = (double(W) - (kMarginBefore + kMarginAfter)) / ratio;
        fits = TryPageCoordinate(kMarginBefore, fitted.left) &&
               TryPageCoordinate(double(W) - kMarginAfter, fitted.right) &&
               TryPageCoordinate((H - h) * 0.5, fitted.top) &&
               TryPageCoordinate(h + (H - h) * 0.5, fitted.bottom);
    }
    // A page that can't be expressed in pixels is left out, as an empty document is.
    if (fits)
        page = fitted;
}

namespace {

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
    if (PageCoversItsRectangle(page)) {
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
