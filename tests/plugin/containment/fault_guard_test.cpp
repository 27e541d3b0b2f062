/*
 * Runs bodies that fault, raise, throw or finish through RunContained, and checks that the result
 * is false when a failure left the body and true when the body came to its end. Each body is a
 * lambda that writes what it saw (destructor counts, a stack address, a message) through captured
 * references, and the test reads these once the call is back. Several tests end with a harmless
 * body, to show that the thread still works after the failures. The fault in system code ends its
 * process, so a child copy of this program runs that test and its exit code is the result.
 */
#include "plugin/containment/fault_guard.h"
#include "plugin/containment/structured_exception.h"
#include "support/child_process.h"
#include "support/fault_sites.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using pvw::RunContained;

// Volatile, so that the compiler must keep the stores and cannot drop the copy or the recursion
// whose result they take.
volatile int g_sink = 0;

// The count lives outside the body, so it can still be read after unwinding has destroyed the
// frame that held the guard.
struct Counter {
    int* released;
    ~Counter() { ++*released; }
};

using fault_sites::FaultSite;

TEST(StructuredException, MessagesAndClasses) {
    EXCEPTION_RECORD record{};
    // Only compared with what the exception reports, never read through.
    record.ExceptionAddress = reinterpret_cast<void*>(0x1234);
    struct Case {
        DWORD code;
        const char* what;
    };
    // Both divide codes share one class and text. A code without a class of its own gets the
    // general text, with the code in unpadded hex and a newline: 0x1 ends in "0x1\n".
    const Case cases[] = {
        {EXCEPTION_ACCESS_VIOLATION, "access violation"},
        {EXCEPTION_INT_DIVIDE_BY_ZERO, "divide by zero"},
        {EXCEPTION_FLT_DIVIDE_BY_ZERO, "divide by zero"},
        {EXCEPTION_ILLEGAL_INSTRUCTION, "unspecified Structured Exception0xc000001d\n"},
        {0x1, "unspecified Structured Exception0x1\n"},
    };
    for (const Case& c : cases) {
        record.ExceptionCode = c.code;
        // No processor context is given, so the translation has to manage with the record alone.
        EXCEPTION_POINTERS pointers{&record, nullptr};
        try {
            pvw::TranslateStructuredException(c.code, &pointers);
            ADD_FAILURE() << "nothing thrown";
        } catch (const pvw::structured_exception& e) {
            EXPECT_STREQ(e.what(), c.what);
            EXPECT_EQ(e.address(), record.ExceptionAddress);
            // The catch is by reference, so the dynamic type is intact. For the last two codes
            // both casts must give null.
            const bool isAccess = dynamic_cast<const pvw::access_violation*>(&e) != nullptr;
            const bool isDivide = dynamic_cast<const pvw::divide_by_zero*>(&e) != nullptr;
            EXPECT_EQ(isAccess, c.code == EXCEPTION_ACCESS_VIOLATION);
            EXPECT_EQ(isDivide, c.code == EXCEPTION_INT_DIVIDE_BY_ZERO ||
                                    c.code == EXCEPTION_FLT_DIVIDE_BY_ZERO);
        }
    }
}

// The faulting functions own nothing; what the fault interrupts is owned by their callers,
// whose destructors must all run.
TEST(FaultGuard, FaultsInOwnCodeUnwindAsExceptionsAndRunDestructors) {
    ASSERT_TRUE(pvw::InstallFaultTranslation());
    const std::vector<FaultSite>& sites = fault_sites::OwnerlessFaultSites();
    for (const FaultSite& site : sites) {
        // Starts again for each site: 1000 rounds with one guard each must give exactly 1000, so a
        // skipped or repeated destructor shows in the sum.
        int released = 0;
        for (int round = 0; round < 1000; ++round) {
            auto body = [&] {
                const Counter guard{&released};
                site.fault();
            };
            ASSERT_FALSE(RunContained(body)) << site.name << " " << round;
        }
        EXPECT_EQ(released, 1000) << site.name;
    }
}

