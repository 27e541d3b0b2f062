#include "layout/placement_geometry.h"

#include "plugin/settings/vocabulary.h"

#include <climits>
#include <cmath>

namespace pvw {

namespace {

bool Fits(long long value) {
    return value >= LONG_MIN && value <= LONG_MAX;
}

// The negated test also rejects NaN, for which every ordered comparison is false; out is then left
// unwritten.
bool TryCeil(double value, LONG& out) {
    const double rounded = std::ceil(value);
    if (!(rounded >= static_cast<double>(LONG_MIN) && rounded <= static_cast<double>(LONG_MAX)))
        return false;
    out = static_cast<LONG>(rounded);
    return true;
}

// The bound stays below the long long limit of about 9.22e18, so a caller can still add a few LONG
// values to the result without overflow.
bool TryTrunc(double value, long long& out) {
    if (!(value > -9.0e18 && value < 9.0e18))
        return false;
    out = static_cast<long long>(value);
    return true;
}

LONG Clamp(long long value) {
    return static_cast<LONG>(value < LONG_MIN ? LONG_MIN : value > LONG_MAX ? LONG_MAX : value);
}

LONG TruncateClamped(double value) {
    // NaN lands here together with values that are too low; value == value tells them apart,
    // giving 0 for NaN.
    if (!(value > -2147483648.0))
        return value == value ? LONG_MIN : 0;
    if (!(value < 2147483648.0))
        return LONG_MAX;
    return static_cast<LONG>(value);
}

} // namespace

POINT SinglePosition(const RECT& page, const SIZE& extent, const std::wstring& position,
                     double theta) {
    const long long W = extent.cx, H = extent.cy;
    const long long hw = W / 2, hh = H / 2;
    // Widened before subtracting, since the width of an extreme RECT can exceed a LONG.
    const long long cx = page.left + (static_cast<long long>(page.right) - page.left) / 2;
    const long long cy = page.top + (static_cast<long long>(page.bottom) - page.top) / 2;
    const long long left = page.left, top = page.top, right = page.right, bottom = page.bottom;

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
    const double halfWidth = static_cast<double>(hw), halfHeight = static_cast<double>(hh);
    // Subtracts the turned half cell from the page centre. For a 200 x 40 cell centred on (500,
    // 400), 0 degrees gives (400, 380) and 90 degrees gives (480, 500). The named positions above
    // ignore theta.
    const double x = (-(halfWidth * std::cos(theta)) - halfHeight * std::sin(theta)) + cx;
    const double y = cy - (halfHeight * std::cos(theta) - std::sin(theta) * halfWidth);
    return POINT{TruncateClamped(x), TruncateClamped(y)};
}

std::optional<int> RepeatGap(int lineSpacePoints, int dpi, const RECT& page, const SIZE& document) {
    // Integer division drops the part inch: a height of 1150 counts as 11. Under 100 the divisor
    // is 0 and the gap is 0.
    const long long wholeInches = document.cy / 100;
    const long long divisor = wholeInches * dpi;
    if (divisor == 0)
        return 0;
    const double scale =
        (static_cast<double>(page.bottom) - page.top) / static_cast<double>(divisor);
    // Points become pixels at dpi, then shrink or grow with the page: 36 points at 96 dpi are 48
    // pixels, and 24 when a document 1100 high is shown on a page 528 pixels high.
    const double gap = lineSpacePoints / 72.0 * dpi * scale;
    if (!(gap > static_cast<double>(INT_MIN) - 1.0 && gap < static_cast<double>(INT_MAX) + 1.0))
        return std::nullopt;
    return static_cast<int>(gap);
}

// wx and wy are the sides of the turned baseline, hx and hy those of the turned height, so the
// turned box is wx + hx by wy + hy. Each branch converts from that box to the reference corner:
// the box is centred on the page's top edge, flush left for angles 0 to 89 and -180 to -91, flush
// right for the others. A 200 x 20 text at 0 degrees on a page at (0, 0) starts at (0, -10).
// Angles outside -180 to 180 give (0, 0).
POINT RepeatOrigin(const RECT& page, const SIZE& extent, int angle, double theta) {
    const double W = extent.cx, H = extent.cy;
    LONG wx, wy, hx, hy;
    if (!TryCeil(std::fabs(W * std::cos(theta)), wx) ||
        !TryCeil(std::fabs(W * std::sin(theta)), wy) ||
        !TryCeil(std::fabs(H * std::sin(theta)), hx) ||
        !TryCeil(std::fabs(H * std::cos(theta)), hy))
        return POINT{0, 0};
    const long long m = (static_cast<long long>(wy) + hy) / 2;
    long long x = 0, y = 0;
    if (angle >= -180 && angle <= -91) {
        x = static_cast<long long>(page.left) + wx + hx;
        y = page.top - m + hy;
    } else if (angle >= -90 && angle <= -1) {
        x = static_cast<long long>(page.right) - wx;
        y = page.top - m;
    } else if (angle >= 0 && angle <= 89) {
        x = page.left;
        y = page.top + m - hy;
    } else if (angle >= 90 && angle <= 180) {
        x = static_cast<long long>(page.right) - hx;
        y = page.top + m;
    }
    if (!Fits(x) || !Fits(y))
        return POINT{0, 0};
    return POINT{static_cast<LONG>(x), static_cast<LONG>(y)};
}

POINT RepeatAdvance(const SIZE& extent, int gap, int angle, double theta) {
    // At a right angle the baseline is vertical, so the cell's height separates copies
    // horizontally. The general formula would round the tiny non-zero cosine up to a whole pixel.
    if (angle == 90 || angle == -90) {
        const long long x = static_cast<long long>(extent.cy) + gap;
        return Fits(x) ? POINT{static_cast<LONG>(x), 0} : POINT{0, 0};
    }
    const double d = static_cast<double>(extent.cx) + gap;
    LONG x, y;
    if (!TryCeil(std::fabs(std::cos(theta) * d), x) || !TryCeil(std::fabs(std::sin(theta) * d), y))
        return POINT{0, 0};
    // The x step is never negative, so these angles need a negative y to follow the baseline: a
    // width of 100 with gap 20 at 30 degrees steps by (104, -60).
    const bool rising = (angle >= 0 && angle <= 89) || (angle >= -180 && angle <= -91);
    return POINT{x, rising ? -y : y};
}

POINT RepeatLineFeed(const SIZE& extent, int gap, int angle, double theta) {
    // The cosine is almost 0 here and the division below would explode; lines are spaced by the
    // cell's width instead.
    if (angle == 90 || angle == -90) {
        const long long y = static_cast<long long>(extent.cx) + gap;
        return Fits(y) ? POINT{0, static_cast<LONG>(y)} : POINT{0, 0};
    }
    LONG y;
    // Dividing by the cosine turns the spacing across the baseline into a vertical one: a height
    // of 20 with gap 10 at 60 degrees feeds 60 pixels.
    if (!TryCeil(std::fabs((static_cast<double>(extent.cy) + gap) / std::cos(theta)), y))
        return POINT{0, 0};
    return POINT{0, y};
}

bool LiftRepeatStart(POINT& start, int top, int textWidth, long long lineFeedY) {
    if (lineFeedY <= 0)
        return false;
    const long long limit = static_cast<long long>(top) - textWidth;
    long long y = start.y;
    // Rounds the number of feeds up, keeping the start on the same lattice. With y 50, limit -100
    // and feed 40, four feeds give -110. A start already at or above the limit stays put.
    if (y > limit)
        y -= ((y - limit) + lineFeedY - 1) / lineFeedY * lineFeedY;
    if (!Fits(y))
        return false;
    start.y = static_cast<LONG>(y);
    return true;
}

// Turns the cell corner (W, H) about start and drops the fractions toward zero. The result is
// written only on success.
bool RotatedRowStart(const POINT& start, const SIZE& extent, double theta, int lineFeedY,
                     POINT& result) {
    const double W = extent.cx, H = extent.cy;
    long long dx, dy;
    if (!TryTrunc(W * std::cos(theta) + H * std::sin(theta), dx) ||
        !TryTrunc(H * std::cos(theta) - W * std::sin(theta), dy))
        return false;
    const long long x = start.x + dx;
    const long long y = start.y + dy + lineFeedY;
    if (!Fits(x) || !Fits(y))
        return false;
    result = POINT{static_cast<LONG>(x), static_cast<LONG>(y)};
    return true;
}

} // namespace pvw
