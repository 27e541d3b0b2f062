// The steps' arithmetic at the int limits, where the formulas of the layouts and the font
// would leave the int range. Each guard gives the step's neutral result.
#include "layout/placement_geometry.h"

#include "hostile/hang_watch.h"
#include "hostile/paint_clock.h"
#include "plugin/entry_points.h"
#include "pvw_settings.h"
#include "support/test_renderer.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using namespace pvw;

// The placement steps return a point, so 0,0 is how they say that there is no usable step or
// origin.
bool IsZero(const POINT& p) {
    return p.x == 0 && p.y == 0;
}

TEST(ArithmeticSteps, FontHeightsAtTheLimitsOfSizePageAndPaper) {
    TestRenderer renderer;
    renderer.PaintOnce();
    struct Case {
        int size, pageHeight, documentHeight, height;
    };
    // Each expected height is minus size times page height times 100, over 72 times paper height,
    // cut toward zero. For 100 pt, 29975 pixels and a paper height of 1, 299750000 / 72 is
    // 4163194.4, giving -4163194. One negative factor turns the sign, and a quotient beyond int or
    // 0 / 0 gives -1.
    const Case cases[] = {
        {2000000000, 1, 845466003, -3},
        {2000000000, 29970, 1169, -1},
        {100, 29975, 1, -4163194},
        {INT_MIN, 100, 1169, 255142530},
        {INT_MIN, 29970, 1, -1},
        {12, 100, -1169, 1},
        {INT_MAX, 1, -845466003, 3},
        // No page height and no paper height: 0 / 0.
        {12, 0, 0, -1},
        {0, 100, 0, -1},
    };
    for (const Case& c : cases) {
        // The top is 10, so the bottom carries the same offset to make the height exactly the
        // case's.
        const RECT page{10, 10, 200, 10 + c.pageHeight};
        const LOGFONTW font =
            renderer.BuildLogFont(page, SIZE{827, c.documentHeight}, L"Arial", L"", c.size, 0);
        EXPECT_EQ(font.lfHeight, c.height)
            << c.size << " pt, page " << c.pageHeight << ", paper " << c.documentHeight;
    }
}

TEST(ArithmeticSteps, EscapementsBeyondIntWrapInsteadOfOverflowing) {
    TestRenderer renderer;
    renderer.PaintOnce();
    // Degrees in, tenths of a degree out, modulo 2 to the 32nd: 214748365 * 10 is 2147483650, and
    // less 4294967296 that is -2147483646.
    const int cases[][2] = {{100000, 1000000},        {-100000, -1000000}, {214748364, 2147483640},
                            {214748365, -2147483646}, {INT_MAX, -10},      {INT_MIN, 0}};
    for (const auto& c : cases) {
        const LOGFONTW font =
            renderer.BuildLogFont(RECT{10, 10, 200, 400}, SIZE{827, 1169}, L"", L"", 24, c[0]);
        EXPECT_EQ(font.lfEscapement, c[1]) << c[0];
    }
}

