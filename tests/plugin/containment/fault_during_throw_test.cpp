// A second failure while a first one is on its way: in a destructor the unwinding runs, in a
// catch, or in a frame handler the system calls for the first while it dispatches and
// unwinds it. Each must end the call with its failure result, in bounded time, and leave the
// thread's stack where it was. Without the bound, on x64 each failure in the handler started
// another throw inside the dispatch of the last, and the call ended as if it had succeeded.
#include "plugin/containment/fault_guard.h"
#include "support/fault_sites.h"

#include <windows.h>

#include <intrin.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace {

using pvw::RunContained;

// A call that runs for longer than this is taken as looping: the test ends the process
// rather than wait for CTest's time-out.
constexpr DWORD kLimitMilliseconds = 60000;

constexpr DWORD kForeignCode = 0xE0000002u;

void RaiseForeign() {
    RaiseException(kForeignCode, 0, 0, nullptr);
}

// Raises a structured exception from its destructor, which the unwinding of the first failure
// runs.
struct RaisesWhenDestroyed {
    ~RaisesWhenDestroyed() { RaiseForeign(); }
};

// Faults in its own code from its destructor.
struct FaultsWhenDestroyed {
    ~FaultsWhenDestroyed() { fault_sites::NullWriteAfterCall(); }
};

// A frame whose handler fails each time the system calls it, while it dispatches an
// exception through the frame and while it unwinds the frame: what a host's frame whose
// handler relies on a state gone bad does.
extern "C" void FrameWithFailingHandler(void (*body)());
extern "C" EXCEPTION_DISPOSITION FailingFrameHandler(EXCEPTION_RECORD*, void*, CONTEXT*, void*);
#if defined(__x86_64__)
asm(".text\n"
    ".globl FrameWithFailingHandler\n"
    ".def FrameWithFailingHandler; .scl 2; .type 32; .endef\n"
    ".seh_proc FrameWithFailingHandler\n"
    "FrameWithFailingHandler:\n"
    "    subq $40, %rsp\n"
    "    .seh_stackalloc 40\n"
    "    .seh_endprologue\n"
    "    .seh_handler FailingFrameHandler, @except, @unwind\n"
    "    callq *%rcx\n"
    "    nop\n"
    "    addq $40, %rsp\n"
    "    ret\n"
    ".seh_endproc\n");
#elif defined(__aarch64__)
asm(".text\n"
    ".globl FrameWithFailingHandler\n"
    ".def FrameWithFailingHandler; .scl 2; .type 32; .endef\n"
    ".p2align 2\n"
    ".seh_proc FrameWithFailingHandler\n"
    "FrameWithFailingHandler:\n"
    "    .seh_handler FailingFrameHandler, @except, @unwind\n"
    "    stp x29, x30, [sp, #-16]!\n"
    "    .seh_save_fplr_x 16\n"
    "    .seh_endprologue\n"
    "    blr x0\n"
    "    nop\n"
    "    .seh_startepilogue\n"
    "    ldp x29, x30, [sp], #16\n"
    "    .seh_save_fplr_x 16\n"
    "    .seh_endepilogue\n"
    "    ret\n"
    "    .seh_endfunclet\n"
    ".seh_endproc\n");
#else
// A record in the thread's chain of frame handlers. A failure inside leaves the record
// linked; the boundary that ends the call puts the chain back as it found it.
struct HandlerRecord {
    HandlerRecord* previous;
    void* handler;
};

extern "C" __attribute__((noinline)) void FrameWithFailingHandler(void (*body)()) {
    HandlerRecord record{reinterpret_cast<HandlerRecord*>(__readfsdword(0)),
                         reinterpret_cast<void*>(&FailingFrameHandler)};
    __writefsdword(0, reinterpret_cast<DWORD>(&record));
    body();
    __writefsdword(0, reinterpret_cast<DWORD>(record.previous));
}
#endif

enum class HandlerFailure { Raise, OwnFault };
HandlerFailure g_handlerFailure = HandlerFailure::Raise;

extern "C" EXCEPTION_DISPOSITION FailingFrameHandler(EXCEPTION_RECORD* record, void*, CONTEXT*,
                                                     void*) {
    // Not for its own failure: this Wine calls a frame's handler again for an exception raised
    // inside it, and the frame would raise for ever without any containment.
    if (record->ExceptionCode == kForeignCode)
        return ExceptionContinueSearch;
    if (g_handlerFailure == HandlerFailure::Raise)
        RaiseForeign();
    else
        fault_sites::NullWriteAfterCall();
    return ExceptionContinueSearch;
}

void RaiseInside() {
    RaiseException(0xE0000001u, 0, 0, nullptr);
}