// A contained fault gives the thread its stack back: a host thread that sees thousands of
// them must not creep towards its guard page.
TEST(FaultGuard, TheStackIsWhereItWasAfterEveryContainedFault) {
    ASSERT_TRUE(pvw::InstallFaultTranslation());
#if defined(__aarch64__)
    constexpr int kRounds = 2000; // emulated: slower, and the check is exact per round
#else
    constexpr int kRounds = 10000;
#endif
    // A copy, because two more sites are added for this test alone.
    std::vector<FaultSite> sites = fault_sites::OwnerlessFaultSites();
    sites.push_back(
        {&fault_sites::NullWriteUnderNoexcept, "null write below a call that may not throw"});
    sites.push_back({[] { RaiseException(0xE0000001u, 0, 0, nullptr); }, "a raised exception"});
    for (const FaultSite& site : sites) {
        std::uintptr_t first = 0;
        for (int round = 0; round < kRounds; ++round) {
            std::uintptr_t at = 0;
            auto body = [&] {
                // The address of this local marks how deep the stack is when the body runs. If a
                // contained fault left even a few bytes behind, the next round's local would lie
                // lower and the comparison with round 0 would fail.
                volatile int local = 0;
                at = reinterpret_cast<std::uintptr_t>(&local);
                site.fault();
            };
            ASSERT_FALSE(RunContained(body)) << site.name << " " << round;
            if (round == 0)
                first = at;
            ASSERT_EQ(at, first) << site.name << " " << round;
        }
    }
}

TEST(FaultGuard, EveryOwnerOfTheCallersIsReleased) {
    for (int round = 0; round < 1000; ++round) {
        int released = 0;
        auto body = [&] {
            const Counter guard{&released};
            fault_sites::NullWriteUnderOwners(&released);
        };
        ASSERT_FALSE(RunContained(body)) << round;
        // One release comes from the guard above, so the callee's owners must account for the
        // other two.
        ASSERT_EQ(released, 3) << round;
    }
}

TEST(FaultGuard, AFaultBelowACallThatMayNotThrowIsContained) {
    for (int round = 0; round < 100; ++round) {
        auto body = [] { fault_sites::NullWriteUnderNoexcept(); };
        ASSERT_FALSE(RunContained(body)) << round;
    }
    int ran = 0;
    auto fine = [&] { ++ran; };
    EXPECT_TRUE(RunContained(fine));
    EXPECT_EQ(ran, 1);
}

TEST(FaultGuard, TheTranslatedClassReachesACatchInsideTheCall) {
    std::string caught;
    auto body = [&] {
        try {
            fault_sites::NullWriteAfterCall();
        } catch (const pvw::access_violation& e) {
            caught = e.what();
        }
        try {
            fault_sites::ArithmeticStop();
        } catch (const pvw::structured_exception& e) {
            // Caught by the base class, because the class thrown here differs between processors.
            caught += std::string(" / ") + e.what();
        }
    };
    // True, since both faults are caught within the body and nothing reaches the boundary.
    EXPECT_TRUE(RunContained(body));
#if defined(__aarch64__)
    // An arm64 integer division by zero does not trap. The stop arrives here as a breakpoint code,
    // which has no class of its own and so gets the general text.
    EXPECT_EQ(caught, "access violation / unspecified Structured Exception0x80000003\n");
#else
    EXPECT_EQ(caught, "access violation / divide by zero");
#endif
}

// A fault inside the system's own code (ntdll's copy, given a pointer that points nowhere).
void FaultInSystemCode() {
    using Move = void(WINAPI*)(void*, const void*, SIZE_T);
    // Looked up at run time, so that the call really enters ntdll and the compiler cannot put a
    // copy of its own in its place.
    const auto move = reinterpret_cast<Move>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlMoveMemory")));
    ASSERT_NE(move, nullptr);
    char copy[16];
    move(copy, reinterpret_cast<const void*>(0x10), sizeof copy);
    g_sink = copy[0];
}

// Differs from the access violation code and from RunAlone's 0, so the three outcomes can be told
// apart.
constexpr UINT kContainedExitCode = 7;

// Run only by the test below, in a process of its own.
TEST(FaultGuard, DISABLED_FaultInSystemCodeInAProcessOfItsOwn) {
    auto systemFault = [] { FaultInSystemCode(); };
    RunContained(systemFault);
    // Reached only if the fault came back to this code, whatever RunContained returned.
    ExitProcess(kContainedExitCode);
}

