// A glyph's outline as the system gives it: the points on the curve and the controls between
// them, the pieces they make, and what the ink does to a box.
#include "glyphs/glyph_outline.h"

#include "pvw_host.h"
#include "support/test_fonts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace pvw;
using Kind = GlyphOutline::Kind;

FIXED Fixed(int value) {
    FIXED f{};
    f.value = static_cast<short>(value);
    return f;
}

// GGO_NATIVE records, as the system lays them out, built by hand.
class Records {
public:
    // A contour from (x, y); its curves follow.
    Records& Contour(int x, int y) {
        contour_ = bytes_.size();
        TTPOLYGONHEADER header{};
        header.cb = sizeof header;
        header.dwType = TT_POLYGON_TYPE;
        header.pfxStart = POINTFX{Fixed(x), Fixed(y)};
        Append(&header, sizeof header);
        return *this;
    }
    Records& Curve(WORD type, const std::vector<POINT>& points) {
        const WORD head[2] = {type, static_cast<WORD>(points.size())};
        Append(head, sizeof head);
        for (const POINT& p : points) {
            const POINTFX fixed{Fixed(p.x), Fixed(p.y)};
            Append(&fixed, sizeof fixed);
        }
        TTPOLYGONHEADER header;
        std::memcpy(&header, bytes_.data() + contour_, sizeof header);
        header.cb = static_cast<DWORD>(bytes_.size() - contour_);
        std::memcpy(bytes_.data() + contour_, &header, sizeof header);
        return *this;
    }
    std::optional<GlyphOutline> Read() const {
        return OutlineFromRecords(bytes_.data(), bytes_.size(), 1.0);
    }

private:
    void Append(const void* data, std::size_t size) {
        const auto* at = static_cast<const std::uint8_t*>(data);
        bytes_.insert(bytes_.end(), at, at + size);
    }

    std::vector<std::uint8_t> bytes_;
    std::size_t contour_ = 0;
};

// A contour of a line, a cubic spline of two pieces and a quadratic spline of two controls
// (records are y up, outlines y down).
Records MixedContour() {
    Records records;
    records.Contour(0, 0)
        .Curve(TT_PRIM_LINE, {{30, 0}})
        .Curve(TT_PRIM_CSPLINE, {{45, 0}, {60, 15}, {60, 30}, {60, 45}, {45, 60}, {30, 60}})
        .Curve(TT_PRIM_QSPLINE, {{0, 60}, {0, 30}, {6, 12}});
    return records;
}

std::vector<Kind> Kinds(const std::vector<GlyphOutline::Point>& contour) {
    std::vector<Kind> kinds;
    for (const auto& p : contour)
        kinds.push_back(p.kind);
    return kinds;
}

TEST(GlyphOutline, EveryJointOfASplineIsOnTheCurve) {
    const auto outline = MixedContour().Read();
    ASSERT_TRUE(outline);
    ASSERT_EQ(outline->contours.size(), 1u);
    const std::vector<Kind> expected = {Kind::On,        Kind::On,        Kind::Cubic, Kind::Cubic,
                                        Kind::On,        Kind::Cubic,     Kind::Cubic, Kind::On,
                                        Kind::Quadratic, Kind::Quadratic, Kind::On};
    EXPECT_EQ(Kinds(outline->contours[0]), expected);
}

TEST(GlyphOutline, PiecesFollowThePointsKinds) {
    const auto outline = MixedContour().Read();
    ASSERT_TRUE(outline);
    const std::vector<OutlinePiece> pieces = ContourPieces(outline->contours[0]);
    // Each piece's points, y down; the quadratic spline's controls meet midway, and the
    // contour closes with a line back to its start.
    const std::vector<std::vector<std::pair<double, double>>> expected = {
        {{0, 0}, {30, 0}},
        {{30, 0}, {45, 0}, {60, -15}, {60, -30}},
        {{60, -30}, {60, -45}, {45, -60}, {30, -60}},
        {{30, -60}, {0, -60}, {0, -45}},
        {{0, -45}, {0, -30}, {6, -12}},
        {{6, -12}, {0, 0}}};
    ASSERT_EQ(pieces.size(), expected.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE("piece " + std::to_string(i));
        ASSERT_EQ(pieces[i].n, static_cast<int>(expected[i].size()));
        for (int k = 0; k < pieces[i].n; ++k) {
            EXPECT_EQ(pieces[i].p[k].x, expected[i][k].first);
            EXPECT_EQ(pieces[i].p[k].y, expected[i][k].second);
        }
    }
}

TEST(GlyphOutline, ACubicSplineOfPartPiecesIsNoOutline) {
    Records records;
    records.Contour(0, 0).Curve(TT_PRIM_CSPLINE, {{10, 0}, {20, 10}, {20, 20}, {10, 30}});
    EXPECT_FALSE(records.Read());
}

