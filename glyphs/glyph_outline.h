#pragma once
// The outline of one glyph, to tell without rasterising it whether a huge glyph's ink can
// change any pixel of a box: the system rasterises a glyph whole wherever it is clipped.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace pvw {

// The glyph's control polygons in device pixels around its pen position (y down).
struct GlyphOutline {
    // Points on the curve, which start and end each piece, and the control points between
    // them: one or more of a quadratic spline (midway between two of them lies a point on
    // the curve) or two of a cubic piece.
    enum class Kind : unsigned char { On, Quadratic, Cubic };
    struct Point {
        double x, y;
        Kind kind;
    };
    std::vector<std::vector<Point>> contours;
};

// The system's metrics of a glyph of the font selected into dc in `format` (GGO_METRICS,
// GGO_BITMAP, ...), untransformed; false when it gives none.
bool GlyphMetrics(HDC dc, WORD glyph, UINT format, GLYPHMETRICS& metrics);

// The outline of a glyph of the font selected into dc whose ink lies within `reach`
// pixels of its pen; none when the system gives none.
std::optional<GlyphOutline> ReadGlyphOutline(HDC dc, WORD glyph, long long reach);

// The outline in the records GetGlyphOutlineW gives for GGO_NATIVE, its points multiplied by
// `scale`; none when the records are not well formed.
std::optional<GlyphOutline> OutlineFromRecords(const std::uint8_t* records, std::size_t size,
                                               double scale);

// A piece of a contour: a line (two points), a quadratic (three) or a cubic (four), from a
// point on the curve to the next.
struct OutlinePiece {
    GlyphOutline::Point p[4];
    int n;
};

// The pieces of a contour, closed back to its first point on the curve, as its points'
// kinds make them.
std::vector<OutlinePiece> ContourPieces(const std::vector<GlyphOutline::Point>& contour);

// What the glyph's ink, put at the pen (x, y), does to `box`: nothing when no edge of the
// outline comes within `slack` of the box and the box lies outside it, every pixel fully
// covered when no edge comes near and the box lies inside, and otherwise an edge.
enum class OutlineInk { None, Edge, Covers };
OutlineInk InkOnBox(const GlyphOutline& outline, double x, double y, const RECT& box, double slack);

// Fills the glyph's ink, put at the pen (x, y), in `colour` inside the clip of dc, without
// smoothing; the path, fill mode, brush and raster operation of dc are as they were after.
// False when the system took no fill.
bool FillOutline(HDC dc, const GlyphOutline& outline, double x, double y, COLORREF colour);

} // namespace pvw
