/*
 * Answers whether a glyph's ink touches, misses or fully covers a box of pixels, and can fill the
 * glyph as a path. GetGlyphOutlineW's records are checked and turned into contours of tagged
 * points, with y flipped to point down. ContourPieces then cuts each contour into lines,
 * quadratics and cubics that start and end on the curve. InkOnBox and FillOutline both work from
 * those pieces. The box test leans towards Edge wherever it can't decide, so None and Covers are
 * given only after every piece has been looked at.
 */
#include "glyphs/glyph_outline.h"

#include "handles/gdi_handles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace pvw {

namespace {

// The whole part is signed and the fraction is not, so -0.25 is held as value -1 with fract 49152,
// and the sum -1 + 0.75 is right for negative numbers too.
double FromFixed(const FIXED& f) {
    return f.value + f.fract / 65536.0;
}

// What the point `i` of a record of `count` points is: every point of a line lies on it; the
// last point of a quadratic spline, and every third of a cubic one, ends a piece on the curve.
GlyphOutline::Kind PointKind(WORD type, WORD i, WORD count) {
    using Kind = GlyphOutline::Kind;
    if (type == TT_PRIM_CSPLINE)
        return i % 3 == 2 ? Kind::On : Kind::Cubic;
    // Of three points in a quadratic record, 0 and 1 are controls and 2 lies on the curve.
    return type == TT_PRIM_LINE || i + 1 == count ? Kind::On : Kind::Quadratic;
}

} // namespace

bool GlyphMetrics(HDC dc, WORD glyph, UINT format, GLYPHMETRICS& metrics) {
    // FIXED holds its fraction before its whole part, so {0, 1} is 1.0 and {0, 0} is 0.
    static const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    // With no buffer the call still fills in the metrics. A result of 0 is a success, so only
    // GDI_ERROR counts as failure.
    return GetGlyphOutlineW(dc, glyph, format | GGO_GLYPH_INDEX, &metrics, 0, nullptr, &identity) !=
           GDI_ERROR;
}

std::optional<GlyphOutline> ReadGlyphOutline(HDC dc, WORD glyph, long long reach) {
    // Points come as 16.16 numbers that wrap beyond 32,767 pixels: a larger glyph is read
    // scaled down by a power of two and scaled back.
    long long scale = 1;
    // A reach of 40000 gives 20000 at scale 2 and 10000 at scale 4, where the loop stops. The cap
    // of 16384 keeps 65536 / scale at 4 or more, so the matrix never becomes zero.
    while (reach / scale >= 16384 && scale < (1LL << 14))
        scale *= 2;
    MAT2 matrix{};
    // Scale 1 needs the whole part: 65536 / 1 would not fit the 16-bit fraction and would become
    // 0.
    if (scale == 1) {
        matrix.eM11.value = matrix.eM22.value = 1;
    } else {
        matrix.eM11.fract = matrix.eM22.fract = static_cast<WORD>(65536 / scale);
    }
    GLYPHMETRICS metrics{};
    // The first call only asks for the size in bytes. The second must use the same glyph, format
    // and matrix, or the size would not fit its records.
    const DWORD size =
        GetGlyphOutlineW(dc, glyph, GGO_NATIVE | GGO_GLYPH_INDEX, &metrics, 0, nullptr, &matrix);
    if (size == GDI_ERROR)
        return std::nullopt;
    if (size == 0)
        return GlyphOutline{}; // no ink at all
    std::vector<std::uint8_t> buffer(size);
    if (GetGlyphOutlineW(dc, glyph, GGO_NATIVE | GGO_GLYPH_INDEX, &metrics, size, buffer.data(),
                         &matrix) == GDI_ERROR)
        return std::nullopt;
    return OutlineFromRecords(buffer.data(), size, double(scale));
}

