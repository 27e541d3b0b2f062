/*
 * Works out where the copies of a case's text go on the preview. FitPage places the document's
 * page in the bitmap, PatternFontHeight scales the point size to that page, and PlanCopies takes
 * the page and the text's extent and returns the copies' positions. For repeated layouts,
 * RepeatSteps gives the first position and the steps of a lattice, WalkLattice visits it, and
 * CellTest drops the copies that cannot reach the clip. Angles are in degrees, counter-clockwise,
 * while y grows downwards.
 */
#include "floor_layout.h"

#include <algorithm>
#include <cmath>

namespace pvwbench {

namespace {

constexpr double kPi = 3.141592653589793;

long long Ceil(double v) {
    return static_cast<long long>(std::ceil(v));
}

// Rounds halves away from zero: 2100 gives 826.8, so 827, and 2970 gives 1169.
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

    // The extent's sides projected on the screen axes, each rounded up; m is half the turned
    // cell's height. For 100 x 20 at 30 degrees: wx 87, wy 50, hx 10, hy 18 and m 34, so the
    // origin is 16 below the page's top left.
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

    // Whole inches only: 1169 counts as 11, where PatternFontHeight uses 11.69. With a page 530
    // pixels high at 96 dpi the scale is 530 / 1056, and a 12 pt line space becomes 8 pixels. A
    // document under an inch high gets no gap.
    const long long inches = g.document.cy / 100;
    const double scale = inches == 0 ? 0.0 : (page.bottom - page.top) / double(inches * dpi);
    const int gap = static_cast<int>(c.lineSpace / 72.0 * dpi * scale);

