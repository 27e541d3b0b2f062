/*
 * Pins where a single text lands on a page and how degrees become radians. Plain rectangles and
 * sizes go in and the returned point is compared, so nothing is drawn; the renderer serves only to
 * convert angles.
 */
#include "layout/placement_geometry.h"

#include "support/test_renderer.h"

#include <gtest/gtest.h>

namespace {

using pvw::SinglePosition;

TEST(SinglePosition, SevenPlacesAtAngleZero) {
    const RECT page{10, 10, 210, 310};
    const SIZE text{80, 20};
    struct Case {
        const wchar_t* position;
        POINT at;
    };
    // Centred is 10 + (200 - 80) / 2 = 70 across; right-aligned is 210 - 80 = 130. Names match
    // case-sensitively, and unmatched or empty ones centre.
    const Case cases[] = {
        {L"center", {70, 150}},       {L"topleft", {10, 10}},     {L"centertop", {70, 10}},
        {L"topright", {130, 10}},     {L"bottomleft", {10, 290}}, {L"centerbottom", {70, 290}},
        {L"bottomright", {130, 290}}, {L"", {70, 150}},           {L"middle", {70, 150}},
        {L"Center", {70, 150}},       {L"TopLeft", {70, 150}},
    };
    for (const Case& c : cases) {
        const POINT at = SinglePosition(page, text, c.position, 0.0);
        EXPECT_EQ(at.x, c.at.x) << c.position;
        EXPECT_EQ(at.y, c.at.y) << c.position;
    }
}

TEST(SinglePosition, OddSizesTruncateTheHalves) {
    const POINT at = SinglePosition(RECT{0, 0, 101, 51}, SIZE{31, 11}, L"center", 0.0);
    EXPECT_EQ(at.x, 35);
    EXPECT_EQ(at.y, 20);
}

TEST(SinglePosition, TurnedTextKeepsItsCellCentredAndCornersStay) {
    const RECT page{10, 10, 210, 310};
    const SIZE text{80, 20};
    TestRenderer renderer;
    const double theta = renderer.DegreesToRadians(90);
    // Turned by 90 degrees the text runs upwards from its reference point.
    const POINT centred = SinglePosition(page, text, L"center", theta);
    // The turned cell spans x 100 to 120 and y 200 up to 120, around the page's centre (110, 160).
    EXPECT_EQ(centred.x, 100);
    EXPECT_EQ(centred.y, 200);
    const POINT corner = SinglePosition(page, text, L"bottomright", theta);
    EXPECT_EQ(corner.x, 130);
    EXPECT_EQ(corner.y, 290);
    // Twice this extent would overflow 32 bits, though the result fits.
    const POINT distant = SinglePosition(page, SIZE{2000000000, 2000000000}, L"bottomright", theta);
    EXPECT_EQ(distant.x, 210 - 2000000000);
}

TEST(DegreesToRadians, MultipliesFirst) {
    TestRenderer renderer;
    // Compared exactly: rounding pi / 180 first could change the last bit.
    EXPECT_EQ(renderer.DegreesToRadians(180), 3.141592653589793);
    EXPECT_EQ(renderer.DegreesToRadians(-90), -3.141592653589793 / 2);
    EXPECT_EQ(renderer.DegreesToRadians(0), 0.0);
}

} // namespace
