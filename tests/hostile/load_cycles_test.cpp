// A host that opens and closes the settings dialog all day loads and unloads the plug-in
// thousands of times in one process. Each unload must give back everything its load took:
// TLS indexes (a process has 1,088), memory and kernel handles. In every load the plug-in
// also contains a fault, so that the runtime's per-thread exception state is made anew in
// each loaded copy.
#include "hostile/host_lists.h"
#include "hostile/paint_clock.h"
#include "hostile/process_counters.h"

#include "handles/kernel_handles.h"
#include "pvw_host.h"
#include "pvw_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace hostile;
using Picture = std::vector<std::uint32_t>;

// A turned text with the pattern effect: fonts, a pattern brush and a clip region in every
// paint, at a fraction of the cost of tiled rows.
const PropertyList& TurnedPatternText() {
    static const PropertyList list{
        {PVW_KEY_DOCUMENTSIZE_X, L"2970"},
        {PVW_KEY_DOCUMENTSIZE_Y, L"2100"},
        {PVW_HOST_KEY_TEXT, L"SECRET"},
        {PVW_HOST_KEY_SIZE, L"300"},
        {PVW_HOST_KEY_ANGLE, L"30"},
        {PVW_HOST_KEY_PATTERNEFFECTS, PVW_PATTERNEFFECTS_REVERSEPATTERNS},
        {PVW_KEY_COLOR, PVW_COLOR_MAGENTA}};
    return list;
}

constexpr int kWidth = 64, kHeight = 48;
constexpr long long kMemoryGrowthBound = 1 << 20;

// A list the plug-in can't read: the first node lies in the never-mapped lowest page.
const PropertyNode* UnreadableList() {
    return reinterpret_cast<const PropertyNode*>(16);
}

// Paints the text, then has the plug-in contain a fault. Empty when either went wrong.
Picture PaintAndFault(const PluginLibrary& library, PVW_OBJECT object) {
    DibCanvas canvas(kWidth, kHeight);
    if (library.paint(object, TurnedPatternText().head(), canvas.dc()) != 1)
        return {};
    if (library.paint(object, UnreadableList(), canvas.dc()) != 0)
        return {};
    return canvas.Snapshot();
}

// Pixels that are neither background, paper, frame nor shadow: the text and its pattern.
std::size_t TextPixels(const Picture& picture) {
    return static_cast<std::size_t>(
        std::count_if(picture.begin(), picture.end(), [](std::uint32_t p) {
            return p != 0xFEFEFE && p != 0xFAFAFA && p != 0x010101 && p != 0x7F7F7F;
        }));
}

// What the host does with one loaded copy; false when a picture was missing or differed.
using UseOfALoad = std::function<bool(const PluginLibrary&, PVW_OBJECT)>;

// The DLL as it ships (stripped), which the build puts in shipped/ beside the program.
const std::wstring& ShippedDll() {
    static const std::wstring path = pvwhost::BesideProgram(L"shipped\\pvw.dll");
    return path;
}

// Load, create, use, release, unload. False when the load or the object failed too.
bool LoadAndUse(const UseOfALoad& use) {
    PluginLibrary library(ShippedDll());
    if (!library.ok())
        return false;
    PreviewObject object(library);
    return object && use(library, object.get());
}

// What a process holds of the things a load takes.
struct Holdings {
    int freeTlsIndexes = FreeTlsIndexes();
    std::size_t committedBytes = CommittedPrivateBytes();
    int openHandles = OpenHandles();
};

long long Growth(std::size_t before, std::size_t after) {
    return static_cast<long long>(after) - static_cast<long long>(before);
}

void ExpectNothingLost(const Holdings& before, const Holdings& now, int cycles) {
    EXPECT_EQ(now.freeTlsIndexes, before.freeTlsIndexes) << "after " << cycles << " cycles";
    EXPECT_LT(Growth(before.committedBytes, now.committedBytes), kMemoryGrowthBound)
        << "after " << cycles << " cycles";
    EXPECT_EQ(now.openHandles, before.openHandles) << "after " << cycles << " cycles";
}

