#include "floor_layout.h"

#include <algorithm>
#include <cmath>

namespace pvwbench {

namespace {

constexpr double kPi = 3.141592653589793;

long long Ceil(double v) {
    return static_cast<long long>(std::ceil(v));
}

int ToHundredthsOfInch(int tenthsOfMillimetre) {
    const double x = tenthsOfMillimetre * 100.0 / 254.0;
    return static_cast<int>(x >= 0 ? x + 0.5 : x - 0.5);
}

struct Steps {
    POINT origin, advance, lineFeed;
};

Steps RepeatSteps(const BenchCase& c, const PageGeometry& g, const SIZE& extent, int dpi) {
    const double theta = c.angle * kPi / 180.0;
    const double W = extent.cx, H = extent.cy, cs = std::cos(theta), sn = std::sin(theta);
    const RECT& page = g.page;

    const long long wx = Ceil(std::fabs(W * cs)), wy = Ceil(std::fabs(W * sn));
    const long long hx = Ceil(std::fabs(H * sn)), hy = Ceil(std::fabs(H * cs));
    const long long m = (wy + hy) / 2;
    long long ox = 0, oy = 0;
    if (c.angle >= -180 && c.angle <= -91)
        ox = page.left + wx + hx, oy = page.top - m + hy;
    else if (c.angle <= -1)
        ox = page.right - wx, oy = page.top - m;
    else if (c.angle <= 89)
        ox = page.left, oy = page.top + m - hy;
    else if (c.angle <= 180)
        ox = page.right - hx, oy = page.top + m;

    const long long inches = g.document.cy / 100;
    const double scale = inches == 0 ? 0.0 : (page.bottom - page.top) / double(inches * dpi);
    const int gap = static_cast<int>(c.lineSpace / 72.0 * dpi * scale);

    Steps s{{LONG(ox), LONG(oy)}, {0, 0}, {0, 0}};
    if (c.angle == 90 || c.angle == -90) {
        s.advance = {extent.cy + gap, 0};
        s.lineFeed = {0, extent.cx + gap};
        return s;
    }
    const double d = W + gap;
    const long long ax = Ceil(std::fabs(cs * d)), ay = Ceil(std::fabs(sn * d));
    const bool rising = (c.angle >= 0 && c.angle <= 89) || (c.angle >= -180 && c.angle <= -91);
    s.advance = {LONG(ax), LONG(rising ? -ay : ay)};
    s.lineFeed = {0, LONG(Ceil(std::fabs((H + gap) / cs)))};
    return s;
}

// The box the ink of a copy can cover, relative to its reference point.
struct Reach {
    long long left, top, right, bottom;
};

Reach CellReach(const SIZE& extent, double escapementDegrees, int margin) {
    const double theta = escapementDegrees * kPi / 180.0;
    const double W = extent.cx, H = extent.cy, cs = std::cos(theta), sn = std::sin(theta);
    const double xs[] = {0, W * cs, H * sn, W * cs + H * sn};
    const double ys[] = {0, -W * sn, H * cs, H * cs - W * sn};
    return {static_cast<long long>(std::floor(*std::min_element(xs, xs + 4))) - margin,
            static_cast<long long>(std::floor(*std::min_element(ys, ys + 4))) - margin,
            static_cast<long long>(std::ceil(*std::max_element(xs, xs + 4))) + margin,
            static_cast<long long>(std::ceil(*std::max_element(ys, ys + 4))) + margin};
}

// The lattice through start: forward columns, then backward ones, each top to bottom,
// ending W + 20 pixels beyond the page; only copies that can reach the clip are kept.
void WalkLattice(const RECT& page, int W, POINT start, long long lineFeedY, POINT advance,
                 const RECT& clip, const Reach& reach, std::vector<POINT>& out) {
    if (lineFeedY <= 0 || advance.x <= 0)
        return;
    const long long margin = W + 20LL;
    const auto column = [&](long long x, long long y0) {
        if (x + reach.right < clip.left || x + reach.left >= clip.right)
            return;
        long long y = y0;
        const long long firstUseful = clip.top - reach.bottom;
        if (y < firstUseful)
            y += (firstUseful - y + lineFeedY - 1) / lineFeedY * lineFeedY;
        const long long stop = std::min<long long>(page.bottom + margin, clip.bottom - reach.top);
        for (; y < stop; y += lineFeedY)
            out.push_back({LONG(x), LONG(y)});
    };
    long long x = start.x, y0 = start.y;
    for (; x < page.right + margin; x += advance.x, y0 += advance.y)
        column(x, y0);
    x = start.x - advance.x, y0 = start.y - advance.y;
    for (; x > page.left - margin; x -= advance.x, y0 -= advance.y)
        column(x, y0);
}

} // namespace

PageGeometry FitPage(const BenchCase& c) {
    PageGeometry g;
    g.document = {ToHundredthsOfInch(c.documentX), ToHundredthsOfInch(c.documentY)};
    const int W = c.width, H = c.height, dw = g.document.cx, dh = g.document.cy;
    if (W == 0 || H == 0 || dw == 0 || dh == 0)
        return g;
    const double ratio = double(dw) / dh;
    if (dh > dw) {
        const double w = ratio * (H - 30);
        g.page = {LONG((W - w) * 0.5), 10, LONG(w + (W - w) * 0.5), H - 20};
    } else {
        const double h = (W - 30) / ratio;
        g.page = {10, LONG((H - h) * 0.5), W - 20, LONG(h + (H - h) * 0.5)};
    }
    return g;
}

int PatternFontHeight(const PageGeometry& g, int size, int dpi) {
    // The dpi cancels out; the order of operations is kept for the rounding.
    const double scale = (g.page.bottom - g.page.top) / (g.document.cy / 100.0 * dpi);
    const int height = static_cast<int>(double(dpi) * size / 72.0 * -1.0 * scale);
    return height == 0 ? -1 : height;
}

CopyPlan PlanCopies(const BenchCase& c, const PageGeometry& g, const SIZE& extent, int dpi,
                    const RECT& clip, int inkMargin) {
    CopyPlan plan;
    const double theta = c.angle * kPi / 180.0;
    const Reach upright = CellReach(extent, c.angle, inkMargin);
    if (c.layout == Layout::Single) {
        const long long hw = extent.cx / 2, hh = extent.cy / 2;
        const long long cx = g.page.left + (g.page.right - g.page.left) / 2;
        const long long cy = g.page.top + (g.page.bottom - g.page.top) / 2;
        const double x = (-(hw * std::cos(theta)) - hh * std::sin(theta)) + cx;
        const double y = cy - (hh * std::cos(theta) - std::sin(theta) * hw);
        plan.upright.push_back({LONG(x), LONG(y)});
        return plan;
    }

    const Steps s = RepeatSteps(c, g, extent, dpi);
    const bool rotated = c.layout == Layout::RepeatRotated;
    const long long lineFeedY = rotated ? 2LL * s.lineFeed.y : s.lineFeed.y;
    if (lineFeedY <= 0 || s.advance.x <= 0)
        return plan;
    POINT start = s.origin;
    while (start.y > g.page.top - extent.cx)
        start.y -= LONG(lineFeedY);
    WalkLattice(g.page, extent.cx, start, lineFeedY, s.advance, clip, upright, plan.upright);
    if (!rotated)
        return plan;

    const double W = extent.cx, H = extent.cy;
    const POINT second{start.x + LONG(W * std::cos(theta) + H * std::sin(theta)),
                       start.y + LONG(H * std::cos(theta) - W * std::sin(theta)) + s.lineFeed.y};
    const Reach turned = CellReach(extent, c.angle + 180.0, inkMargin);
    WalkLattice(g.page, extent.cx, second, lineFeedY, s.advance, clip, turned, plan.turned);
    return plan;
}

} // namespace pvwbench
