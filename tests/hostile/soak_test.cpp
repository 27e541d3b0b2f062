// Long runs on one object and on many objects. GDI objects can't be counted under Wine, so
// each run holds all but a few handles of the process's table first: a leak of one handle
// per paint would exhaust it long before the run ends, and every later GDI creation, and
// with it the picture, would fail.
#include "hostile/gdi_headroom.h"
#include "hostile/host_lists.h"
#include "hostile/paint_clock.h"

#include "pvw_host.h"
#include "pvw_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

using namespace hostile;

// The pattern effect and the rotated rows: the paint that makes the most GDI objects.
const PropertyList& PatternRows() {
    static const PropertyList list{
        {PVW_KEY_DOCUMENTSIZE_X, L"2970"},
        {PVW_KEY_DOCUMENTSIZE_Y, L"2100"},
        {PVW_HOST_KEY_TEXT, L"SECRET"},
        {PVW_HOST_KEY_SIZE, L"200"},
        {PVW_HOST_KEY_REPEAT, PVW_REPEAT_ROTATED},
        {PVW_HOST_KEY_ANGLE, L"30"},
        {PVW_HOST_KEY_PATTERNEFFECTS, PVW_PATTERNEFFECTS_REVERSEPATTERNS},
        {PVW_KEY_COLOR, PVW_COLOR_MAGENTA},
        {PVW_KEY_FONTSTYLE, PVW_FONTSTYLE_BOLD}};
    return list;
}

constexpr int kWidth = 64, kHeight = 48;

std::vector<std::uint32_t> FreshPicture(const PluginLibrary& library, const PropertyList& list) {
    PreviewObject object(library);
    DibCanvas canvas(kWidth, kHeight);
    EXPECT_EQ(library.paint(object.get(), list.head(), canvas.dc()), 1);
    return canvas.Snapshot();
}

// Pixels that are neither background, paper, frame nor shadow: the pattern and the text.
std::size_t PatternPixels(const std::vector<std::uint32_t>& picture) {
    return static_cast<std::size_t>(
        std::count_if(picture.begin(), picture.end(), [](std::uint32_t p) {
            return p != 0xFEFEFE && p != 0xFAFAFA && p != 0x010101 && p != 0x7F7F7F;
        }));
}

TEST(Soak, TwentyThousandPatternPaintsOnOneObjectEndAsAFreshObjectPaints) {
    PluginLibrary library;
    ASSERT_TRUE(library.ok());
    const std::vector<std::uint32_t> expected = FreshPicture(library, PatternRows());
    ASSERT_GT(PatternPixels(expected), 100u);

    PreviewObject object(library);
    DibCanvas canvas(kWidth, kHeight);
    ASSERT_EQ(library.paint(object.get(), PatternRows().head(), canvas.dc()), 1);

    constexpr int kSpare = 1000, kPaints = 20000;
    HandleBallast ballast(kSpare);
    const int spareBefore = GdiHeadroom();
    ASSERT_LE(spareBefore, kSpare);
    int failed = 0;
    double slowest = 0;
    const double total = SecondsOf([&] {
        for (int i = 0; i < kPaints; ++i) {
            const double seconds = BusySecondsOf([&] {
                failed +=
                    library.paint(object.get(), PatternRows().head(), canvas.dc()) == 1 ? 0 : 1;
            });
            slowest = std::max(slowest, seconds);
        }
    });
    std::printf("%d paints in %.1f s (slowest %.3f s of processor time) with %d of %d GDI "
                "handles free\n",
                kPaints, total, slowest, spareBefore, spareBefore + ballast.held());
    EXPECT_EQ(failed, 0);
    EXPECT_LT(slowest, kHangBoundSeconds);
    EXPECT_EQ(GdiHeadroom(), spareBefore);
    EXPECT_EQ(canvas.Snapshot(), expected);
}

TEST(Soak, TenThousandObjectsCreatedPaintedAndReleased) {
    PluginLibrary library;
    ASSERT_TRUE(library.ok());
    const std::vector<std::uint32_t> expected = FreshPicture(library, PatternRows());
    DibCanvas canvas(kWidth, kHeight);

    constexpr int kSpare = 500, kCycles = 10000;
    HandleBallast ballast(kSpare);
    const int spareBefore = GdiHeadroom();
    int failed = 0;
    const double total = SecondsOf([&] {
        for (int i = 0; i < kCycles; ++i) {
            const PVW_OBJECT object = library.create();
            // Every tenth object paints; the others are released untouched, as a host that
            // closes the dialog at once does.
            if (object == nullptr ||
                (i % 10 == 0 && library.paint(object, PatternRows().head(), canvas.dc()) != 1))
                ++failed;
            library.release(object);
        }
    });
    std::printf("%d create/release cycles in %.1f s with %d GDI handles free\n", kCycles, total,
                spareBefore);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(GdiHeadroom(), spareBefore);
    EXPECT_EQ(FreshPicture(library, PatternRows()), expected);
}

} // namespace