// The cubic pieces filled from the outline are the pixels of the same curves in a path.
TEST(GlyphOutline, FillsItsCubicPiecesAsTheSystemFillsThem) {
    Records records;
    records.Contour(10, -10)
        .Curve(TT_PRIM_LINE, {{70, -10}})
        .Curve(TT_PRIM_CSPLINE,
               {{90, -10}, {100, -30}, {90, -50}, {80, -70}, {40, -80}, {10, -60}});
    const auto outline = records.Read();
    ASSERT_TRUE(outline);
    const COLORREF ink = RGB(20, 120, 220);
    pvwhost::DibCanvas filled(120, 120), pathed(120, 120);
    filled.Fill(RGB(255, 255, 255));
    pathed.Fill(RGB(255, 255, 255));
    ASSERT_TRUE(FillOutline(filled.dc(), *outline, 5, 5, ink));

    const POINT points[] = {{15, 15}, {75, 15}, {95, 15}, {105, 35},
                            {95, 55}, {85, 75}, {45, 85}, {15, 65}};
    const BYTE types[] = {PT_MOVETO,   PT_LINETO,   PT_BEZIERTO, PT_BEZIERTO,
                          PT_BEZIERTO, PT_BEZIERTO, PT_BEZIERTO, PT_BEZIERTO | PT_CLOSEFIGURE};
    const HDC dc = pathed.dc();
    ASSERT_TRUE(BeginPath(dc));
    ASSERT_TRUE(PolyDraw(dc, points, types, 8));
    ASSERT_TRUE(EndPath(dc));
    SetPolyFillMode(dc, WINDING);
    SetDCBrushColor(dc, ink);
    const select_scope brush(dc, GetStockObject(DC_BRUSH));
    ASSERT_TRUE(FillPath(dc));

    const auto expected = pathed.Snapshot();
    int inked = 0;
    for (std::uint32_t p : expected)
        inked += p != 0xFFFFFF ? 1 : 0;
    EXPECT_GT(inked, 3000);
    EXPECT_TRUE(filled.Snapshot() == expected);
}

// A glyph of a TrueType face: its contours start on the curve and its pieces run end to end,
// closing where they began, and every point on the curve ends one, in order.
TEST(GlyphOutline, AGlyphsPiecesRunEndToEnd) {
    pvwhost::DibCanvas canvas(10, 10);
    const unique_hfont font = MakeTestFont({L"Arial", -400});
    const select_scope selection(canvas.dc(), font.get());
    for (const wchar_t letter : {L'O', L'S', L'8', L'g'}) {
        SCOPED_TRACE(std::string(1, static_cast<char>(letter)));
        WORD glyph = 0;
        ASSERT_EQ(GetGlyphIndicesW(canvas.dc(), &letter, 1, &glyph, 0), 1u);
        const auto outline = ReadGlyphOutline(canvas.dc(), glyph, 1000);
        ASSERT_TRUE(outline);
        ASSERT_FALSE(outline->contours.empty());
        for (const auto& contour : outline->contours) {
            ASSERT_EQ(contour.front().kind, Kind::On);
            const std::vector<OutlinePiece> pieces = ContourPieces(contour);
            ASSERT_FALSE(pieces.empty());
            // The points on the curve after the first, then the first again, in order.
            std::vector<GlyphOutline::Point> onCurve;
            for (std::size_t i = 1; i < contour.size(); ++i)
                if (contour[i].kind == Kind::On)
                    onCurve.push_back(contour[i]);
            onCurve.push_back(contour.front());
            std::size_t ended = 0;
            for (std::size_t i = 0; i < pieces.size(); ++i) {
                const OutlinePiece& piece = pieces[i];
                const OutlinePiece& next = pieces[(i + 1) % pieces.size()];
                const GlyphOutline::Point& end = piece.p[piece.n - 1];
                EXPECT_EQ(end.x, next.p[0].x);
                EXPECT_EQ(end.y, next.p[0].y);
                if (ended < onCurve.size() && end.x == onCurve[ended].x &&
                    end.y == onCurve[ended].y)
                    ++ended;
            }
            EXPECT_EQ(ended, onCurve.size());
        }
    }
}

// Inside a stroke of a huge glyph no edge is near, yet every pixel is ink.
TEST(GlyphOutline, TellsInkInsideAStrokeFromTheSpaceBesideIt) {
    pvwhost::DibCanvas canvas(10, 10);
    const unique_hfont font = MakeTestFont({L"Arial", -2600});
    const select_scope selection(canvas.dc(), font.get());
    WORD stem = 0;
    ASSERT_EQ(GetGlyphIndicesW(canvas.dc(), L"l", 1, &stem, 0), 1u);
    GLYPHMETRICS metrics{};
    ASSERT_TRUE(GlyphMetrics(canvas.dc(), stem, GGO_METRICS, metrics));
    const auto outline = ReadGlyphOutline(canvas.dc(), stem, 3000);
    ASSERT_TRUE(outline.has_value());
    // The pen at (1000, 3000); the stem's middle, and a box as far to its right.
    const long cx = 1000 + metrics.gmptGlyphOrigin.x + static_cast<long>(metrics.gmBlackBoxX) / 2;
    const long cy = 3000 - metrics.gmptGlyphOrigin.y + static_cast<long>(metrics.gmBlackBoxY) / 2;
    const long width = static_cast<long>(metrics.gmBlackBoxX);
    EXPECT_EQ(InkOnBox(*outline, 1000, 3000, RECT{cx - 20, cy - 20, cx + 20, cy + 20}, 4),
              OutlineInk::Covers);
    EXPECT_EQ(
        InkOnBox(*outline, 1000, 3000, RECT{cx + width, cy - 20, cx + width + 40, cy + 20}, 4),
        OutlineInk::None);
    // Its edge, with the slack of smoothing.
    const long edge = cx + width / 2;
    EXPECT_EQ(InkOnBox(*outline, 1000, 3000, RECT{edge + 2, cy, edge + 10, cy + 8}, 4),
              OutlineInk::Edge);
}

} // namespace
