// What a host finds after a call that failed inside the plug-in: its next GDI call works, its
// floating-point modes and its DC are as they were, the same object paints right again.
// Faults are put in the middle of a real paint by pointing one of the plug-in's GDI imports
// at a host function, as a host's hook would.
#include "hostile/gdi_headroom.h"

#include "handles/kernel_handles.h"
#include "import_redirect.h"
#include "pvw_host.h"
#include "pvw_settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using pvwhost::DibCanvas;
using pvwhost::ImportRedirect;
using pvwhost::PluginLibrary;
using pvwhost::PreviewObject;
using pvwhost::PropertyList;

constexpr int kWidth = 120, kHeight = 160;
constexpr bool kIs32Bit = sizeof(void*) == 4;

const PropertyList& TurnedSingle() {
    static const PropertyList list{
        {PVW_KEY_DOCUMENTSIZE_X, L"2100"},    {PVW_KEY_DOCUMENTSIZE_Y, L"2970"},
        {PVW_HOST_KEY_TEXT, L"CONFIDENTIAL"}, {PVW_HOST_KEY_SIZE, L"40"},
        {PVW_HOST_KEY_ANGLE, L"90"},          {PVW_KEY_COLOR, L"blue"}};
    return list;
}

const PropertyList& RotatedRows() {
    static const PropertyList list{
        {PVW_KEY_DOCUMENTSIZE_X, L"2100"},
        {PVW_KEY_DOCUMENTSIZE_Y, L"2970"},
        {PVW_HOST_KEY_TEXT, L"SECRET"},
        {PVW_HOST_KEY_SIZE, L"24"},
        {PVW_HOST_KEY_REPEAT, PVW_REPEAT_ROTATED},
        {PVW_HOST_KEY_ANGLE, L"30"},
        {PVW_HOST_KEY_PATTERNEFFECTS, PVW_PATTERNEFFECTS_REVERSEPATTERNS},
        {PVW_KEY_COLOR, PVW_COLOR_MAGENTA}};
    return list;
}

std::vector<std::uint32_t> PaintFresh(const PluginLibrary& library, const PropertyList& list) {
    PreviewObject object(library);
    DibCanvas canvas(kWidth, kHeight);
    EXPECT_EQ(library.paint(object.get(), list.head(), canvas.dc()), 1);
    return canvas.Snapshot();
}

#if defined(__aarch64__)
// The FPCR (rounding, flush to zero, default NaN) and the FPSR's sticky flags.
struct FloatingPointModes {
    std::uint64_t fpcr;
    std::uint64_t fpsr;
    bool operator==(const FloatingPointModes& o) const { return fpcr == o.fpcr && fpsr == o.fpsr; }
};
using HostModes = FloatingPointModes;

FloatingPointModes ReadModes() {
    FloatingPointModes modes{};
    asm volatile("mrs %0, fpcr" : "=r"(modes.fpcr));
    asm volatile("mrs %0, fpsr" : "=r"(modes.fpsr));
    return modes;
}

void SetModes(const HostModes& modes) {
    asm volatile("msr fpcr, %0" : : "r"(modes.fpcr));
    asm volatile("msr fpsr, %0" : : "r"(modes.fpsr));
}

std::string Describe(const FloatingPointModes& modes) {
    char text[64];
    std::snprintf(text, sizeof text, "fpcr %llx fpsr %llx",
                  static_cast<unsigned long long>(modes.fpcr),
                  static_cast<unsigned long long>(modes.fpsr));
    return text;
}

constexpr std::uint64_t kRoundUp = 1u << 22, kRoundDown = 2u << 22, kRoundTowardZero = 3u << 22;
constexpr std::uint64_t kFlushToZero = 1u << 24, kDefaultNaN = 1u << 25;
constexpr std::uint64_t kStickyFlags =
    0x9F; // invalid, divide, overflow, underflow, inexact, denormal

