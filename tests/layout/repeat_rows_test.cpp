/*
 * Checks the arithmetic that tiles a page with copies of a text, and the order in which the copies
 * are visited. The tests chain the same steps: a gap, the advance and line feed derived from it,
 * an origin, that origin lifted above the page, and a lattice walk whose visits are collected and
 * compared in order. Expected values are worked out by hand for one small page, or taken from an
 * unculled walk when culling is tested. One further test makes the second pass of the rotated rows
 * throw and checks that the device context gets its font back.
 */
#include "glyphs/copy_lattice.h"
#include "layout/placement_geometry.h"

#include "pvw_settings.h"
#include "support/test_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <vector>

namespace {

using namespace pvw;

// Left and top are not zero, so a result that forgets the page's offset gives other numbers.
const RECT kPage{10, 10, 210, 310};
// In hundredths of an inch: the height of 1100 counts as 11 inches in the gap.
const SIZE kDocument{850, 1100};
const SIZE kText{80, 20};

// Uses the renderer's own conversion, so the geometry gets the renderer's doubles, including their
// tiny errors at multiples of 90 degrees.
double Radians(int degrees) {
    return TestRenderer().DegreesToRadians(degrees);
}

std::vector<POINT> Walk(const LatticeWalk& walk) {
    std::vector<POINT> copies;
    WalkRepeatLattice(walk, [&](int x, int y) { copies.push_back(POINT{x, y}); });
    return copies;
}

// Column by column, each top to bottom: the copies a walk is expected to visit.
std::vector<POINT> Columns(const std::vector<int>& xs, int firstY, int step, int lastY) {
    std::vector<POINT> copies;
    for (int x : xs)
        for (int y = firstY; y <= lastY; y += step)
            copies.push_back(POINT{x, y});
    return copies;
}

// Order counts: the same copies visited in another sequence are not the same.
bool Same(const std::vector<POINT>& a, const std::vector<POINT>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y)
            return false;
    return true;
}

TEST(RepeatGeometry, WorkedExampleAtAngleZero) {
    // 36/72 inch on a page with 300 pixels for 11 inches is 13.6 pixels, cut to 13. The steps
    // follow from it: 80 + 13 = 93 across and 20 + 13 = 33 down.
    const int gap = RepeatGap(36, 96, kPage, kDocument).value();
    EXPECT_EQ(gap, 13);
    const POINT advance = RepeatAdvance(kText, gap, 0, Radians(0));
    const POINT lineFeed = RepeatLineFeed(kText, gap, 0, Radians(0));
    const POINT origin = RepeatOrigin(kPage, kText, 0, Radians(0));
    EXPECT_EQ(advance.x, 93);
    EXPECT_EQ(advance.y, 0);
    EXPECT_EQ(lineFeed.x, 0);
    EXPECT_EQ(lineFeed.y, 33);
    EXPECT_EQ(origin.x, 10);
    EXPECT_EQ(origin.y, 0);

    POINT start = origin;
    // The start rises by whole line feeds, which keeps the rows in phase: 0, -33, -66, -99. At -66
    // a text 80 wide is not yet clear of the page's top at 10.
    ASSERT_TRUE(LiftRepeatStart(start, kPage.top, kText.cx, lineFeed.y));
    EXPECT_EQ(start.x, 10);
    EXPECT_EQ(start.y, -99);

    const auto copies = Walk(LatticeWalk{kPage, kText.cx, start, lineFeed, advance});
    EXPECT_EQ(copies.size(), 80u);
    // The walk goes right from the start column and only then to the columns left of it, hence -83
    // last. 16 rows from -99 to 396 in 5 columns make the 80 copies.
    EXPECT_TRUE(Same(copies, Columns({10, 103, 196, 289, -83}, -99, 33, 396)));
}