std::optional<GlyphOutline> OutlineFromRecords(const std::uint8_t* records, std::size_t size,
                                               double scale) {
    using Kind = GlyphOutline::Kind;
    // Font coordinates have y upwards and the outline has it downwards, hence the minus sign.
    const auto point = [scale](const POINTFX& p, Kind kind) {
        return GlyphOutline::Point{FromFixed(p.x) * scale, -FromFixed(p.y) * scale, kind};
    };
    GlyphOutline outline;
    std::size_t at = 0;
    while (at + sizeof(TTPOLYGONHEADER) <= size) {
        TTPOLYGONHEADER header;
        std::memcpy(&header, records + at, sizeof header);
        // A length shorter than its own header, such as 0, would keep the loop from moving on, and
        // one past the end would read outside the buffer.
        if (header.cb < sizeof header || at + header.cb > size)
            return std::nullopt;
        // The start point stands in the header, not in the curve records, and is on the curve.
        std::vector<GlyphOutline::Point> contour{point(header.pfxStart, Kind::On)};
        std::size_t curve = at + sizeof header;
        while (curve + 2 * sizeof(WORD) <= at + header.cb) {
            WORD type = 0, count = 0;
            std::memcpy(&type, records + curve, sizeof type);
            std::memcpy(&count, records + curve + sizeof(WORD), sizeof count);
            const std::size_t points = curve + 2 * sizeof(WORD);
            // Checked before any point is read, because count comes from the record itself.
            if (points + count * sizeof(POINTFX) > at + header.cb)
                return std::nullopt;
            // A cubic spline is pieces of two controls and an end each.
            if (type == TT_PRIM_CSPLINE && count % 3 != 0)
                return std::nullopt;
            for (WORD i = 0; i < count; ++i) {
                POINTFX p;
                std::memcpy(&p, records + points + i * sizeof(POINTFX), sizeof p);
                contour.push_back(point(p, PointKind(type, i, count)));
            }
            curve = points + count * sizeof(POINTFX);
        }
        outline.contours.push_back(std::move(contour));
        at += header.cb;
    }
    return outline;
}

std::vector<OutlinePiece> ContourPieces(const std::vector<GlyphOutline::Point>& contour) {
    using Kind = GlyphOutline::Kind;
    std::vector<OutlinePiece> pieces;
    const std::size_t n = contour.size();
    if (n < 2)
        return pieces;
    // A contour may begin with a control point, so the walk starts at the first point on the
    // curve. Without such a point there are no pieces.
    std::size_t start = 0;
    while (start < n && contour[start].kind != Kind::On)
        ++start;
    if (start == n)
        return pieces;
    const auto mid = [](const GlyphOutline::Point& a, const GlyphOutline::Point& b) {
        return GlyphOutline::Point{(a.x + b.x) / 2, (a.y + b.y) / 2, Kind::On};
    };
    // The controls since the last point on the curve.
    std::vector<GlyphOutline::Point> controls;
    GlyphOutline::Point from = contour[start];
    // k runs up to n itself, so the last point visited is the start again and the contour closes.
    // Points A, B, C on the curve give A-B, B-C and C-A.
    for (std::size_t k = 1; k <= n; ++k) {
        const GlyphOutline::Point& to = contour[(start + k) % n];
        if (to.kind != Kind::On) {
            controls.push_back(to);
            continue;
        }
        if (controls.empty()) {
            pieces.push_back(OutlinePiece{{from, to}, 2});
        } else if (controls.size() == 2 && controls[0].kind == Kind::Cubic &&
                   controls[1].kind == Kind::Cubic) {
            pieces.push_back(OutlinePiece{{from, controls[0], controls[1], to}, 4});
        } else {
            // A quadratic spline: midway between two of its controls lies a point on it.
            for (std::size_t c = 0; c < controls.size(); ++c) {
                // P, Q1, Q2, R with two quadratic controls gives P-Q1-M and M-Q2-R, where M is
                // midway between Q1 and Q2.
                const GlyphOutline::Point end =
                    c + 1 < controls.size() ? mid(controls[c], controls[c + 1]) : to;
                pieces.push_back(OutlinePiece{{from, controls[c], end}, 3});
                from = end;
            }
        }
        from = to;
        controls.clear();
    }
    return pieces;
}

