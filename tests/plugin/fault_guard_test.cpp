/*
 * Provokes faults in place, through a null pointer and a zero divisor the compiler cannot see
 * through, and checks that RunContained returns false for them and true for a body that ends
 * normally. All of it happens in the test process, including a fault inside the C runtime, so a
 * failure that is not contained would end the whole run. Bodies report through captured variables
 * that are read after the call.
 */
#include "plugin/fault_guard.h"
#include "plugin/structured_exception.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace {

using pvw::RunContained;

// Volatile twice: the pointer is read afresh at each use, so the compiler cannot know it is null,
// and the write through it must be kept.
volatile int* volatile g_nowhere = nullptr;
// Read at run time, so the division is neither folded nor rejected when compiling.
volatile int g_zero = 0;
volatile int g_sink = 0;

// Counts through a pointer to a variable outside the body, which outlasts the unwound frame.
struct Counter {
    int* released;
    ~Counter() { ++*released; }
};

TEST(StructuredException, MessagesAndClasses) {
    EXCEPTION_RECORD record{};
    record.ExceptionAddress = reinterpret_cast<void*>(0x1234);
    struct Case {
        DWORD code;
        const char* what;
    };
    // The last two codes have no class of their own and show the general text, where the code is
    // printed in hex without padding.
    const Case cases[] = {
        {EXCEPTION_ACCESS_VIOLATION, "access violation"},
        {EXCEPTION_INT_DIVIDE_BY_ZERO, "divide by zero"},
        {EXCEPTION_FLT_DIVIDE_BY_ZERO, "divide by zero"},
        {EXCEPTION_ILLEGAL_INSTRUCTION, "unspecified Structured Exception0xc000001d\n"},
        {0x1, "unspecified Structured Exception0x1\n"},
    };
    for (const Case& c : cases) {
        record.ExceptionCode = c.code;
        EXCEPTION_POINTERS pointers{&record, nullptr};
        try {
            pvw::TranslateStructuredException(c.code, &pointers);
            // Reached only if the translation returns; the failure is noted and the next code is
            // still tried.
            ADD_FAILURE() << "nothing thrown";
        } catch (const pvw::structured_exception& e) {
            EXPECT_STREQ(e.what(), c.what);
            EXPECT_EQ(e.address(), record.ExceptionAddress);
            const bool isAccess = dynamic_cast<const pvw::access_violation*>(&e) != nullptr;
            const bool isDivide = dynamic_cast<const pvw::divide_by_zero*>(&e) != nullptr;
            EXPECT_EQ(isAccess, c.code == EXCEPTION_ACCESS_VIOLATION);
            EXPECT_EQ(isDivide, c.code == EXCEPTION_INT_DIVIDE_BY_ZERO ||
                                    c.code == EXCEPTION_FLT_DIVIDE_BY_ZERO);
        }
    }
}

TEST(FaultGuard, FaultsInOwnCodeUnwindAsExceptionsAndRunDestructors) {
    ASSERT_TRUE(pvw::InstallFaultTranslation());
    for (int round = 0; round < 1000; ++round) {
        int released = 0;
        auto nullWrite = [&] {
            Counter guard{&released};
            *g_nowhere = round;
        };
        EXPECT_FALSE(RunContained(nullWrite));
        auto divide = [&] {
            Counter guard{&released};
            g_sink = round / g_zero;
        };
        EXPECT_FALSE(RunContained(divide));
        // One guard from each of the two bodies. The count is new each round, so a missed
        // destructor is reported with the round it happened in.
        EXPECT_EQ(released, 2) << round;
    }
}

TEST(FaultGuard, TheTranslatedClassReachesACatchInsideTheCall) {
    std::string caught;
    auto body = [&] {
        try {
            *g_nowhere = 1;
        } catch (const pvw::access_violation& e) {
            caught = e.what();
        }
        try {
            // If this fault had another class, it would pass the catch below, leave the body and
            // make RunContained return false.
            g_sink = 1 / g_zero;
        } catch (const pvw::divide_by_zero& e) {
            caught += std::string(" / ") + e.what();
        }
    };
    EXPECT_TRUE(RunContained(body));
    EXPECT_EQ(caught, "access violation / divide by zero");
}

TEST(FaultGuard, FaultsInSystemCodeAreContainedToo) {
    auto systemFault = [] {
        // Volatile keeps the compiler from working on the bad address itself in place of calling
        // strlen.
        const char* volatile bad = reinterpret_cast<const char*>(0x10);
        g_sink = static_cast<int>(std::strlen(bad)); // faults inside the C runtime
    };
    for (int i = 0; i < 200; ++i)
        EXPECT_FALSE(RunContained(systemFault));
}

TEST(FaultGuard, ThrownExceptionsAndNormalReturns) {
    auto throwsStd = [] { throw std::runtime_error("x"); };
    auto throwsInt = [] { throw 42; };
    int ran = 0;
    auto fine = [&] { ++ran; };
    EXPECT_FALSE(RunContained(throwsStd));
    EXPECT_FALSE(RunContained(throwsInt));
    EXPECT_TRUE(RunContained(fine));
    EXPECT_EQ(ran, 1);
}

TEST(FaultGuard, EveryCodeWhateverItsSeverityIsContained) {
    auto breakpoint = [] { __debugbreak(); };
    EXPECT_FALSE(RunContained(breakpoint));
    // The codes cover all four severities held in the top two bits, and each is raised with and
    // without the noncontinuable flag.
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

volatile bool g_deeper = true;

__attribute__((noinline)) int Recurse(int depth) {
    // Makes each call use over 1 KB of stack; volatile keeps the array from being optimised away.
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    // Work left to do after the call prevents a tail call, which would reuse one frame for ever.
    return (g_deeper ? Recurse(depth + 1) : 0) + frame[0];
}

TEST(FaultGuard, StackOverflowsAreContainedAgainAndAgain) {
    // Later rounds succeed only if the stack's guard page is back in place after the overflow
    // before.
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
    bool inner = true;
    auto outer = [&] {
        auto faulting = [] { *g_nowhere = 2; };
        inner = RunContained(faulting);
    };
    // The inner call uses up the fault, so the outer body ends normally.
    EXPECT_TRUE(RunContained(outer));
    EXPECT_FALSE(inner);
}

} // namespace