TEST(RepeatGeometry, WorkedExampleWithRotatedRows) {
    const int gap = RepeatGap(36, 96, kPage, kDocument).value();
    const POINT advance = RepeatAdvance(kText, gap, 0, Radians(0));
    POINT lineFeed = RepeatLineFeed(kText, gap, 0, Radians(0));
    const int single = lineFeed.y;
    // Upright and turned rows alternate, so each pass steps over two lines, 66 pixels.
    lineFeed.y *= 2;
    POINT start = RepeatOrigin(kPage, kText, 0, Radians(0));
    ASSERT_TRUE(LiftRepeatStart(start, kPage.top, kText.cx, lineFeed.y));
    EXPECT_EQ(start.y, -132);
    const auto upright = Walk(LatticeWalk{kPage, kText.cx, start, lineFeed, advance});
    EXPECT_TRUE(Same(upright, Columns({10, 103, 196, 289, -83}, -132, 66, 396)));
    EXPECT_EQ(upright.size(), 45u);

    POINT second{};
    // A copy turned by 180 degrees extends left and up from its start point, so the start is the
    // opposite corner: 10 + 80 = 90 across, and -132 + 33 + 20 = -79 down.
    ASSERT_TRUE(RotatedRowStart(start, kText, Radians(0), single, second));
    EXPECT_EQ(second.x, 90);
    EXPECT_EQ(second.y, -79);
    const auto turned = Walk(LatticeWalk{kPage, kText.cx, second, lineFeed, advance});
    EXPECT_TRUE(Same(turned, Columns({90, 183, 276, -3}, -79, 66, 383)));
    EXPECT_EQ(turned.size(), 32u);
}

TEST(RepeatGeometry, DoublePrecisionAtNinetyAndOneEighty) {
    const int gap = 13;
    const POINT origin90 = RepeatOrigin(kPage, kText, 90, Radians(90));
    const POINT advance90 = RepeatAdvance(kText, gap, 90, Radians(90));
    const POINT lineFeed90 = RepeatLineFeed(kText, gap, 90, Radians(90));
    EXPECT_EQ(origin90.x, 190);
    EXPECT_EQ(origin90.y, 50);
    // At 90 degrees the roles swap: copies side by side are a text height plus gap apart (33), and
    // those below each other a text width plus gap (93).
    EXPECT_EQ(advance90.x, 33);
    EXPECT_EQ(advance90.y, 0);
    EXPECT_EQ(lineFeed90.y, 93);
    const POINT advance180 = RepeatAdvance(kText, gap, 180, Radians(180));
    EXPECT_EQ(advance180.x, 93);
    // The sine of 180 degrees is not quite zero in double precision, and the tiny product counts
    // as a whole pixel.
    EXPECT_EQ(advance180.y, 1);
}

TEST(RepeatGeometry, OriginByAngleRange) {
    struct Case {
        int angle;
        POINT origin;
    };
    // At 45 degrees wx = wy = 57, hx = hy = 15 and m = 36.
    const Case cases[] = {{-135, {10 + 57 + 15, 10 - 36 + 15}},
                          {-45, {210 - 57, 10 - 36}},
                          {45, {10, 10 + 36 - 15}},
                          {135, {210 - 15, 10 + 36}},
                          {181, {0, 0}},
                          {-181, {0, 0}}};
    for (const Case& c : cases) {
        const POINT origin = RepeatOrigin(kPage, kText, c.angle, Radians(c.angle));
        EXPECT_EQ(origin.x, c.origin.x) << c.angle;
        EXPECT_EQ(origin.y, c.origin.y) << c.angle;
    }
}

TEST(RepeatGeometry, AdvanceFollowsTheBaselineWithANonNegativeX) {
    // Angle, then x and y of the advance. At 30 degrees 93 * cos is 80.5 and 93 * sin is 46.5,
    // giving 81 and -47, as y grows downwards. At 150 the cosine is negative, so the step is
    // reversed to keep x positive.
    const int cases[][3] = {
        {30, 81, -47}, {-30, 81, 47}, {150, 81, 47}, {-150, 81, -47}, {270, 1, 93}};
    for (const auto& c : cases) {
        const POINT advance = RepeatAdvance(kText, 13, c[0], Radians(c[0]));
        EXPECT_EQ(advance.x, c[1]) << c[0];
        EXPECT_EQ(advance.y, c[2]) << c[0];
    }
}