    Steps s{{LONG(ox), LONG(oy)}, {0, 0}, {0, 0}};
    // The cosine is practically zero here, and dividing by it below would give an enormous line
    // feed. Upright text simply swaps the sides: columns lie a text height apart, copies in a
    // column a text width.
    if (c.angle == 90 || c.angle == -90) {
        s.advance = {extent.cy + gap, 0};
        s.lineFeed = {0, extent.cx + gap};
        return s;
    }
    const double d = W + gap;
    const long long ax = Ceil(std::fabs(cs * d)), ay = Ceil(std::fabs(sn * d));
    const bool rising = (c.angle >= 0 && c.angle <= 89) || (c.angle >= -180 && c.angle <= -91);
    s.advance = {LONG(ax), LONG(rising ? -ay : ay)};
    // The distance between neighbouring baselines, measured straight down. A height of 20 with a
    // gap of 8 at 30 degrees gives 28 / 0.866, so 33.
    s.lineFeed = {0, LONG(Ceil(std::fabs((H + gap) / cs)))};
    return s;
}

// A copy's cell in its own turned frame, and the clip seen along that frame's axes: a copy
// is drawn when its cell, widened by the ink margin, meets the clip on all four axes.
class CellTest {
public:
    // The box around the turned cell's four corners, relative to the copy's position, lets whole
    // columns and stretches of y be skipped before Meets looks at single copies.
    CellTest(const SIZE& extent, double escapementDegrees, const RECT& clip, int margin)
        : margin_(margin), width_(extent.cx), height_(extent.cy) {
        const double theta = escapementDegrees * kPi / 180.0;
        cos_ = std::cos(theta), sin_ = std::sin(theta);
        const double xs[] = {0, width_ * cos_, height_ * sin_, width_ * cos_ + height_ * sin_};
        const double ys[] = {0, -width_ * sin_, height_ * cos_, height_ * cos_ - width_ * sin_};
        boxLeft_ = std::floor(*std::min_element(xs, xs + 4)) - margin;
        boxTop_ = std::floor(*std::min_element(ys, ys + 4)) - margin;
        boxRight_ = std::ceil(*std::max_element(xs, xs + 4)) + margin;
        boxBottom_ = std::ceil(*std::max_element(ys, ys + 4)) + margin;
        clip_ = clip;
        // Starts inside out, so that the first corner of the clip sets both ends of each range.
        uMin_ = vMin_ = 1e300;
        uMax_ = vMax_ = -1e300;
        for (double x : {double(clip.left), double(clip.right)})
            for (double y : {double(clip.top), double(clip.bottom)}) {
                uMin_ = std::min(uMin_, U(x, y)), uMax_ = std::max(uMax_, U(x, y));
                vMin_ = std::min(vMin_, V(x, y)), vMax_ = std::max(vMax_, V(x, y));
            }
    }
    // Whether any copy of the column at x can meet the clip, and the range of y that can.
    bool ColumnMeets(long long x) const {
        return x + boxRight_ >= clip_.left && x + boxLeft_ < clip_.right;
    }
    long long FirstY() const { return static_cast<long long>(clip_.top - boxBottom_); }
    long long EndY() const { return static_cast<long long>(clip_.bottom - boxTop_); }
    // Tests only the cell's own two axes; the screen's x and y are covered by ColumnMeets, FirstY
    // and EndY, which the caller must apply as well.
    bool Meets(long long x, long long y) const {
        const double u = U(double(x), double(y)), v = V(double(x), double(y));
        return u <= uMax_ + margin_ && u + width_ >= uMin_ - margin_ && v <= vMax_ + margin_ &&
               v + height_ >= vMin_ - margin_;
    }

private:
    // U runs along the baseline, V from the top of the text to its bottom.
    double U(double x, double y) const { return x * cos_ - y * sin_; }
    double V(double x, double y) const { return x * sin_ + y * cos_; }
    double margin_, width_, height_, cos_ = 1, sin_ = 0;
    double boxLeft_, boxTop_, boxRight_, boxBottom_;
    RECT clip_;
    double uMin_, uMax_, vMin_, vMax_;
};

// The lattice through start: forward columns, then backward ones, each top to bottom,
// ending W + 20 pixels beyond the page; only copies whose cell can reach the clip are kept.
void WalkLattice(const RECT& page, int W, POINT start, long long lineFeedY, POINT advance,
                 const CellTest& test, std::vector<POINT>& out) {
    // A step that is not positive would keep the loops below from ending.
    if (lineFeedY <= 0 || advance.x <= 0)
        return;
    const long long margin = W + 20LL;
    const auto column = [&](long long x, long long y0) {
        if (!test.ColumnMeets(x))
            return;
        long long y = y0;
        const long long firstUseful = test.FirstY();
        // Skips whole line feeds, rounded up, so that y stays on the lattice: from -100 with a
        // line feed of 33 and a first useful y of 10, four steps lead to 32.
        if (y < firstUseful)
            y += (firstUseful - y + lineFeedY - 1) / lineFeedY * lineFeedY;
        const long long stop = std::min<long long>(page.bottom + margin, test.EndY());
        for (; y < stop; y += lineFeedY)
            if (test.Meets(x, y))
                out.push_back({LONG(x), LONG(y)});
    };
    long long x = start.x, y0 = start.y;
    for (; x < page.right + margin; x += advance.x, y0 += advance.y)
        column(x, y0);
    // Begins one column to the left, as the forward pass has already covered the start column.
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
    // The longer side gets margins of 10 and 20 pixels, and the other follows from the ratio and
    // is centred. An A4 portrait page in 400 x 560 becomes left 12, top 10, right 387, bottom 540.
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
    // A height of 0 would make GDI choose a default size, so tiny text stays at one pixel. The
    // sign asks for character height rather than cell height.
    return height == 0 ? -1 : height;
}

CopyPlan PlanCopies(const BenchCase& c, const PageGeometry& g, const SIZE& extent, int dpi,
                    const RECT& clip, int inkMargin) {
    CopyPlan plan;
    const double theta = c.angle * kPi / 180.0;
    if (c.layout == Layout::Single) {
        const long long hw = extent.cx / 2, hh = extent.cy / 2;
        const long long cx = g.page.left + (g.page.right - g.page.left) / 2;
        const long long cy = g.page.top + (g.page.bottom - g.page.top) / 2;
        // Steps back from the page's centre by half the turned cell, because the position is the
        // text's top left corner. This single copy is returned without a clip test.
        const double x = (-(hw * std::cos(theta)) - hh * std::sin(theta)) + cx;
        const double y = cy - (hh * std::cos(theta) - std::sin(theta) * hw);
        plan.upright.push_back({LONG(x), LONG(y)});
        return plan;
    }

    const Steps s = RepeatSteps(c, g, extent, dpi);
    const bool rotated = c.layout == Layout::RepeatRotated;
    // Upright and turned lines alternate, so each of the two lattices takes every other line.
    const long long lineFeedY = rotated ? 2LL * s.lineFeed.y : s.lineFeed.y;
    if (lineFeedY <= 0 || s.advance.x <= 0)
        return plan;
    POINT start = s.origin;
    // Climbs by whole line feeds to at least a text width above the page, keeping the lattice in
    // phase.
    while (start.y > g.page.top - extent.cx)
        start.y -= LONG(lineFeedY);
    WalkLattice(g.page, extent.cx, start, lineFeedY, s.advance,
                CellTest(extent, c.angle, clip, inkMargin), plan.upright);
    if (!rotated)
        return plan;

    const double W = extent.cx, H = extent.cy;
    // A copy turned by 180 degrees extends back from its position, so it starts at the far corner
    // of the upright cell, one line feed down. For 100 x 20 at 30 degrees with a line feed of 33,
    // that is 96 right and 1 down.
    const POINT second{start.x + LONG(W * std::cos(theta) + H * std::sin(theta)),
                       start.y + LONG(H * std::cos(theta) - W * std::sin(theta)) + s.lineFeed.y};
    WalkLattice(g.page, extent.cx, second, lineFeedY, s.advance,
                CellTest(extent, c.angle + 180.0, clip, inkMargin), plan.turned);
    return plan;
}

} // namespace pvwbench