// One cycle first: it also sets up what the process keeps whoever loads what (its GDI and
// font state, the stack of an ended thread that the system frees late). Then `cycles` more,
// checked every so often, so that a leak stops the run long before the process has nothing
// left and dies.
void RunLoadCycles(const char* what, int cycles, int checkEvery, const UseOfALoad& use) {
    ASSERT_TRUE(LoadAndUse(use)) << "first load";
    const Holdings before;
    Holdings now = before;
    int failed = 0;
    int done = 0;
    const double seconds = SecondsOf([&] {
        while (done < cycles) {
            failed += LoadAndUse(use) ? 0 : 1;
            if (++done % checkEvery != 0 && done != cycles)
                continue;
            now = Holdings();
            ExpectNothingLost(before, now, done);
            if (testing::Test::HasFailure())
                return;
        }
    });
    std::printf("%s: %d cycles in %.1f s; free TLS indexes %d -> %d; committed private memory "
                "%.2f -> %.2f MB (%+lld bytes); open handles %d -> %d\n",
                what, done, seconds, before.freeTlsIndexes, now.freeTlsIndexes,
                before.committedBytes / 1048576.0, now.committedBytes / 1048576.0,
                Growth(before.committedBytes, now.committedBytes), before.openHandles,
                now.openHandles);
    EXPECT_EQ(failed, 0) << "cycles with a failed load or a picture unlike a load's own";
}

// The picture of a load on its own, which every cycle must paint again.
Picture ExpectedPicture() {
    Picture expected;
    const bool loaded = LoadAndUse([&expected](const PluginLibrary& library, PVW_OBJECT object) {
        expected = PaintAndFault(library, object);
        return true;
    });
    EXPECT_TRUE(loaded);
    EXPECT_GT(TextPixels(expected), 100u) << "the text is missing from the picture";
    return expected;
}

TEST(LoadCycles, TenThousandLoadsPaintAlikeAndGiveBackWhatTheyTook) {
    const Picture expected = ExpectedPicture();
    ASSERT_FALSE(testing::Test::HasFailure());
    const UseOfALoad paint = [&expected](const PluginLibrary& library, PVW_OBJECT object) {
        return PaintAndFault(library, object) == expected;
    };
    RunLoadCycles("load, create, paint, fault, release, unload", 10000, 500, paint);
}

// A host thread that lives across many loads and runs what it is given, one job at a time.
class HostThread {
public:
    HostThread() : thread_([this] { Serve(); }) {}
    ~HostThread() {
        Run(nullptr);
        thread_.join();
    }
    HostThread(const HostThread&) = delete;
    HostThread& operator=(const HostThread&) = delete;

    // Runs the job on this thread and waits for it; a null job ends the thread.
    void Run(std::function<void()> job) {
        std::unique_lock<std::mutex> lock(mutex_);
        job_ = std::move(job);
        pending_ = true;
        changed_.notify_all();
        changed_.wait(lock, [this] { return !pending_; });
    }

private:
    void Serve() {
        for (;;) {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return pending_; });
            const bool stop = !job_;
            if (!stop)
                job_();
            pending_ = false;
            changed_.notify_all();
            if (stop)
                return;
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> job_;
    bool pending_ = false;
    std::thread thread_;
};

DWORD WINAPI RunJob(void* job) {
    (*static_cast<const std::function<void()>*>(job))();
    return 0;
}

// Runs the job on a new thread made as a host without a C++ runtime would, and waits for its
// end. (A thread of the standard library leaves one handle of its own behind for a while.)
void RunOnFreshThread(std::function<void()> job) {
    const pvw::unique_kernel_handle thread(CreateThread(nullptr, 0, &RunJob, &job, 0, nullptr));
    ASSERT_TRUE(thread);
    WaitForSingleObject(thread.get(), INFINITE);
}

// The plug-in keeps per-thread state for every thread that calls it, not only the loader.
// One thread here outlives every load and ends after the last unload; another is new in
// each load and ends while the plug-in is still loaded.
TEST(LoadCycles, ThreadsOtherThanTheLoaderPaintInEveryLoad) {
    const Picture expected = ExpectedPicture();
    ASSERT_FALSE(testing::Test::HasFailure());
    HostThread lasting;
    const UseOfALoad paint = [&](const PluginLibrary& library, PVW_OBJECT object) {
        Picture onLasting, onFresh;
        lasting.Run([&] { onLasting = PaintAndFault(library, object); });
        RunOnFreshThread([&] { onFresh = PaintAndFault(library, object); });
        return onLasting == expected && onFresh == expected;
    };
    RunLoadCycles("load; paint and fault on a lasting and on a fresh thread; unload", 1000, 250,
                  paint);
}

} // namespace