namespace {

using Point = GlyphOutline::Point;
using Piece = OutlinePiece;

struct Box {
    double left, top, right, bottom;
};

// A curve stays within the bounds of its control points, so false is certain, while true only says
// that the piece may come into the box. Touching counts as meeting.
bool Meets(const Piece& piece, const Box& box) {
    double x0 = piece.p[0].x, x1 = x0, y0 = piece.p[0].y, y1 = y0;
    for (int i = 1; i < piece.n; ++i) {
        x0 = std::min(x0, piece.p[i].x);
        x1 = std::max(x1, piece.p[i].x);
        y0 = std::min(y0, piece.p[i].y);
        y1 = std::max(y1, piece.p[i].y);
    }
    return x1 >= box.left && x0 <= box.right && y1 >= box.top && y0 <= box.bottom;
}

// Whether the piece comes into the box: its control points' box is split with it until
// it misses the box or is smaller than a pixel.
bool Near(const Piece& piece, const Box& box, int depth) {
    if (!Meets(piece, box))
        return false;
    const double spanX = std::fabs(piece.p[piece.n - 1].x - piece.p[0].x);
    const double spanY = std::fabs(piece.p[piece.n - 1].y - piece.p[0].y);
    // A line is not split: its bounds meeting the box is enough. Running out of depth also answers
    // true, which leads to Edge. Small cubics are split further because their ends can lie close
    // together while the curve loops far out between them.
    if (piece.n == 2 || depth == 0 || (spanX < 1 && spanY < 1 && piece.n < 4))
        return true;
    const auto half = [](const Point& a, const Point& b) {
        return Point{(a.x + b.x) / 2, (a.y + b.y) / 2, GlyphOutline::Kind::On};
    };
    Piece first{}, second{};
    first.n = second.n = piece.n;
    if (piece.n == 3) {
        const Point a = half(piece.p[0], piece.p[1]), b = half(piece.p[1], piece.p[2]);
        const Point m = half(a, b);
        first = Piece{{piece.p[0], a, m}, 3};
        second = Piece{{m, b, piece.p[2]}, 3};
    } else {
        // Repeated halving of the control polygon splits the cubic at its middle, m, and the two
        // halves together are exactly the same curve.
        const Point a = half(piece.p[0], piece.p[1]), b = half(piece.p[1], piece.p[2]),
                    c = half(piece.p[2], piece.p[3]);
        const Point ab = half(a, b), bc = half(b, c);
        const Point m = half(ab, bc);
        first = Piece{{piece.p[0], a, ab, m}, 4};
        second = Piece{{m, bc, c, piece.p[3]}, 4};
    }
    return Near(first, box, depth - 1) || Near(second, box, depth - 1);
}

// How often the piece crosses the ray from (cx, cy) to the right, upward counted one way
// and downward the other; false when it can't be told (a cubic piece).
bool Crossings(const Piece& piece, double cx, double cy, int& winding) {
    if (piece.n == 2) {
        const Point& a = piece.p[0];
        const Point& b = piece.p[1];
        // Between lines, the half-open test counts a shared corner on the ray once: with cy = 5,
        // the edge from 0 to 5 does not count and the one from 5 to 9 does. A level edge fails the
        // test, so the division never meets a zero.
        if ((a.y <= cy) != (b.y <= cy) && a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y) > cx)
            winding += b.y > a.y ? 1 : -1;
        return true;
    }
    if (piece.n != 3)
        return false;
    const Point &A = piece.p[0], &C = piece.p[1], &B = piece.p[2];
    // The piece's height relative to the ray is a*t*t + b*t + c, with t running from 0 to 1, so
    // its roots are where the curve meets the ray's line.
    const double a = A.y - 2 * C.y + B.y, b = 2 * (C.y - A.y), c = A.y - cy;
    double roots[2];
    int count = 0;
    // An almost straight run of heights is solved as a linear equation, since dividing by a tiny a
    // would blow up.
    if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) > 1e-12)
            roots[count++] = -c / b;
    } else {
        const double d = b * b - 4 * a * c;
        // With d = 0 the curve only touches the line and turns back, which is no crossing.
        if (d > 0) {
            const double r = std::sqrt(d);
            roots[count++] = (-b - r) / (2 * a);
            roots[count++] = (-b + r) / (2 * a);
        }
    }
    for (int i = 0; i < count; ++i) {
        const double t = roots[i];
        if (t < 0 || t >= 1)
            continue;
        const double slope = 2 * a * t + b;
        if (slope == 0)
            continue;
        const double x = (1 - t) * (1 - t) * A.x + 2 * t * (1 - t) * C.x + t * t * B.x;
        if (x > cx)
            winding += slope > 0 ? 1 : -1;
    }
    return true;
}

} // namespace

