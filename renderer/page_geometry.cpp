// Where the page lies in the preview: the target's size, the document's, and the page fitted
// between the margins by the document's orientation.
#include "plugin/settings/numeric_text.h"
#include "plugin/settings/vocabulary.h"
#include "renderer/paper_units.h"
#include "renderer/preview_renderer.h"

#include <utility>

namespace pvw {

namespace {

constexpr int kMarginBefore = 10;
constexpr int kMarginAfter = 20;

} // namespace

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

} // namespace pvw