constexpr HostModes kDefaultModes{0, 0};
constexpr HostModes kOddHostModes{kRoundTowardZero | kFlushToZero, kStickyFlags};
struct NamedModes {
    HostModes modes;
    const char* name;
};
const NamedModes kHostModes[] = {
    {{0, 0}, "defaults"},
    {{kRoundUp, 0}, "round up"},
    {{kRoundDown, 0}, "round down"},
    {{kRoundTowardZero, 0}, "toward zero"},
    {{kFlushToZero, 0}, "flush to zero"},
    {{kRoundTowardZero | kFlushToZero | kDefaultNaN, kStickyFlags},
     "toward zero, flush to zero, default NaN, every sticky flag raised"},
};
#else
struct FloatingPointModes {
    unsigned short x87Control;
    unsigned short x87Status;
    unsigned int mxcsr;
    bool operator==(const FloatingPointModes& o) const {
        return x87Control == o.x87Control && x87Status == o.x87Status && mxcsr == o.mxcsr;
    }
};

// What a host sets: the status word always starts clear.
struct HostModes {
    unsigned short x87Control;
    unsigned int mxcsr;
};

FloatingPointModes ReadModes() {
    FloatingPointModes modes{};
    asm volatile("fnstcw %0" : "=m"(modes.x87Control));
    asm volatile("fnstsw %0" : "=m"(modes.x87Status));
    asm volatile("stmxcsr %0" : "=m"(modes.mxcsr));
    return modes;
}

void SetModes(const HostModes& modes) {
    asm volatile("fnclex");
    asm volatile("fldcw %0" : : "m"(modes.x87Control));
    asm volatile("ldmxcsr %0" : : "m"(modes.mxcsr));
}

std::string Describe(const FloatingPointModes& modes) {
    char text[64];
    std::snprintf(text, sizeof text, "control %x status %x mxcsr %x", modes.x87Control,
                  modes.x87Status, modes.mxcsr);
    return text;
}

constexpr HostModes kDefaultModes{0x037F, 0x1F80};
constexpr HostModes kOddHostModes{0x0360 | 0x0C00,
                                  0x1F80 | 0x6000}; // chop, unmasked; MXCSR toward zero
struct NamedModes {
    HostModes modes;
    const char* name;
};
const NamedModes kHostModes[] = {
    {{0x037F, 0x1F80}, "defaults"},
    {{0x027F, 0x1F80}, "double precision"},
    {{0x007F, 0x1F80}, "single precision"},
    {{0x077F, 0x1F80}, "x87 round down"},
    {{0x0B7F, 0x1F80}, "x87 round up"},
    {{0x0F7F, 0x1F80}, "x87 chop"},
    {{0x0C40, 0x1F80}, "x87 chop, single precision, all unmasked"},
    {{0x037F, 0x3F80}, "SSE round down"},
    {{0x037F, 0x5F80}, "SSE round up"},
    {{0x037F, 0x7F80}, "SSE toward zero"},
    {{0x037F, 0x0000 | 0x8040}, "SSE all unmasked, flush to zero, denormals are zero"},
};
#endif

// Gives the test's own modes back whatever a case did.
struct ModesRestorer {
    ~ModesRestorer() { SetModes(kDefaultModes); }
};

// The objects selected into a host DC: the plug-in must leave them as it found them.
struct Selections {
    explicit Selections(HDC dc)
        : bitmap(GetCurrentObject(dc, OBJ_BITMAP)), font(GetCurrentObject(dc, OBJ_FONT)),
          brush(GetCurrentObject(dc, OBJ_BRUSH)), pen(GetCurrentObject(dc, OBJ_PEN)) {}
    bool operator==(const Selections& o) const {
        return bitmap == o.bitmap && font == o.font && brush == o.brush && pen == o.pen;
    }
    HGDIOBJ bitmap, font, brush, pen;
};

// The host drawing on its own after the plug-in's failure: a hang or a dead GDI shows here.
bool HostCanStillDraw() {
    DibCanvas canvas(16, 16);
    if (!canvas.ok())
        return false;
    const wchar_t text[] = L"host";
    const bool wrote = TextOutW(canvas.dc(), 0, 0, text, 4) != FALSE;
    bool drawn = false;
    {
        const pvw::unique_hbrush brush(CreateSolidBrush(RGB(1, 2, 3)));
        const pvw::select_scope withBrush(canvas.dc(), brush.get());
        drawn = PatBlt(canvas.dc(), 0, 0, 16, 16, PATCOPY) != FALSE;
    }
    GdiFlush();
    return wrote && drawn && canvas.Pixel(15, 15) == RGB(1, 2, 3);
}