OutlineInk InkOnBox(const GlyphOutline& outline, double x, double y, const RECT& box,
                    double slack) {
    // The box is moved into the glyph's frame instead of moving each piece: left 100 with slack 2
    // and pen x 40 becomes 58.
    const Box widened{box.left - slack - x, box.top - slack - y, box.right + slack - x,
                      box.bottom + slack - y};
    std::vector<std::vector<Piece>> contours;
    for (const auto& contour : outline.contours) {
        contours.push_back(ContourPieces(contour));
        for (const Piece& piece : contours.back())
            if (Near(piece, widened, 40))
                return OutlineInk::Edge;
    }
    // No edge comes near: the box is all inside the ink or all outside, as its centre is.
    const double cx = (box.left + box.right) / 2.0 - x, cy = (box.top + box.bottom) / 2.0 - y;
    // The sum runs over all contours together, so a hole wound against its outer contour brings it
    // back to 0 and counts as outside.
    int winding = 0;
    for (const auto& pieces : contours)
        for (const Piece& piece : pieces)
            if (!Crossings(piece, cx, cy, winding))
                return OutlineInk::Edge;
    return winding != 0 ? OutlineInk::Covers : OutlineInk::None;
}

bool FillOutline(HDC dc, const GlyphOutline& outline, double x, double y, COLORREF colour) {
    std::vector<POINT> points;
    std::vector<BYTE> types;
    const auto add = [&](const Point& p, BYTE type) {
        // Rounding comes after the pen is added, so a fractional pen position is not lost.
        points.push_back(
            {static_cast<LONG>(std::lround(x + p.x)), static_cast<LONG>(std::lround(y + p.y))});
        types.push_back(type);
    };
    for (const auto& contour : outline.contours) {
        const std::vector<Piece> pieces = ContourPieces(contour);
        if (pieces.empty())
            continue;
        add(pieces.front().p[0], PT_MOVETO);
        for (const Piece& piece : pieces) {
            if (piece.n == 2) {
                add(piece.p[1], PT_LINETO);
            } else if (piece.n == 3) {
                // The cubic that draws the same curve as the quadratic.
                const Point &a = piece.p[0], &c = piece.p[1], &b = piece.p[2];
                const auto toward = [](const Point& from, const Point& to) {
                    return Point{from.x + (to.x - from.x) * 2 / 3, from.y + (to.y - from.y) * 2 / 3,
                                 GlyphOutline::Kind::Cubic};
                };
                // Each control lies two thirds of the way from an end to the quadratic's control:
                // for 0, 3, 6 they are 2 and 4. PT_BEZIERTO points must come in threes.
                add(toward(a, c), PT_BEZIERTO);
                add(toward(b, c), PT_BEZIERTO);
                add(b, PT_BEZIERTO);
            } else {
                for (int i = 1; i < 4; ++i)
                    add(piece.p[i], PT_BEZIERTO);
            }
        }
        types.back() |= PT_CLOSEFIGURE;
    }
    // A glyph without ink, such as a space, is a success with nothing to fill.
    if (points.empty())
        return true;
    if (BeginPath(dc) == FALSE)
        return false;
    const bool outlined =
        PolyDraw(dc, points.data(), types.data(), static_cast<int>(points.size()));
    // EndPath is tested first so that it runs even when PolyDraw failed. The path is then dropped
    // rather than left in dc.
    if (EndPath(dc) == FALSE || !outlined) {
        AbortPath(dc);
        return false;
    }
    // TrueType contours fill by their winding, as the rasteriser fills them.
    const int fillMode = SetPolyFillMode(dc, WINDING);
    const int rop = SetROP2(dc, R2_COPYPEN);
    // The stock DC_BRUSH paints in this colour, so no brush has to be created or deleted.
    const COLORREF brushColour = SetDCBrushColor(dc, colour);
    bool filled = false;
    {
        const select_scope brush(dc, GetStockObject(DC_BRUSH));
        filled = brush.selected() && FillPath(dc) != FALSE;
    }
    // A successful FillPath uses up the path, but a failed one may leave it behind.
    if (!filled)
        AbortPath(dc);
    SetDCBrushColor(dc, brushColour);
    SetROP2(dc, rop);
    SetPolyFillMode(dc, fillMode);
    return filled;
}

} // namespace pvw
