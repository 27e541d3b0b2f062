#include "layout/glyph_outline.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace pvw {

namespace {

// The whole part is signed and the fraction is always added: -0.25 is stored as value -1 and fract
// 49152, giving -1 + 0.75.
double FromFixed(const FIXED& f) {
    return f.value + f.fract / 65536.0;
}

} // namespace

std::optional<GlyphOutline> ReadGlyphOutline(HDC dc, WORD glyph, long long reach) {
    // Points come as 16.16 numbers that wrap beyond 32,767 pixels: a larger glyph is read
    // scaled down by a power of two and scaled back.
    long long scale = 1;
    // A reach of 40,000 gives 20,000 at scale 2 and 10,000 at scale 4, where the loop stops. The
    // scale ends at 16,384 at the latest, which keeps the matrix fraction below at 4 or more,
    // never zero.
    while (reach / scale >= 16384 && scale < (1LL << 14))
        scale *= 2;
    MAT2 matrix{};
    if (scale == 1) {
        matrix.eM11.value = matrix.eM22.value = 1;
    } else {
        // Scale 2 gives 32,768, one half in 65,536ths. Scale 1 needs the whole part instead, since
        // 65,536 doesn't fit in a WORD.
        matrix.eM11.fract = matrix.eM22.fract = static_cast<WORD>(65536 / scale);
    }
    GLYPHMETRICS metrics{};
    const DWORD size =
        GetGlyphOutlineW(dc, glyph, GGO_NATIVE | GGO_GLYPH_INDEX, &metrics, 0, nullptr, &matrix);
    if (size == GDI_ERROR)
        return std::nullopt;
    GlyphOutline outline;
    if (size == 0)
        return outline; // no ink at all
    std::vector<std::uint8_t> buffer(size);
    if (GetGlyphOutlineW(dc, glyph, GGO_NATIVE | GGO_GLYPH_INDEX, &metrics, size, buffer.data(),
                         &matrix) == GDI_ERROR)
        return std::nullopt;
    using Kind = GlyphOutline::Kind;
    const auto point = [scale](const POINTFX& p, Kind kind) {
        // GDI's glyph coordinates grow upward and the page's downward, hence the negated y.
        return GlyphOutline::Point{FromFixed(p.x) * scale, -FromFixed(p.y) * scale, kind};
    };
    std::size_t at = 0;
    while (at + sizeof(TTPOLYGONHEADER) <= size) {
        TTPOLYGONHEADER header;
        std::memcpy(&header, buffer.data() + at, sizeof header);
        // The length must cover at least the header: a zero length would never move the outer loop
        // on. It must also end inside the buffer, as the reads below rely on it.
        if (header.cb < sizeof header || at + header.cb > size)
            return std::nullopt;
        std::vector<GlyphOutline::Point> contour{point(header.pfxStart, Kind::On)};
        std::size_t curve = at + sizeof header;
        while (curve + 2 * sizeof(WORD) <= at + header.cb) {
            WORD type = 0, count = 0;
            std::memcpy(&type, buffer.data() + curve, sizeof type);
            std::memcpy(&count, buffer.data() + curve + sizeof(WORD), sizeof count);
            const std::size_t points = curve + 2 * sizeof(WORD);
            if (points + count * sizeof(POINTFX) > at + header.cb)
                return std::nullopt;
            for (WORD i = 0; i < count; ++i) {
                POINTFX p;
                std::memcpy(&p, buffer.data() + points + i * sizeof(POINTFX), sizeof p);
                // A spline's last point lies on the curve.
                const Kind kind = type == TT_PRIM_LINE || i + 1 == count ? Kind::On
                                  : type == TT_PRIM_CSPLINE              ? Kind::Cubic
                                                                         : Kind::Quadratic;
                contour.push_back(point(p, kind));
            }
            curve = points + count * sizeof(POINTFX);
        }
        outline.contours.push_back(std::move(contour));
        at += header.cb;
    }
    return outline;
}

OutlineInk InkOnBox(const GlyphOutline& outline, double x, double y, const RECT& box,
                    double slack) {
    const double left = box.left - slack - x, right = box.right + slack - x;
    const double top = box.top - slack - y, bottom = box.bottom + slack - y;
    // A curve piece lies within the hull of its control points: a line within the box of
    // its ends, a quadratic piece (from the middle of the control points around it, or from
    // a point on the curve) within the box of its control point and the two around it, a
    // cubic one within the box of the two points on either side. When none of these boxes
    // meets the box, the outline doesn't come near it, and the control polygons wind
    // around its points as the curves do.
    for (const auto& contour : outline.contours) {
        const std::size_t n = contour.size();
        for (std::size_t i = 0; i < n; ++i) {
            const GlyphOutline::Point& p = contour[i];
            const std::size_t reach = p.kind == GlyphOutline::Kind::Cubic ? 2 : 1;
            const std::size_t from = p.kind == GlyphOutline::Kind::On ? 0 : reach;
            double x0 = p.x, x1 = p.x, y0 = p.y, y1 = p.y;
            for (std::size_t k = n - from; k <= n + reach; ++k) {
                const GlyphOutline::Point& q = contour[(i + k) % n];
                x0 = std::min(x0, q.x);
                x1 = std::max(x1, q.x);
                y0 = std::min(y0, q.y);
                y1 = std::max(y1, q.y);
            }
            if (x1 >= left && x0 <= right && y1 >= top && y0 <= bottom)
                return OutlineInk::Edge;
        }
    }
    // The box is all inside the ink or all outside: the winding around its centre says.
    const double cx = (box.left + box.right) / 2.0 - x, cy = (box.top + box.bottom) / 2.0 - y;
    int winding = 0;
    for (const auto& contour : outline.contours) {
        const std::size_t n = contour.size();
        for (std::size_t i = 0; i < n; ++i) {
            const GlyphOutline::Point& a = contour[i];
            const GlyphOutline::Point& b = contour[(i + 1) % n];
            if ((a.y <= cy) == (b.y <= cy))
                continue;
            const double crossX = a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y);
            if (crossX > cx)
                winding += b.y > a.y ? 1 : -1;
        }
    }
    return winding != 0 ? OutlineInk::Covers : OutlineInk::None;
}

} // namespace pvw
