#pragma once
// What the common part of containment (fault_guard.cpp) shares with the machine's way of
// leaving a faulting call: the frame-handler chain on x86 (fault_frame_chain.cpp), table
// unwinding on x64 and ARM64 (table_unwind.cpp, with fault_table_unwind_x64.cpp and
// fault_table_unwind_arm64.cpp).
#include "plugin/containment/machine_registers.h"

#include <windows.h>

#include <cstdint>

namespace pvw::fault {

// Codes the C++ runtime raises itself while it throws and unwinds (table unwinding).
constexpr DWORD kCxxThrow = 0x20474343;
constexpr DWORD kCxxUnwind = 0x21474343;
constexpr DWORD kCxxForcedUnwind = 0x22474343;

inline bool IsCxxRuntimeCode(DWORD code) noexcept {
    return code == kCxxThrow || code == kCxxUnwind || code == kCxxForcedUnwind;
}

// The flags of a record passed to frame handlers while frames are being unwound.
constexpr DWORD kUnwindingFlags = EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND;

#if defined(PVW_MACHINE_ARM64)
// x19-x30, sp and d8-d15 (clang has no __builtin_setjmp for this machine).
constexpr int kResumeWords = 21;
extern "C" __attribute__((returns_twice)) int PvwSaveResumePoint(void** jump);
extern "C" [[noreturn]] void PvwResumeAt(void** jump);
#define PVW_SAVE_RESUME_POINT(jump) PvwSaveResumePoint(jump)
#define PVW_RESUME_AT(jump) PvwResumeAt(jump)
#else
constexpr int kResumeWords = 5;
#define PVW_SAVE_RESUME_POINT(jump) __builtin_setjmp(jump)
#define PVW_RESUME_AT(jump) __builtin_longjmp(jump, 1)
#endif

// One resumption point. On x86 the record must stay the first member: the frame handler
// receives its address.
struct Boundary {
#if defined(PVW_MACHINE_X86)
    struct HandlerRecord {
        HandlerRecord* previous;
        void* handler;
    } record;
#else
    // The thread's list of frame handlers when the boundary was set. The system keeps its own
    // dispatcher frames there while it calls handlers; a resumption from inside a handler
    // (std::terminate under a frame that may not throw) skips their removal, and the next
    // exception would call a handler in a frame that is gone.
    void* handlerList;
#endif
    Boundary* outer;
    void* jump[kResumeWords];
    volatile DWORD code;
    void* volatile address;
};

// One contained call on this thread.
struct CallScope {
    CallScope* outer;
    Boundary* innermost;
    volatile DWORD pendingCode;
    void* volatile pendingAddress;
    volatile std::uintptr_t resumeAddress;
    volatile bool translating;
    // The C++ exceptions on their way on this thread when the call began.
    int uncaughtAtEntry;
};

// Common part (fault_guard.cpp).
CallScope* CurrentScope() noexcept;
bool IsInOwnCode(std::uintptr_t address) noexcept;
// A fault that the thread is about to throw from where it happened.
void NotePendingFault(CallScope* scope, const EXCEPTION_RECORD* record) noexcept;
// Whether a C++ exception of this call is still on its way (dispatched, unwound, its
// destructors running). A failure then must not start a throw: it could meet the same
// failure again, for ever, so it leaves for the boundary at once.
bool IsThrowUnderWay(const CallScope* scope) noexcept;
// Leaves the call for its innermost boundary without unwinding; the boundary throws.
[[noreturn]] void ResumeAtInnermostBoundary(DWORD code, void* address) noexcept;

// The machine's part.
void LinkFrameHandler(Boundary& boundary) noexcept;
void UnlinkFrameHandler(Boundary& boundary) noexcept;
// Runs body(context) under the boundary's handler. True when a structured exception that
// nothing inside handled was unwound to it.
bool CallUnderBoundaryHandler(void (*body)(void*), void* context);
// A fault at an instruction of this module, inside a contained call: sets the context so
// that the thread goes on by throwing. The vectored handler's verdict.
LONG LeaveFaultingInstruction(CallScope* scope, const EXCEPTION_RECORD* record,
                              CONTEXT* context) noexcept;
// A failure inside a contained call that must unwind nothing more: sets the context so that
// the thread goes on at the innermost boundary, or passes it on to the boundary's handler.
// The vectored handler's verdict.
LONG LeaveForBoundary(CallScope* scope, const EXCEPTION_RECORD* record, CONTEXT* context) noexcept;
// Gives back what the machine's part took from the process; at unload.
void ReleaseMachineState() noexcept;

} // namespace pvw::fault

// Throws the fault noted last on this thread.
extern "C" [[noreturn]] void PvwThrowPendingFault();