// A C++ throw passes frame handlers only where it is unwound by the system's tables: not on
// x86, whose runtime unwinds with tables of its own.
#if !defined(__i386__)
void ThrowInside() {
    throw std::runtime_error("first");
}

void FaultInside() {
    fault_sites::NullWriteBeforeCall();
}
#endif

struct Case {
    const char* name;
    void (*body)();
};

const Case kCases[] = {
    {"a raised exception in a destructor while a fault unwinds",
     [] {
         const RaisesWhenDestroyed owner;
         fault_sites::NullWriteInLeaf();
     }},
    {"a raised exception in a destructor while a throw unwinds",
     [] {
         const RaisesWhenDestroyed owner;
         throw std::runtime_error("first");
     }},
    {"a raised exception in each of three destructors while a fault unwinds",
     [] {
         const RaisesWhenDestroyed outer;
         const RaisesWhenDestroyed middle;
         const RaisesWhenDestroyed inner;
         fault_sites::NullWriteBeforeCall();
     }},
    {"a fault of our own in a destructor while a raised exception unwinds",
     [] {
         const FaultsWhenDestroyed owner;
         RaiseException(0xE0000001u, 0, 0, nullptr);
     }},
    {"a raised exception in a catch of a fault",
     [] {
         try {
             fault_sites::NullWriteAfterCall();
         } catch (...) {
             RaiseForeign();
         }
     }},
    {"a fault of our own in a catch of a raised exception",
     [] {
         try {
             RaiseException(0xE0000001u, 0, 0, nullptr);
         } catch (...) {
             fault_sites::NullWriteInLeaf();
         }
     }},
    {"a raised exception in a frame handler while a raised exception is dispatched and unwound",
     [] {
         g_handlerFailure = HandlerFailure::Raise;
         FrameWithFailingHandler(&RaiseInside);
     }},
    {"a fault of our own in a frame handler while a raised exception is dispatched and unwound",
     [] {
         g_handlerFailure = HandlerFailure::OwnFault;
         FrameWithFailingHandler(&RaiseInside);
     }},
#if !defined(__i386__)
    {"a raised exception in a frame handler while a throw is dispatched and unwound",
     [] {
         g_handlerFailure = HandlerFailure::Raise;
         FrameWithFailingHandler(&ThrowInside);
     }},
    {"a fault of our own in a frame handler while a throw is dispatched and unwound",
     [] {
         g_handlerFailure = HandlerFailure::OwnFault;
         FrameWithFailingHandler(&ThrowInside);
     }},
    {"a raised exception in a frame handler while a contained fault is thrown",
     [] {
         g_handlerFailure = HandlerFailure::Raise;
         FrameWithFailingHandler(&FaultInside);
     }},
#endif
};

struct Rounds {
    const Case* which;
    int rounds;
    int contained;
    std::uintptr_t firstStack;
    std::uintptr_t lastStack;
};

DWORD WINAPI RunEachRound(void* parameter) {
    auto* run = static_cast<Rounds*>(parameter);
    for (int round = 0; round < run->rounds; ++round) {
        std::uintptr_t at = 0;
        auto body = [&] {
            volatile int local = 0;
            at = reinterpret_cast<std::uintptr_t>(&local);
            run->which->body();
        };
        if (!RunContained(body))
            ++run->contained;
        if (round == 0)
            run->firstStack = at;
        run->lastStack = at;
    }
    return 0;
}

// Runs the case on a thread of its own, so that a loop is seen and named.
Rounds RunBounded(const Case& which, int rounds) {
    Rounds run{&which, rounds, 0, 0, 0};
    HANDLE thread = CreateThread(nullptr, 1 << 20, &RunEachRound, &run, 0, nullptr);
    if (thread == nullptr) {
        ADD_FAILURE() << "no thread for " << which.name;
        return run;
    }
    if (WaitForSingleObject(thread, kLimitMilliseconds) != WAIT_OBJECT_0) {
        std::fprintf(stderr, "\n%s: no end after %lu ms, taken as looping\n", which.name,
                     static_cast<unsigned long>(kLimitMilliseconds));
        std::fflush(stderr);
        TerminateProcess(GetCurrentProcess(), 3);
    }
    CloseHandle(thread);
    return run;
}

TEST(FaultDuringThrow, EndsTheCallWithItsFailureResultEveryTime) {
    ASSERT_TRUE(pvw::InstallFaultTranslation());
    for (const Case& c : kCases) {
        constexpr int kRounds = 100;
        const Rounds run = RunBounded(c, kRounds);
        EXPECT_EQ(run.contained, kRounds) << c.name;
        EXPECT_EQ(run.lastStack, run.firstStack) << c.name;
    }
    int ran = 0;
    auto fine = [&] { ++ran; };
    EXPECT_TRUE(RunContained(fine));
    EXPECT_EQ(ran, 1);
}

} // namespace