// What the hook does in the middle of the plug-in's text drawing.
enum class HostFault { Breakpoint, Misalignment, ApplicationCode, ForeignCppThrow, NullWrite };

HostFault g_fault = HostFault::Breakpoint;
volatile int* volatile g_nowhere = nullptr;

BOOL WINAPI FaultingExtTextOut(HDC, int, int, UINT, const RECT*, LPCWSTR, UINT, const INT*) {
    switch (g_fault) {
    case HostFault::Breakpoint:
        __debugbreak();
        break;
    case HostFault::Misalignment:
        RaiseException(EXCEPTION_DATATYPE_MISALIGNMENT, 0, 0, nullptr);
        break;
    case HostFault::ApplicationCode:
        RaiseException(0x40001234, 0, 0, nullptr);
        break;
    case HostFault::ForeignCppThrow: {
        // What another compiler's C++ throw looks like from here.
        ULONG_PTR arguments[3] = {0x19930520, 0, 0};
        RaiseException(0xE06D7363, EXCEPTION_NONCONTINUABLE, 3, arguments);
        break;
    }
    case HostFault::NullWrite:
        *g_nowhere = 1;
        break;
    }
    return TRUE;
}

const char* Name(HostFault fault) {
    switch (fault) {
    case HostFault::Breakpoint:
        return "breakpoint";
    case HostFault::Misalignment:
        return "datatype misalignment";
    case HostFault::ApplicationCode:
        return "application code 0x40001234";
    case HostFault::ForeignCppThrow:
        return "foreign C++ throw";
    case HostFault::NullWrite:
        return "null write";
    }
    return "?";
}

class HostState : public testing::Test {
protected:
    PluginLibrary library;
    ModesRestorer restorer;
};

TEST_F(HostState, EverySeverityRaisedInsideAPaintFailsThatPaintOnly) {
    ASSERT_TRUE(library.ok());
    ASSERT_TRUE(HostCanStillDraw());
    for (const PropertyList* list : {&TurnedSingle(), &RotatedRows()}) {
        const auto expected = PaintFresh(library, *list);
        for (HostFault fault :
             {HostFault::Breakpoint, HostFault::Misalignment, HostFault::ApplicationCode,
              HostFault::ForeignCppThrow, HostFault::NullWrite}) {
            SCOPED_TRACE(Name(fault));
            g_fault = fault;
            PreviewObject object(library);
            DibCanvas canvas(kWidth, kHeight);
            canvas.Fill(RGB(9, 8, 7));
            const Selections before(canvas.dc());
            SetModes(kOddHostModes);
            const FloatingPointModes hostModes = ReadModes();
            {
                ImportRedirect hook(library.module(), "gdi32.dll", "ExtTextOutW",
                                    reinterpret_cast<void*>(&FaultingExtTextOut));
                ASSERT_TRUE(hook.ok());
                EXPECT_EQ(library.paint(object.get(), list->head(), canvas.dc()), 0);
            }
            EXPECT_TRUE(ReadModes() == hostModes) << Describe(ReadModes());
            SetModes(kDefaultModes);
            EXPECT_TRUE(Selections(canvas.dc()) == before);
            EXPECT_EQ(canvas.Pixel(0, 0), RGB(9, 8, 7)); // nothing half-painted reaches the host
            EXPECT_TRUE(HostCanStillDraw());
            // The same object paints the right picture next time.
            EXPECT_EQ(library.paint(object.get(), list->head(), canvas.dc()), 1);
            EXPECT_TRUE(canvas.Snapshot() == expected);
        }
    }
}