// The exit code of this program run with the one test `name`, with no output; 0 when it
// could not be run or did not end in time.
DWORD RunAlone(const char* name) {
    wchar_t self[MAX_PATH];
    if (GetModuleFileNameW(nullptr, self, MAX_PATH) == 0)
        return 0;
    std::wstring command =
        QuoteArgument(self) + L" --gtest_also_run_disabled_tests --gtest_filter=";
    // Widening character by character is enough for the ASCII names of tests.
    for (const char* c = name; *c != '\0'; ++c)
        command += static_cast<wchar_t>(*c);
    // The handle must be inheritable, and CreateProcessW must be told to inherit, or the child
    // could not use it as its output.
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE nowhere =
        CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = nowhere;
    startup.hStdError = nowhere;
    PROCESS_INFORMATION process{};
    DWORD exitCode = 0;
    // CreateProcessW may write to the command line, so it gets the string's own buffer and not a
    // constant.
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &startup, &process)) {
        // After five minutes the child is ended and exitCode keeps its 0.
        if (WaitForSingleObject(process.hProcess, 300000) == WAIT_OBJECT_0)
            GetExitCodeProcess(process.hProcess, &exitCode);
        else
            TerminateProcess(process.hProcess, 0);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    // CreateFileW reports failure with this value, not with null.
    if (nowhere != INVALID_HANDLE_VALUE)
        CloseHandle(nowhere);
    return exitCode;
}

// Not contained: the system's frames it would unwind may hold locks. It goes on to the
// host's handlers as if the plug-in were not there; with none, it ends the process.
TEST(FaultGuard, AProcessorFaultInSystemCodeGoesOnToTheHost) {
    EXPECT_EQ(RunAlone("FaultGuard.DISABLED_FaultInSystemCodeInAProcessOfItsOwn"),
              static_cast<DWORD>(EXCEPTION_ACCESS_VIOLATION));
}

TEST(FaultGuard, ThrownExceptionsAndNormalReturns) {
    auto throwsStd = [] { throw std::runtime_error("x"); };
    auto throwsInt = [] { throw 42; };
    int ran = 0;
    auto fine = [&] { ++ran; };
    EXPECT_FALSE(RunContained(throwsStd));
    // An int has no exception base class, so a boundary that caught only std::exception would let
    // it through.
    EXPECT_FALSE(RunContained(throwsInt));
    EXPECT_TRUE(RunContained(fine));
    EXPECT_EQ(ran, 1);
}

TEST(FaultGuard, EveryCodeWhateverItsSeverityIsContained) {
    auto breakpoint = [] { __debugbreak(); };
    EXPECT_FALSE(RunContained(breakpoint));
    // The top two bits of a code are its severity: 0x8... is a warning, 0x4... informational,
    // 0x0... success, 0xC... and 0xE... errors. Each is raised both as continuable and as
    // noncontinuable.
    for (DWORD code : {0x80000002u, 0x40001234u, 0xE06D7363u, 0x00000001u, 0xC0000409u}) {
        for (DWORD flags : {0ul, static_cast<unsigned long>(EXCEPTION_NONCONTINUABLE)}) {
            auto raise = [&] { RaiseException(code, flags, 0, nullptr); };
            EXPECT_FALSE(RunContained(raise)) << std::hex << code;
        }
    }
    int ran = 0;
    auto fine = [&] { ++ran; };
    EXPECT_TRUE(RunContained(fine));
    EXPECT_EQ(ran, 1);
}

// Volatile, so that the compiler cannot take the recursion as endless and remove it.
volatile bool g_deeper = true;

__attribute__((noinline)) int Recurse(int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    // The addition after the call keeps it from becoming a tail call, which would loop without
    // using stack. With over 1 KB a frame, 1 MB is gone in about a thousand calls.
    return (g_deeper ? Recurse(depth + 1) : 0) + frame[0];
}

TEST(FaultGuard, StackOverflowsAreContainedAgainAndAgain) {
#if defined(__aarch64__)
    GTEST_SKIP() << "the arm64 Wine under test never delivers a stack overflow: the thread dies "
                    "without an exception to contain";
#endif
    // Windows raises a stack overflow when the guard page is touched, and that page has to be set
    // up again before the next one can be reported. One round would not show whether this happens.
    for (int i = 0; i < 100; ++i) {
        auto overflow = [] { g_sink = Recurse(0); };
        ASSERT_FALSE(RunContained(overflow)) << i;
    }
    int ran = 0;
    auto fine = [&] { ++ran; };
    EXPECT_TRUE(RunContained(fine));
    EXPECT_EQ(ran, 1);
}

TEST(FaultGuard, NestedCallsEachContainTheirOwn) {
    // Starts as true, so the false expected below can only come from the inner call.
    bool inner = true;
    auto outer = [&] {
        auto faulting = [] { fault_sites::NullWriteInLeaf(); };
        inner = RunContained(faulting);
    };
    EXPECT_TRUE(RunContained(outer));
    EXPECT_FALSE(inner);
}

} // namespace
