// Each step of the renderer in turn faults or throws inside a paint through the boundary
// function the export calls. The paint must fail cleanly and the renderer must paint the
// next picture exactly as a fresh one does.
#include "hostile/faulting_renderer.h"
#include "hostile/gdi_headroom.h"
#include "hostile/process_counters.h"

#include "plugin/containment/fault_guard.h"
#include "plugin/entry_points.h"
#include "pvw_host.h"
#include "pvw_settings.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace hostile;
using pvwhost::DibCanvas;
using pvwhost::PropertyList;

using Settings = std::vector<std::pair<std::wstring, std::wstring>>;

// Paints that together reach every step; the renderer is the object, so the settings use
// its own keys.
struct Layout {
    const char* name;
    Settings settings;
    bool outlined;
};

const Settings kPage = {{PVW_KEY_DOCUMENTSIZE_X, L"2970"},
                        {PVW_KEY_DOCUMENTSIZE_Y, L"2100"},
                        {PVW_KEY_TEXT, L"Secret"},
                        {PVW_KEY_SIZE, L"160"}};

Settings With(const Settings& more) {
    Settings all = kPage;
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

const std::vector<Layout>& Layouts() {
    static const std::vector<Layout> layouts = {
        {"single with pattern", With({{PVW_KEY_ANGLE, L"20"}, {PVW_KEY_REVERSEPATTERNS, PVW_ON}}),
         false},
        {"rows",
         With({{PVW_KEY_REPEAT, PVW_REPEAT_ROWS},
               {PVW_KEY_ANGLE, L"30"},
               {PVW_KEY_LINESPACE, L"20"}}),
         false},
        {"rotated rows with pattern",
         With({{PVW_KEY_REPEAT, PVW_REPEAT_ROTATED},
               {PVW_KEY_ANGLE, L"-30"},
               {PVW_KEY_OUTLINE, PVW_ON},
               {PVW_KEY_COLOR, PVW_COLOR_CYAN}}),
         false},
        {"single outlined",
         With({{PVW_KEY_ANGLE, L"20"}, {PVW_KEY_POSITION, PVW_POSITION_TOPLEFT}}), true},
        {"rows outlined", With({{PVW_KEY_REPEAT, PVW_REPEAT_ROWS}, {PVW_KEY_ANGLE, L"60"}}), true},
    };
    return layouts;
}

constexpr int kWidth = 64, kHeight = 48;

class PaintList {
public:
    explicit PaintList(const Settings& settings) {
        for (const auto& [key, value] : settings)
            list_.Add(key, value);
    }
    const PropertyNode* head() const { return list_.head(); }

private:
    PropertyList list_;
};

std::vector<std::uint32_t> Paint(pvw::PreviewImage& image, const Layout& layout,
                                 DibCanvas& canvas) {
    canvas.Fill(RGB(9, 8, 7));
    const PaintList list(layout.settings);
    EXPECT_EQ(pvw::PaintImage(&image, list.head(), canvas.dc()), 1) << layout.name;
    return canvas.Snapshot();
}

std::vector<std::uint32_t> Reference(const Layout& layout) {
    FaultingRenderer fresh;
    fresh.outlined = layout.outlined;
    DibCanvas canvas(kWidth, kHeight);
    return Paint(fresh, layout, canvas);
}

std::vector<int> CallsToTry(int calls) {
    std::set<int> chosen;
    for (int call : {1, 2, calls / 2, calls - 1, calls})
        if (call >= 1 && call <= calls)
            chosen.insert(call);
    return {chosen.begin(), chosen.end()};
}

std::string Describe(const Layout& layout, const Injection& injection) {
    std::ostringstream out;
    out << FaultKindName(injection.kind) << " " << MomentName(injection.moment) << " call "
        << injection.call << " of " << StepName(injection.step) << " in the " << layout.name
        << " paint";
    return out.str();
}

struct Planned {
    const Layout* layout;
    Injection injection;
};

// Every step each layout reaches, with every kind of failure at both ends of the step and
// at several of its calls.
std::vector<Planned> PlanInjections() {
    std::vector<Planned> planned;
    for (const Layout& layout : Layouts()) {
        FaultingRenderer probe;
        probe.outlined = layout.outlined;
        DibCanvas canvas(kWidth, kHeight);
        Paint(probe, layout, canvas);
        for (int s = 0; s < kStepCount; ++s) {
            const Step step = static_cast<Step>(s);
            for (int call : CallsToTry(probe.calls(step))) {
                for (FaultKind kind : {FaultKind::NullWrite, FaultKind::DivideByZero,
                                       FaultKind::BadAlloc, FaultKind::RuntimeError})
                    for (Moment moment : {Moment::OnEntry, Moment::OnExit, Moment::Within})
                        if (moment != Moment::Within || step == Step::GetBitmapSize)
                            planned.push_back(
                                Planned{&layout, Injection{step, kind, moment, call}});
            }
        }
    }
    return planned;
}

std::size_t IndexOf(const Layout& layout) {
    return static_cast<std::size_t>(&layout - Layouts().data());
}

TEST(FaultInjection, TheSubclassPaintsAsTheRealRendererWhenNothingFails) {
    for (const Layout& layout : Layouts()) {
        if (layout.outlined)
            continue;
        pvw::PreviewRenderer real;
        DibCanvas canvas(kWidth, kHeight);
        EXPECT_EQ(Paint(real, layout, canvas), Reference(layout)) << layout.name;
    }
}

TEST(FaultInjection, EveryStepFailingInTurnFailsThePaintAndTheNextPaintsAreRight) {
    const std::vector<Planned> planned = PlanInjections();
    std::vector<std::vector<std::uint32_t>> references;
    for (const Layout& layout : Layouts())
        references.push_back(Reference(layout));
    const Layout& plain = Layouts().front();
    std::set<Step> reached;
    // One renderer for the whole sweep: whatever a failure leaves behind meets the next.
    FaultingRenderer renderer;
    DibCanvas canvas(kWidth, kHeight);
    for (const Planned& p : planned) {
        const Layout& layout = *p.layout;
        renderer.outlined = layout.outlined;
        renderer.Arm(p.injection);
        const PaintList list(layout.settings);
        canvas.Fill(RGB(9, 8, 7));
        const int result = pvw::PaintImage(&renderer, list.head(), canvas.dc());
        renderer.Disarm();
        EXPECT_TRUE(renderer.fired()) << Describe(layout, p.injection);
        reached.insert(p.injection.step);
        // GetBitmapSize swallows every failure of its own work; any other failure ends the
        // paint with 0.
        const int expected = p.injection.moment == Moment::Within ? 1 : 0;
        EXPECT_EQ(result, expected) << Describe(layout, p.injection);
        // The same paint again, then another layout: a failure inside an outlined step must
        // not leave its path open for the paints that follow.
        for (const Layout* next : {&layout, &plain}) {
            renderer.outlined = next->outlined;
            EXPECT_EQ(Paint(renderer, *next, canvas), references[IndexOf(*next)])
                << "the " << next->name << " paint after " << Describe(layout, p.injection);
        }
    }
    std::printf("%zu failing paints, each followed by two good ones\n", planned.size());
    // All but the destructor and Initialize, which no paint reaches (see below).
    EXPECT_EQ(reached.size(), static_cast<std::size_t>(kStepCount - 2));
}

// Where a fault leaves frames without their destructors (ARM64 skips the faulting
// function's own), an owner there would show as memory or GDI objects lost here.
TEST(FaultInjection, AThousandFailingPaintsInARowLeaveNothingBehind) {
    std::vector<Planned> planned;
    for (const Planned& p : PlanInjections())
        if (p.injection.moment != Moment::Within)
            planned.push_back(p);
    FaultingRenderer renderer;
    DibCanvas canvas(kWidth, kHeight);
    auto failingPaints = [&](int count) {
        int wrongResults = 0;
        for (int i = 0; i < count; ++i) {
            const Planned& p = planned[(static_cast<std::size_t>(i) * 7) % planned.size()];
            renderer.outlined = p.layout->outlined;
            renderer.Arm(p.injection);
            const PaintList list(p.layout->settings);
            wrongResults += pvw::PaintImage(&renderer, list.head(), canvas.dc()) == 0 ? 0 : 1;
        }
        renderer.Disarm();
        return wrongResults;
    };
    for (const Layout& layout : Layouts()) {
        renderer.outlined = layout.outlined;
        Paint(renderer, layout, canvas);
    }
    // The first failures make what the runtime keeps once (exception buffers, caches).
    EXPECT_EQ(failingPaints(100), 0);
    const int headroomBefore = GdiHeadroom();
    const std::size_t bytesBefore = HeapBytesInUse();

    EXPECT_EQ(failingPaints(1000), 0);
    // The renderer still holds its memory DC and one bitmap, as before the run.
    EXPECT_EQ(GdiHeadroom(), headroomBefore);
    // Any block lost per failure would be 8 KB or more.
    const auto grown =
        static_cast<long long>(HeapBytesInUse()) - static_cast<long long>(bytesBefore);
    std::printf("heap in use after 1000 failing paints: %+lld bytes\n", grown);
    EXPECT_LT(grown, 4 * 1024);
    for (const Layout& layout : Layouts()) {
        renderer.outlined = layout.outlined;
        EXPECT_EQ(Paint(renderer, layout, canvas), Reference(layout)) << layout.name;
    }
}

// The destructor runs only at release and Initialize only at creation, where the factory
// makes the plain renderer; both are tried under the same containment the exports use.
TEST(FaultInjection, AFailingDestructorOrInitializeIsContained) {
    const Layout& layout = Layouts().front();
    const std::vector<std::uint32_t> expected = Reference(layout);
    for (FaultKind kind : {FaultKind::NullWrite, FaultKind::DivideByZero, FaultKind::BadAlloc,
                           FaultKind::RuntimeError}) {
        // Never freed: its destruction does not finish.
        auto* dying = new FaultingRenderer();
        DibCanvas canvas(kWidth, kHeight);
        Paint(*dying, layout, canvas);
        dying->Arm(Injection{Step::Destructor, kind, Moment::OnEntry, 1});
        pvw::ReleaseObject(dying);

        FaultingRenderer starting;
        starting.Arm(Injection{Step::Initialize, kind, Moment::OnEntry, 1});
        auto initialize = [&starting] { starting.Initialize(); };
        EXPECT_FALSE(pvw::RunContained(initialize)) << FaultKindName(kind);
        EXPECT_TRUE(starting.fired());
        starting.Disarm();
        EXPECT_EQ(Paint(starting, layout, canvas), expected) << FaultKindName(kind);

        pvw::PreviewImage* object = pvw::CreateObject();
        ASSERT_NE(object, nullptr);
        const PaintList list(layout.settings);
        // The front object translates host keys; these renderer keys pass unchanged.
        EXPECT_EQ(pvw::PaintImage(object, list.head(), canvas.dc()), 1);
        EXPECT_EQ(canvas.Snapshot(), expected) << FaultKindName(kind);
        pvw::ReleaseObject(object);
    }
}

} // namespace