TEST_F(HostState, FailedPaintsLeaveNoGdiObjectsBehind) {
    if (kIs32Bit)
        GTEST_SKIP() << "on x86 a fault in a host's hook abandons the plug-in's frames inside it";
    PreviewObject object(library);
    DibCanvas canvas(kWidth, kHeight);
    g_fault = HostFault::NullWrite;
    ASSERT_EQ(library.paint(object.get(), RotatedRows().head(), canvas.dc()), 1);
    const int headroom = hostile::GdiHeadroom();
    {
        ImportRedirect hook(library.module(), "gdi32.dll", "ExtTextOutW",
                            reinterpret_cast<void*>(&FaultingExtTextOut));
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(library.paint(object.get(), RotatedRows().head(), canvas.dc()), 0);
    }
    ASSERT_EQ(library.paint(object.get(), RotatedRows().head(), canvas.dc()), 1);
    EXPECT_EQ(hostile::GdiHeadroom(), headroom);
}

TEST_F(HostState, ThePictureDoesNotDependOnTheHostsFloatingPointModes) {
    for (const PropertyList* list : {&TurnedSingle(), &RotatedRows()}) {
        const auto expected = PaintFresh(library, *list);
        for (const NamedModes& m : kHostModes) {
            SCOPED_TRACE(m.name);
            PreviewObject object(library);
            DibCanvas canvas(kWidth, kHeight);
            SetModes(m.modes);
            const FloatingPointModes before = ReadModes();
            const int painted = library.paint(object.get(), list->head(), canvas.dc());
            const FloatingPointModes after = ReadModes();
            SetModes(kDefaultModes);
            EXPECT_EQ(painted, 1);
            EXPECT_TRUE(after == before) << Describe(after) << " instead of " << Describe(before);
            EXPECT_TRUE(canvas.Snapshot() == expected);
        }
    }
}

// Runs body on a thread of its own whose stack has only about `left` bytes free above its
// guard pages when body starts, as in a host that calls deep inside its own recursion.
struct StackCall {
    std::size_t left;
    void (*body)(void*);
    void* context;
};

std::uintptr_t StackBottom() {
    MEMORY_BASIC_INFORMATION region;
    const int here = 0;
    VirtualQuery(&here, &region, sizeof region);
    // The lowest pages are the stack's no-access end and its guard page.
    return reinterpret_cast<std::uintptr_t>(region.AllocationBase) + 2 * 4096;
}

__attribute__((noinline)) void Descend(StackCall* call, std::uintptr_t bottom) {
    volatile char frame[2048];
    frame[0] = 0;
    const auto here = reinterpret_cast<std::uintptr_t>(&frame[0]);
    if (here > bottom + call->left + sizeof frame)
        Descend(call, bottom);
    else
        call->body(call->context);
    frame[1] = frame[0];
}

DWORD WINAPI StackCallThread(void* parameter) {
    auto* call = static_cast<StackCall*>(parameter);
    Descend(call, StackBottom());
    return 0;
}