TEST(ArithmeticSteps, StepsBeyondIntEndTheTiling) {
    TestRenderer renderer;
    const auto theta = [&renderer](int degrees) { return renderer.DegreesToRadians(degrees); };
    const SIZE huge{INT_MAX, INT_MAX};
    // Text width and gap are both INT_MAX here, so their sum can't be an int at a slanted angle or
    // at an exact quarter turn.
    EXPECT_TRUE(IsZero(RepeatAdvance(huge, INT_MAX, 45, theta(45))));
    EXPECT_TRUE(IsZero(RepeatAdvance(huge, INT_MAX, 90, theta(90))));
    EXPECT_TRUE(IsZero(RepeatLineFeed(huge, INT_MAX, -90, theta(-90))));
    // Not exactly 90 or -90, but a cosine of about 1e-16: rows 1e17 pixels apart.
    for (int angle : {270, -270, 450})
        EXPECT_TRUE(IsZero(RepeatLineFeed(SIZE{80, 20}, 0, angle, theta(angle)))) << angle;
    // The width of this rectangle is 4294967295, so even the difference of its edges is beyond
    // int.
    const RECT widest{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    EXPECT_TRUE(IsZero(RepeatOrigin(widest, huge, -45, theta(-45))));
    for (int angle : {100000, INT_MIN, INT_MAX})
        EXPECT_TRUE(IsZero(RepeatOrigin(RECT{10, 10, 210, 310}, SIZE{80, 20}, angle, theta(angle))))
            << angle;

    // These two steps report failure by returning false, not by a zero point.
    POINT start{0, INT_MAX};
    EXPECT_FALSE(LiftRepeatStart(start, INT_MIN, INT_MAX, 1));
    POINT second{};
    EXPECT_FALSE(RotatedRowStart(POINT{INT_MAX, INT_MAX}, huge, theta(0), INT_MAX, second));
}

TEST(ArithmeticSteps, ASinglePositionBeyondIntIsClampedToIt) {
    TestRenderer renderer;
    const RECT inverted{0, 0, INT_MIN, INT_MIN};
    const SIZE huge{INT_MAX, INT_MAX};
    // The right edge less the text width is about -4.29 billion, far below LONG_MIN.
    const POINT corner = SinglePosition(inverted, huge, L"bottomright", 0.0);
    EXPECT_EQ(corner.x, LONG_MIN);
    EXPECT_EQ(corner.y, LONG_MIN);
    const POINT centred = SinglePosition(inverted, huge, L"", renderer.DegreesToRadians(45));
    EXPECT_EQ(centred.x, LONG_MIN);
}

// A derived FitPageRect that places the page as far out as the real one ever can.
struct FarPageRenderer : TestRenderer {
    // Ignores both sizes, so placed must be set before the paint.
    void FitPageRect(const SIZE&, const SIZE&, RECT& page) override { page = placed; }
    RECT placed{};
};

// This is 1073741823. A page from minus the limit to plus the limit is 2147483646 wide, which
// still fits an int; a limit one higher would make it 2147483648, which doesn't.
constexpr LONG kPixelLimit = (1 << 30) - 1;

void ExpectPaintsInTime(const RECT& page, const wchar_t* repeat) {
    const pvwhost::PropertyList list{
        {PVW_KEY_DOCUMENTSIZE_X, L"2100"}, {PVW_KEY_DOCUMENTSIZE_Y, L"2970"},
        {PVW_KEY_TEXT, L"Secret"},         {PVW_KEY_SIZE, L"24"},
        {PVW_KEY_REVERSEPATTERNS, PVW_ON}, {PVW_KEY_REPEAT, repeat}};
    FarPageRenderer renderer;
    renderer.placed = page;
    // The canvas stays tiny, so a slow paint comes from the page's extent and not from the pixels
    // shown.
    pvwhost::DibCanvas canvas(64, 48);
    const std::string shown = pvwhost::ToUtf8(repeat) + " on " + std::to_string(page.left) + "," +
                              std::to_string(page.top) + "," + std::to_string(page.right) + "," +
                              std::to_string(page.bottom);
    // Starts at a value that is not success, so the check below needs a real 1 from the paint.
    int result = -1;
    hostile::HangWatch watch(hostile::kHungSeconds);
    // The elapsed time can be compared only after the paint returns, so the watch runs around the
    // call, labelled with the case.
    watch.Start(shown);
    const double seconds =
        hostile::BusySecondsOf([&] { result = PaintImage(&renderer, list.head(), canvas.dc()); });
    watch.Stop();
    EXPECT_EQ(result, 1) << shown;
    EXPECT_LT(seconds, hostile::kHangBoundSeconds) << shown;
}

TEST(ArithmeticSteps, PagesAtTheLimitOfPixelCoordinatesPaintInTime) {
    // The full range, the same page inverted, a page one pixel wide far left of the canvas, and
    // one a single pixel high that starts on it.
    const RECT pages[] = {{-kPixelLimit, -kPixelLimit, kPixelLimit, kPixelLimit},
                          {kPixelLimit, kPixelLimit, -kPixelLimit, -kPixelLimit},
                          {-kPixelLimit, 1, -kPixelLimit + 1, kPixelLimit},
                          {1, 1, kPixelLimit, 2}};
    for (const wchar_t* repeat : {L"", L"repeat", L"repeatandrotatecarriagereturn"})
        for (const RECT& page : pages)
            ExpectPaintsInTime(page, repeat);
}

} // namespace