namespace {

__attribute__((noinline)) void ThrowAfterLocaleCall() {
    // The exact size: this Wine's GetLocaleInfoW then leaves a pointer in x18 on ARM64.
    const LCID locale = GetUserDefaultLCID();
    const int length = GetLocaleInfoW(locale, LOCALE_SDECIMAL, nullptr, 0);
    std::vector<wchar_t> separator(static_cast<std::size_t>(length > 0 ? length : 1));
    GetLocaleInfoW(locale, LOCALE_SDECIMAL, separator.data(), length);
    throw std::runtime_error("after the locale call");
}

// The C++ runtime keeps each thread's exceptions where no system call can lose them: a throw
// after a call that left the platform register changed is caught and freed.
TEST(FaultInjection, ThrowsAfterSystemCallsAreCaughtAndFreed) {
    auto contained = [] { ThrowAfterLocaleCall(); };
    auto caughtHere = [] {
        try {
            ThrowAfterLocaleCall();
        } catch (const std::runtime_error&) {
        }
    };
    EXPECT_FALSE(pvw::RunContained(contained));
    caughtHere();
    const std::size_t bytesBefore = HeapBytesInUse();
    for (int i = 0; i < 1000; ++i) {
        EXPECT_FALSE(pvw::RunContained(contained));
        caughtHere();
    }
    EXPECT_LT(static_cast<long long>(HeapBytesInUse()) - static_cast<long long>(bytesBefore),
              4 * 1024);
}

} // namespace