template <class Body> void RunWithStackLeft(std::size_t left, Body& body) {
    StackCall call{left, [](void* context) { (*static_cast<Body*>(context))(); }, &body};
    const pvw::unique_kernel_handle thread(CreateThread(
        nullptr, 1024 * 1024, &StackCallThread, &call, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
    ASSERT_TRUE(thread);
    EXPECT_EQ(WaitForSingleObject(thread.get(), 60000), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(thread.get(), &code);
    EXPECT_EQ(code, 0u);
}

TEST_F(HostState, CallsWithLittleStackLeftFailAndTheHostGoesOn) {
    const auto expected = PaintFresh(library, RotatedRows());
    for (std::size_t left : {6 * 1024, 12 * 1024, 24 * 1024}) {
        SCOPED_TRACE(left);
        // The host's object and canvas are made before it goes deep.
        PreviewObject object(library);
        DibCanvas canvas(kWidth, kHeight);
        int zeroes = 0;
        auto body = [&] {
            for (int i = 0; i < 100; ++i)
                if (library.paint(object.get(), RotatedRows().head(), canvas.dc()) == 0)
                    ++zeroes;
        };
        RunWithStackLeft(left, body);
        EXPECT_EQ(zeroes, 100);
        EXPECT_TRUE(HostCanStillDraw());
        EXPECT_EQ(library.paint(object.get(), RotatedRows().head(), canvas.dc()), 1);
        EXPECT_TRUE(canvas.Snapshot() == expected);
    }
    // A small thread that still has what a paint needs paints as usual.
    std::vector<std::uint32_t> painted;
    auto body = [&] { painted = PaintFresh(library, RotatedRows()); };
    RunWithStackLeft(112 * 1024, body);
    EXPECT_TRUE(painted == expected);
}

// Every free byte of the address space held by the host: the paint is refused before it
// starts, instead of faulting inside system code that can't be unwound.
TEST_F(HostState, APaintWithoutAddressSpaceFailsAndTheNextOneWorks) {
    if (!kIs32Bit)
        GTEST_SKIP() << "a 64-bit address space can't be used up by a test";
    const auto expected = PaintFresh(library, RotatedRows());
    PreviewObject object(library);
    DibCanvas canvas(kWidth, kHeight);
    std::vector<void*> held;
    held.reserve(100000);
    for (SIZE_T chunk = SIZE_T{64} << 20; chunk >= (SIZE_T{64} << 10); chunk /= 2)
        while (void* block = VirtualAlloc(nullptr, chunk, MEM_RESERVE, PAGE_NOACCESS))
            held.push_back(block);
    const int painted = library.paint(object.get(), RotatedRows().head(), canvas.dc());
    for (void* block : held)
        VirtualFree(block, 0, MEM_RELEASE);
    EXPECT_EQ(painted, 0);
    EXPECT_TRUE(HostCanStillDraw());
    EXPECT_EQ(library.paint(object.get(), RotatedRows().head(), canvas.dc()), 1);
    EXPECT_TRUE(canvas.Snapshot() == expected);
}

// A value of 2^29 code units is more than a 32-bit process can copy into a string: the map
// keeps what came before it and the paint goes on. Under a key that changes nothing the
// value is never read, so it costs nothing and ends nothing.
TEST_F(HostState, AValueTooLongToCopyEndsTheListThere) {
    constexpr std::size_t kUnits = std::size_t{1} << 29;
    auto* huge = static_cast<wchar_t*>(VirtualAlloc(nullptr, (kUnits + 1) * sizeof(wchar_t),
                                                    MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (huge == nullptr)
        GTEST_SKIP() << "no room for a 1 GiB host value in this process";
    std::wmemset(huge, L'x', kUnits);
    huge[kUnits] = L'\0';
    const PropertyList before{{PVW_KEY_DOCUMENTSIZE_X, L"2100"},
                              {PVW_KEY_DOCUMENTSIZE_Y, L"2970"},
                              {PVW_HOST_KEY_TEXT, L"DRAFT"}};
    const PropertyList all{{PVW_KEY_DOCUMENTSIZE_X, L"2100"},
                           {PVW_KEY_DOCUMENTSIZE_Y, L"2970"},
                           {PVW_HOST_KEY_TEXT, L"DRAFT"},
                           {PVW_KEY_COLOR, PVW_COLOR_CYAN}};
    // "text" is read (and loses to "cc_copyguard_text"); a 64-bit process copies it whole.
    const std::pair<const wchar_t*, const PropertyList*> cases[] = {
        {PVW_KEY_TEXT, kIs32Bit ? &before : &all}, {L"unread_key", &all}};
    for (const auto& [key, expected] : cases) {
        PropertyList list{{PVW_KEY_DOCUMENTSIZE_X, L"2100"},
                          {PVW_KEY_DOCUMENTSIZE_Y, L"2970"},
                          {PVW_HOST_KEY_TEXT, L"DRAFT"}};
        list.AddRaw(key, huge).Add(PVW_KEY_COLOR, PVW_COLOR_CYAN);
        PreviewObject object(library);
        DibCanvas canvas(kWidth, kHeight);
        EXPECT_EQ(library.paint(object.get(), list.head(), canvas.dc()), 1) << pvwhost::ToUtf8(key);
        EXPECT_TRUE(canvas.Snapshot() == PaintFresh(library, *expected)) << pvwhost::ToUtf8(key);
    }
    VirtualFree(huge, 0, MEM_RELEASE);
}

} // namespace
