// Thousands of seeded hostile host lists through the real plug-in. A failing case prints its
// seed and its nodes. To replay one case:
//   PVW_HOSTILE_SEED=<seed> wine pvw_hostile_random_tests.exe --gtest_filter=RandomSettings.*
// (with LC_ALL=de_DE.UTF-8 for the seeds from 1000001, which the comma-locale run paints).
// PVW_HOSTILE_FIRST_SEED and PVW_HOSTILE_CASES choose another run.
#include "hostile/gdi_headroom.h"
#include "hostile/hang_watch.h"
#include "hostile/host_lists.h"
#include "hostile/hostile_settings.h"
#include "hostile/paint_clock.h"
#include "pvw_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using namespace hostile;

std::uint32_t EnvNumber(const char* name, std::uint32_t fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0'
               ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10))
               : fallback;
}

struct Timed {
    double seconds;
    std::uint32_t seed;
};

struct RunSummary {
    std::uint32_t cases = 0;
    // Cases with a heavy input: a long run of nodes, a long text, a huge font.
    std::uint32_t heavy[4] = {};
    std::vector<Timed> slowest; // the few slowest, slowest first
};

double HangBound(const HostileCase& c) {
    switch (c.heavy) {
    case HostileCase::Heavy::LongText:
        return kLongTextBoundSeconds;
    default:
        return kHangBoundSeconds;
    }
}

// Paints every case of the run with one object, so that each case meets the state the
// earlier ones left behind.
RunSummary PaintCases(const PluginLibrary& library, PVW_OBJECT object, const CaseOptions& options) {
    RunSummary summary;
    const char* replay = std::getenv("PVW_HOSTILE_SEED");
    const std::uint32_t first = replay != nullptr ? EnvNumber("PVW_HOSTILE_SEED", 0)
                                                  : EnvNumber("PVW_HOSTILE_FIRST_SEED", 1);
    const std::uint32_t count = replay != nullptr ? 1 : EnvNumber("PVW_HOSTILE_CASES", 5000);
    int failures = 0;
    HangWatch watch(kHungSeconds);
    for (std::uint32_t seed = first; seed != first + count && failures < 10; ++seed) {
        const HostileCase c = MakeHostileCase(seed, options);
        PropertyList list;
        BuildList(c, list);
        const auto target = MakeTarget(c.target);
        int result = -1;
        watch.Start(Describe(c));
        const double seconds =
            BusySecondsOf([&] { result = library.paint(object, list.head(), target->dc()); });
        watch.Stop();
        ++summary.cases;
        ++summary.heavy[static_cast<int>(c.heavy)];
        summary.slowest.push_back(Timed{seconds, seed});
        std::sort(summary.slowest.begin(), summary.slowest.end(),
                  [](const Timed& a, const Timed& b) { return a.seconds > b.seconds; });
        if (summary.slowest.size() > 5)
            summary.slowest.pop_back();
        const double bound = HangBound(c);
        const bool right = result == ExpectedPaintResult(c) && seconds < bound;
        EXPECT_EQ(result, ExpectedPaintResult(c)) << Describe(c);
        EXPECT_LT(seconds, bound) << Describe(c);
        failures += right ? 0 : 1;
    }
    return summary;
}

void Report(const RunSummary& summary, const CaseOptions& options) {
    std::printf("%u hostile cases painted (%u with a long run of nodes, %u with a long text, %u "
                "with a huge font); the slowest took (processor time)",
                summary.cases, summary.heavy[1], summary.heavy[2], summary.heavy[3]);
    for (const Timed& t : summary.slowest)
        std::printf(" %.3f s (seed %u)", t.seconds, t.seed);
    if (!summary.slowest.empty())
        std::printf("\nthe slowest: %s",
                    Describe(MakeHostileCase(summary.slowest.front().seed, options)).c_str());
}

const PropertyList& KnownPreview() {
    static const PropertyList list{
        {PVW_KEY_DOCUMENTSIZE_X, L"2100"},         {PVW_KEY_DOCUMENTSIZE_Y, L"2970"},
        {PVW_HOST_KEY_TEXT, L"CONFIDENTIAL"},      {PVW_HOST_KEY_SIZE, L"18"},
        {PVW_HOST_KEY_REPEAT, PVW_REPEAT_ROTATED}, {PVW_HOST_KEY_ANGLE, L"30"},
        {PVW_KEY_COLOR, PVW_COLOR_MAGENTA},        {PVW_KEY_REVERSEPATTERNS, PVW_ON},
        {PVW_KEY_FONTSTYLE, PVW_FONTSTYLE_BOLD}};
    return list;
}

void ExpectKnownPreviewAsFresh(const PluginLibrary& library, PVW_OBJECT used) {
    DibCanvas afterwards(160, 120), fresh(160, 120);
    ASSERT_EQ(library.paint(used, KnownPreview().head(), afterwards.dc()), 1);
    PreviewObject another(library);
    ASSERT_EQ(library.paint(another.get(), KnownPreview().head(), fresh.dc()), 1);
    EXPECT_EQ(afterwards.Snapshot(), fresh.Snapshot());
}

void RunHostileCases(const CaseOptions& options) {
    PluginLibrary library;
    ASSERT_TRUE(library.ok());
    PreviewObject object(library);
    ASSERT_TRUE(object);
    DibCanvas warmUp(16, 12);
    library.paint(object.get(), KnownPreview().head(), warmUp.dc());
    const int headroomBefore = GdiHeadroom();

    const RunSummary summary = PaintCases(library, object.get(), options);
    Report(summary, options);

    // A leak of one handle per paint would show as thousands; a few may go to system caches.
    EXPECT_GE(GdiHeadroom(), headroomBefore - 16);
    ExpectKnownPreviewAsFresh(library, object.get());
}

TEST(RandomSettings, EveryPaintReturnsWhatTheListAllowsAndEndsInTime) {
    CaseOptions options;
    options.limitTiledTexts = true;
    RunHostileCases(options);
}

// The same with 5,000-unit texts in the tiled layouts too.
TEST(RandomSettings, EveryPaintEndsInTimeWithTheWholeRangeOfInputs) {
    RunHostileCases(CaseOptions{});
}

} // namespace