TEST(RepeatGeometry, TheGapCountsWholeInchesOnly) {
    // 99 hundredths hold no whole inch, so there is nothing to divide by and the gap is 0.
    EXPECT_EQ(RepeatGap(36, 96, kPage, SIZE{850, 99}).value(), 0);
    EXPECT_EQ(RepeatGap(36, 96, kPage, SIZE{850, 0}).value(), 0);
    // 1199 is 11 whole inches: about 9% more than the exact ratio.
    EXPECT_EQ(RepeatGap(36, 96, kPage, SIZE{850, 1199}).value(), 13);
    EXPECT_EQ(RepeatGap(36, 96, RECT{10, 10, 210, 1110}, SIZE{850, 1199}).value(), 50);
    // Cut towards zero: -13.6 gives -13, not -14.
    EXPECT_EQ(RepeatGap(-36, 96, kPage, kDocument).value(), -13);
    // At 30000 pixels per inch this gap is far beyond int, which gives no value instead of a
    // wrapped one.
    EXPECT_FALSE(RepeatGap(2000000000, 96, RECT{0, 0, 10, 30000}, SIZE{850, 100}).has_value());
}

TEST(RepeatGeometry, StepsThatCannotEndStopTheTiling) {
    POINT start{10, 0};
    EXPECT_FALSE(LiftRepeatStart(start, 10, 80, 0));
    EXPECT_FALSE(LiftRepeatStart(start, 10, 80, -33));
    // A zero or negative line feed, or a zero advance, would never reach the page's end; such a
    // walk visits nothing.
    EXPECT_TRUE(Walk(LatticeWalk{kPage, 80, start, POINT{0, 0}, POINT{93, 0}}).empty());
    EXPECT_TRUE(Walk(LatticeWalk{kPage, 80, start, POINT{0, 33}, POINT{0, 0}}).empty());
    EXPECT_TRUE(Walk(LatticeWalk{kPage, 80, start, POINT{0, -5}, POINT{93, 0}}).empty());
    const POINT none = RepeatAdvance(SIZE{0, 0}, 0, 0, 0.0);
    EXPECT_EQ(none.x, 0);
    const POINT huge = RepeatLineFeed(SIZE{80, 2000000000}, 2000000000, 0, 0.0);
    EXPECT_EQ(huge.y, 0); // beyond int: no step
}

TEST(RepeatGeometry, CullingKeepsOrderAndDropsOnlyCopiesThatCannotShow) {
    const POINT start{10, -99}, lineFeed{0, 33}, advance{93, 0};
    const RECT clip{11, 11, 209, 309};
    LatticeWalk all{kPage, 80, start, lineFeed, advance};
    LatticeWalk culled = all;
    culled.clip = &clip;
    culled.reach = CopyReach{0, 0, 80, 20};
    const auto every = Walk(all);
    const auto shown = Walk(culled);
    std::vector<POINT> expected;
    // The box test by hand: columns 10, 103 and 196 and rows 0 to 297 remain, 30 of the 80 copies.
    for (const POINT& p : every)
        if (p.x + 80 >= clip.left && p.x < clip.right && p.y + 20 >= clip.top && p.y < clip.bottom)
            expected.push_back(p);
    EXPECT_TRUE(Same(shown, expected));
    EXPECT_LT(shown.size(), every.size());
}

TEST(RepeatGeometry, ReachCoversTheTurnedCellWithAMargin) {
    const CopyReach upright = CellReach(SIZE{80, 20}, 0);
    EXPECT_LE(upright.left, -1);
    EXPECT_GE(upright.right, 81);
    EXPECT_LE(upright.top, -1);
    EXPECT_GE(upright.bottom, 21);
    const CopyReach turned = CellReach(SIZE{80, 20}, 180);
    EXPECT_LE(turned.left, -81);
    EXPECT_LE(turned.top, -21);
}

} // namespace

