/*
 * Checks the arithmetic that turns paper sizes into the page rectangle of the preview. Settings
 * give the paper in tenths of a millimetre, GetDocumentSize converts them to hundredths of an inch
 * and applies the orientation, and FitPageRect places a page of that shape in the bitmap. Each
 * stage is tested on its own with literal numbers, so a failure points to the stage that changed.
 */
#include "renderer/paper_units.h"

#include "pvw_settings.h"
#include "support/test_renderer.h"

#include <gtest/gtest.h>

namespace {

// Being in the unnamed namespace, this operator is not found from inside gtest's templates, so
// rectangles are compared here under EXPECT_TRUE and the message prints the edges itself.
bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The result is the input times 100 / 254, to the nearest whole number: 2100 gives 826.77, so 827,
// and -5 gives -1.97, so -2. The largest int is included because multiplying it by 100 first would
// overflow 32 bits.
TEST(ToHundredthsOfInch, RoundsHalfAwayFromZero) {
    const int cases[][2] = {{2100, 827},
                            {2970, 1169},
                            {1, 0},
                            {-5, -2},
                            {0, 0},
                            {127, 50},
                            {-127, -50},
                            {2147483647, 845466003},
                            {-2147483647, -845466003}};
    for (const auto& c : cases)
        EXPECT_EQ(pvw::ToHundredthsOfInch(c[0]), c[1]) << c[0];
}

struct FitCase {
    SIZE bitmap, document;
    RECT page;
};

// A page taller than wide gets a top of 10 and the bitmap height less 30; its width follows the
// document. For 827 x 1169 in 200 x 150 that is 120 high and 84.89 wide, centred from 57.55 to
// 142.44, and each edge is cut to a whole pixel: 57 and 142. Other pages, square ones included,
// fill the width less 30 instead, so a square one may reach above the bitmap, to -10.
TEST(FitPageRect, PlacesThePageByTheDocumentsOrientation) {
    const RECT untouched{-1, -1, -1, -1};
    const FitCase cases[] = {
        {{200, 150}, {827, 1169}, {57, 10, 142, 130}},
        {{200, 150}, {1169, 827}, {10, 14, 180, 135}},
        {{200, 150}, {1000, 1000}, {10, -10, 180, 160}},
        {{0, 150}, {827, 1169}, untouched},
        {{200, 0}, {827, 1169}, untouched},
        {{200, 150}, {0, 1169}, untouched},
        {{200, 150}, {827, 0}, untouched},
        {{30000, 30000}, {845466003, 1}, {10, 14999, 29980, 15000}},
        {{30000, 30000}, {1, 845466003}, {14999, 10, 15000, 29980}},
        // Negative sizes are not rejected; a page beyond any pixel coordinate is left out.
        {{30000, 30000}, {-845466003, 1}, untouched},
        {{200, 150}, {-827, 1169}, {142, 10, 57, 130}},
    };
    TestRenderer renderer;
    for (const FitCase& c : cases) {
        // Reset for each case, so a rejected size shows as a rectangle that was not written to at
        // all.
        RECT page = untouched;
        renderer.FitPageRect(c.bitmap, c.document, page);
        EXPECT_TRUE(page == c.page) << c.document.cx << "x" << c.document.cy << " -> " << page.left
                                    << "," << page.top << "," << page.right << "," << page.bottom;
    }
}

struct DocumentCase {
    pvw::PropertyMap settings;
    SIZE document;
};

// Width and height are converted first and swapped afterwards: a landscape sheet with only a width
// of 2100 becomes 0 x 827. Only the exact landscape word swaps, so Landscape with a capital leaves
// 827 x 1169. Missing, empty and non-numeric sizes count as 0.
TEST(GetDocumentSize, ConvertsAndSwapsForLandscapeOnly) {
    const DocumentCase cases[] = {
        {{{PVW_KEY_DOCUMENTSIZE_X, L"2100"}, {PVW_KEY_DOCUMENTSIZE_Y, L"2970"}}, {827, 1169}},
        {{{PVW_KEY_DOCUMENTSIZE_X, L"2100"},
          {PVW_KEY_DOCUMENTSIZE_Y, L"2970"},
          {PVW_KEY_ORIENTATION, PVW_ORIENTATION_LANDSCAPE}},
         {1169, 827}},
        {{{PVW_KEY_DOCUMENTSIZE_X, L"2100"},
          {PVW_KEY_DOCUMENTSIZE_Y, L"2970"},
          {PVW_KEY_ORIENTATION, L"Landscape"}},
         {827, 1169}},
        {{{PVW_KEY_DOCUMENTSIZE_X, L"2100"},
          {PVW_KEY_DOCUMENTSIZE_Y, L"2970"},
          {PVW_KEY_ORIENTATION, PVW_ORIENTATION_PORTRAIT}},
         {827, 1169}},
        {{{PVW_KEY_DOCUMENTSIZE_X, L"2100"}, {PVW_KEY_ORIENTATION, PVW_ORIENTATION_LANDSCAPE}},
         {0, 827}},
        {{{PVW_KEY_DOCUMENTSIZE_X, L""}, {PVW_KEY_DOCUMENTSIZE_Y, L"abc"}}, {0, 0}},
        {{}, {0, 0}},
    };
    TestRenderer renderer;
    for (const DocumentCase& c : cases) {
        // This replaces all earlier settings, so one renderer can serve every case without
        // carrying an orientation over.
        renderer.SetProperties(c.settings);
        SIZE document{0, 0};
        renderer.GetDocumentSize(document);
        EXPECT_EQ(document.cx, c.document.cx);
        EXPECT_EQ(document.cy, c.document.cy);
    }
}

} // namespace
