// The text drawn once, at one of seven places.
#include "layout/glyph_run.h"
#include "plugin/vocabulary.h"
#include "renderer/preview_renderer.h"

#include <climits>
#include <cmath>

namespace pvw {

namespace {

LONG Clamp(long long value) {
    return static_cast<LONG>(value < LONG_MIN ? LONG_MIN : value > LONG_MAX ? LONG_MAX : value);
}

LONG TruncateClamped(double value) {
    if (!(value > -2147483648.0))
        return value == value ? LONG_MIN : 0;
    if (!(value < 2147483648.0))
        return LONG_MAX;
    return static_cast<LONG>(value);
}

} // namespace

double PreviewRenderer::DegreesToRadians(int degrees) { return degrees * 3.141592653589793 / 180.0; }

POINT PreviewRenderer::GetSinglePosition(const RECT& page, const SIZE&, const std::wstring& text,
                                         int angle) {
    const SIZE extent = MeasureGlyphRun(MemoryDc(), text);
    const long long W = extent.cx, H = extent.cy;
    const long long hw = W / 2, hh = H / 2;
    const long long cx = page.left + (static_cast<long long>(page.right) - page.left) / 2;
    const long long cy = page.top + (static_cast<long long>(page.bottom) - page.top) / 2;
    const long long left = page.left, top = page.top, right = page.right, bottom = page.bottom;

    const std::wstring position = GetProperty(vocab::kPosition);
    if (position == vocab::kTopLeft)
        return POINT{Clamp(left), Clamp(top)};
    if (position == vocab::kCenterTop)
        return POINT{Clamp(cx - hw), Clamp(top)};
    if (position == vocab::kTopRight)
        return POINT{Clamp(right - W), Clamp(top)};
    if (position == vocab::kBottomLeft)
        return POINT{Clamp(left), Clamp(bottom - H)};
    if (position == vocab::kCenterBottom)
        return POINT{Clamp(cx - hw), Clamp(bottom - H)};
    if (position == vocab::kBottomRight)
        return POINT{Clamp(right - W), Clamp(bottom - H)};

    // The centre of the turned cell on the centre of the page.
    const double theta = DegreesToRadians(angle);
    const double halfWidth = static_cast<double>(hw), halfHeight = static_cast<double>(hh);
    const double x = (-(halfWidth * std::cos(theta)) - halfHeight * std::sin(theta)) + cx;
    const double y = cy - (halfHeight * std::cos(theta) - std::sin(theta) * halfWidth);
    return POINT{TruncateClamped(x), TruncateClamped(y)};
}

void PreviewRenderer::DrawSingle(HDC dc, const std::wstring& text, int angle, const RECT& page,
                                 const SIZE& document) {
    const POINT at = GetSinglePosition(page, document, text, angle);
    DrawGlyphRun(dc, at.x, at.y, text);
}

BOOL PreviewRenderer::DrawSingleOutlined(HDC dc, const std::wstring& text, int angle,
                                         const RECT& page, const SIZE& document) {
    BeginPath(dc);
    DrawSingle(dc, text, angle, page, document);
    EndPath(dc);
    return StrokePath(dc);
}

} // namespace pvw