namespace {

// Fails in the second pass of the rotated rows, after the turned font was selected.
struct FailingSecondPass : TestRenderer {
    int passes = 0;
    HGDIOBJ turnedFont = nullptr;
    void DrawRepeatRow(HDC dc, const std::wstring&, const SIZE&, const RECT&, const SIZE&,
                       const POINT&, const POINT&, const POINT&) override {
        if (++passes == 2) {
            // Noted before the throw, as unwinding takes this font out of the device context
            // again.
            turnedFont = GetCurrentObject(dc, OBJ_FONT);
            throw std::bad_alloc();
        }
    }
};

TEST(DrawRepeatRotated, RestoresAndDeletesTheTurnedFontWhenAPassFails) {
    FailingSecondPass renderer;
    renderer.PaintOnce(200, 280);
    renderer.SetProperties({{PVW_KEY_SIZE, L"24"}});
    LOGFONTW description{};
    description.lfHeight = -12;
    const pvw::unique_hfont pattern(CreateFontIndirectW(&description));
    const pvw::select_scope withPattern(renderer.MemoryDc(), pattern.get());
    EXPECT_THROW(renderer.DrawRepeatRotated(renderer.MemoryDc(), L"Text", 0, RECT{10, 10, 190, 270},
                                            SIZE{827, 1169}),
                 std::bad_alloc);
    EXPECT_EQ(renderer.passes, 2);
    ASSERT_NE(renderer.turnedFont, nullptr);
    // Were it the pattern font, the restore check below would prove nothing.
    EXPECT_NE(renderer.turnedFont, static_cast<HGDIOBJ>(pattern.get()));
    EXPECT_EQ(GetCurrentObject(renderer.MemoryDc(), OBJ_FONT), static_cast<HGDIOBJ>(pattern.get()));
    // A type of 0 means the handle no longer names an object: the turned font was deleted.
    EXPECT_EQ(GetObjectType(renderer.turnedFont), 0u);
}

} // namespace

namespace {

TEST(RepeatGeometry, ALongTurnedTextIsCulledByItsCellNotItsUprightBox) {
    // A text 3000 pixels long at 30 degrees: its upright box covers the whole page for
    // hundreds of copies, its turned cell for a few.
    const SIZE text{3000, 12};
    const int angle = 30;
    const double theta = Radians(angle);
    const POINT advance = RepeatAdvance(text, 0, angle, theta);
    const POINT lineFeed = RepeatLineFeed(text, 0, angle, theta);
    POINT start = RepeatOrigin(kPage, text, angle, theta);
    ASSERT_TRUE(LiftRepeatStart(start, kPage.top, text.cx, lineFeed.y));
    const RECT clip{11, 11, 209, 309};
    const TurnedFrame frame{std::cos(theta), std::sin(theta), 3000.0, 12.0, UniformOverhang(16)};
    LatticeWalk boxOnly{kPage, text.cx, start, lineFeed, advance, &clip, CellReach(text, angle)};
    // Both walks share the box test; only this one also tests the turned cell.
    LatticeWalk turned = boxOnly;
    turned.frame = &frame;
    const auto byBox = Walk(boxOnly);
    const auto byCell = Walk(turned);
    EXPECT_LT(byCell.size() * 4, byBox.size());
    // Every copy left out misses the clip with its whole widened cell.
    std::size_t next = 0;
    // Steps through both lists together: a copy of byBox that is not the next one of byCell was
    // left out and must prove invisible.
    for (const POINT& p : byBox) {
        if (next < byCell.size() && byCell[next].x == p.x && byCell[next].y == p.y) {
            ++next;
            continue;
        }
        // Samples the cell, widened by the overhang of 16 on each side, every 4 pixels: u runs
        // along the baseline, v down the text's height.
        for (int u = -16; u <= 3016; u += 4)
            for (int v = -16; v <= 28; v += 4) {
                const double x = p.x + u * frame.cosine + v * frame.sine;
                const double y = p.y - u * frame.sine + v * frame.cosine;
                ASSERT_FALSE(x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom)
                    << p.x << "," << p.y;
            }
    }
    // A copy that is extra or out of order in byCell would never be matched, and next would stop
    // short.
    EXPECT_EQ(next, byCell.size()); // and the order is kept
}

TEST(RepeatGeometry, APageFarWiderThanTheClipCostsOnlyTheClip) {
    const RECT page{-1000000000, 10, 1000000000, 310};
    const RECT clip{0, 11, 200, 309};
    // The page holds over 21 million columns, but the clip is reached by at most four columns of
    // ten rows, so the walk has to begin near the clip.
    LatticeWalk walk{page,         80,    POINT{-1000000000, -99}, POINT{0, 33},
                     POINT{93, 0}, &clip, CopyReach{0, 0, 80, 20}};
    long long copies = 0;
    WalkRepeatLattice(walk, [&copies](int, int) { ++copies; });
    EXPECT_GT(copies, 0);
    EXPECT_LT(copies, 200);
}

} // namespace
