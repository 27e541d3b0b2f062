// A host that has used up its memory mappings (under Wine, Linux's vm.max_map_count, with
// address space still free) paints. The system's drawing code would fail inside and could
// leave its locks held, so the paint is refused: 0, nothing drawn, and the host's own GDI
// goes on as before. Once the mappings are back the same object paints as a fresh one.
#include "hostile/hang_watch.h"
#include "hostile/mapping_ballast.h"
#include "hostile/paint_clock.h"

#include "pvw_host.h"
#include "pvw_settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using hostile::HangWatch;
using hostile::MappingBallast;
using pvwhost::DibCanvas;
using pvwhost::PluginLibrary;
using pvwhost::PreviewObject;
using pvwhost::PropertyList;

constexpr int kWidth = 400, kHeight = 560;
constexpr COLORREF kUntouched = RGB(9, 8, 7);

const PropertyList& RotatedRows() {
    static const PropertyList list{{PVW_KEY_DOCUMENTSIZE_X, L"2100"},
                                   {PVW_KEY_DOCUMENTSIZE_Y, L"2970"},
                                   {PVW_HOST_KEY_TEXT, L"SECRET"},
                                   {PVW_HOST_KEY_SIZE, L"24"},
                                   {PVW_HOST_KEY_REPEAT, PVW_REPEAT_ROTATED},
                                   {PVW_HOST_KEY_ANGLE, L"30"}};
    return list;
}

struct Outcome {
    bool exhausted = false;
    int painted = -1;
    bool hostDrew = false;
};

// Only the paint and the host's next GDI call run without mappings: the test's own
// bookkeeping allocates, and waits until they are back.
Outcome PaintWithoutMappings(const PluginLibrary& library, PVW_OBJECT object, HDC target, HDC host,
                             std::size_t spare) {
    Outcome outcome;
    const MappingBallast ballast(spare);
    outcome.exhausted = ballast.exhausted();
    outcome.painted = library.paint(object, RotatedRows().head(), target);
    outcome.hostDrew = PatBlt(host, 0, 0, 16, 16, BLACKNESS) != FALSE && GdiFlush() != FALSE;
    return outcome;
}

TEST(MappingExhaustion, APaintWithoutMappingsIsRefusedAndTheHostGoesOn) {
    const PluginLibrary library;
    ASSERT_TRUE(library.ok());
    std::vector<std::uint32_t> expected;
    {
        const PreviewObject object(library);
        DibCanvas canvas(kWidth, kHeight);
        ASSERT_EQ(library.paint(object.get(), RotatedRows().head(), canvas.dc()), 1);
        expected = canvas.Snapshot();
    }
    DibCanvas untouched(kWidth, kHeight);
    untouched.Fill(kUntouched);
    HangWatch watch(hostile::kHungSeconds);
    // None left, and a few: fewer than the system's drawing may take.
    for (std::size_t spare : {0u, 1u, 3u}) {
        for (int round = 0; round < 4; ++round) {
            const std::string what =
                std::to_string(spare) + " mappings given back, round " + std::to_string(round);
            SCOPED_TRACE(what);
            watch.Start(what);
            const PreviewObject object(library);
            DibCanvas canvas(kWidth, kHeight);
            DibCanvas host(16, 16);
            canvas.Fill(kUntouched);
            const Outcome outcome =
                PaintWithoutMappings(library, object.get(), canvas.dc(), host.dc(), spare);
            EXPECT_TRUE(outcome.exhausted);
            EXPECT_EQ(outcome.painted, 0);
            EXPECT_TRUE(outcome.hostDrew);
            EXPECT_EQ(canvas.Snapshot(), untouched.Snapshot());
            EXPECT_EQ(library.paint(object.get(), RotatedRows().head(), canvas.dc()), 1);
            EXPECT_EQ(canvas.Snapshot(), expected);
            watch.Stop();
        }
    }
}

} // namespace
