// How the plug-in stays up inside someone else's process.
//
// A host process must never see a failure of ours: no exception, no processor fault, no
// changed floating-point modes, no lost stack guard. Every exported call runs inside
// RunContained, and every failure becomes a C++ exception that unwinds our own frames, so
// their destructors undo selections and release what each step created, in reverse order.
// This file is the part that is the same on every machine; how a faulting call is left
// differs, and lives in a file per machine, which CMake picks.
//
// - A fault at an instruction of this module (null pointer, division by zero, breakpoint,
//   any code at all) is turned into an exception by a vectored handler:
//   x86 (fault_frame_chain.cpp) and x64 (fault_table_unwind_x64.cpp): GCC builds the code
//     with -fnon-call-exceptions -fasynchronous-unwind-tables, so every instruction that can
//     fault has unwind information; the handler makes the faulting instruction look like a
//     call of a function that throws, and the faulting function's own destructors run too.
//   ARM64 (fault_table_unwind_arm64.cpp): clang drops -fnon-call-exceptions, so the tables
//     cover call sites only. The handler steps out of the faulting frame with the system's
//     table unwinder, walks the frames up to the boundary reading each one's exception
//     table (exception_table.cpp), and throws from just above the highest frame the C++
//     runtime would refuse to unwind (a call site its table does not cover). The callers'
//     destructors run; the faulting function's own locals, and those of the frames skipped,
//     are never destroyed. So code that can fault owns nothing: its owners live in its
//     callers.
// - A structured exception raised in code that is not ours (a host's hook or object, or
//   raised by the system on purpose) first goes to that code's own handlers. Only if none
//   takes it does it reach the nearest boundary (CallAcrossBoundary).
//   x86: the boundary is a record in the thread's chain of frame handlers; it unwinds
//     everything inside it (the foreign frames' own cleanup runs) and resumes at the
//     boundary, which throws. Our frames between that boundary and the foreign call are
//     left without their destructors, so boundaries sit where our code hands control to a
//     host.
//   x64 and ARM64 (table_unwind.cpp): the boundary is a frame whose unwind information
//     names our handler; it walks the exception up to our innermost frame and throws from
//     there, as if the foreign call it made had thrown (on ARM64 from the throw site the
//     walk above finds), so our destructors run.
// - A processor fault inside the system's own code is not ours to contain (system_code.cpp):
//   unwinding the system's frames could leave its locks held and the host's next call
//   waiting for ever. Every boundary passes it on to the host's handlers, as if the plug-in
//   were not there. What makes the system fault is refused before a call instead: too
//   little stack, and for a paint too little address space or too few memory mappings
//   (headroom.cpp).
// - A second failure while a throw of the call is on its way (being dispatched or unwound,
//   its destructors running) starts no throw: a frame handler or destructor that fails each
//   time an exception passes would fail again for the new one, for ever. The call leaves
//   for its innermost boundary at once, unwinding nothing more, and ends with its failure
//   result; the exceptions left on their way are lost with their few hundred bytes.
// - The floating-point environment is fixed for the call (machine_registers.h: on x86 and
//   x64 all exceptions masked, round to nearest, the x87 in double precision as Windows
//   starts 32-bit programs; on ARM64 the FPCR's rounding, flush-to-zero and trap bits
//   cleared) and given back exactly, FPSR and status words included, so the picture never
//   depends on the host's modes. Under Wine the system's 32-bit text rasteriser computes
//   with the x87 under this control word; in double precision it rounds as the 64-bit one
//   does with SSE2.
// - On ARM64 nothing of ours trusts x18 to hold the TEB after a system call: the arm64 Wine
//   under test is built with gcc, which uses x18 as a scratch register. The C++ runtime's
//   per-thread exception state lives in fiber-local storage (runtime_thread_state.cpp), the
//   stack's end is asked of the system, and every context the handler resumes gets the
//   system's TEB in x18.
// - A stack overflow in our code has its guard page armed again, so the next one is
//   contained too. The unwinder cannot run on the few kilobytes an overflow leaves, so an
//   overflow always ends at the boundary, with no unwinding. (The arm64 Wine this is tested
//   under never delivers one.)
//
// Cost: one TLS look-up and a few floating-point register moves per exported call; per
// paint the probe of memory mappings, five system calls (about 17 us under Wine; on x86 six,
// in the reservation that proves the address space, about 22 us); the handler does nothing
// for faults outside a contained call.
#include "plugin/containment/fault_guard.h"

#include "plugin/containment/fault_guard_machine.h"
#include "plugin/containment/headroom.h"
#include "plugin/containment/machine_registers.h"
#include "plugin/containment/structured_exception.h"
#include "plugin/containment/system_code.h"

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <exception>

namespace pvw {

namespace fault {

namespace {

DWORD g_scopeSlot = TLS_OUT_OF_INDEXES;
PVOID g_vectoredHandler = nullptr;
std::uintptr_t g_codeBegin = 0;
std::uintptr_t g_codeEnd = 0;
std::terminate_handler g_previousTerminate = nullptr;

// The exception that a structured exception's code stands for.
[[noreturn]] void ThrowFault(DWORD code, void* address) {
    EXCEPTION_RECORD record{};
    record.ExceptionCode = code;
    record.ExceptionAddress = address;
    EXCEPTION_POINTERS pointers{&record, nullptr};
    TranslateStructuredException(code, &pointers);
}

// A C++ exception that finds no landing pad (a fault inside library code built without
// unwind information for it) would end the host; inside a contained call it ends at the
// innermost boundary instead.
[[noreturn]] void OnTerminate() {
    CallScope* scope = CurrentScope();
    if (scope != nullptr && scope->innermost != nullptr)
        ResumeAtInnermostBoundary(EXCEPTION_NONCONTINUABLE_EXCEPTION, nullptr);
    if (g_previousTerminate != nullptr)
        g_previousTerminate();
    std::abort();
}

LONG CALLBACK OnVectoredException(EXCEPTION_POINTERS* info) {
    CallScope* scope = CurrentScope();
    if (scope == nullptr || scope->translating)
        return EXCEPTION_CONTINUE_SEARCH;
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    if (IsCxxRuntimeCode(record->ExceptionCode))
        return EXCEPTION_CONTINUE_SEARCH;
    // Only our own code carries the unwind tables that make a throw from the fault safe.
    if (!IsInOwnCode(FaultProgramCounter(*info->ContextRecord)))
        return EXCEPTION_CONTINUE_SEARCH;
    // Too little stack is left to unwind on after an overflow: the boundary takes it, with the
    // stack it had. A throw already under way could meet the failure again.
    if (record->ExceptionCode == EXCEPTION_STACK_OVERFLOW || IsThrowUnderWay(scope))
        return LeaveForBoundary(scope, record, info->ContextRecord);
    return LeaveFaultingInstruction(scope, record, info->ContextRecord);
}

bool FindOwnCode() noexcept {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCWSTR>(&FindOwnCode), &module))
        return false;
    const auto base = reinterpret_cast<std::uintptr_t>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    g_codeBegin = base;
    g_codeEnd = base + nt->OptionalHeader.SizeOfImage;
    return true;
}

void LeaveBoundary(CallScope* scope, Boundary& boundary) noexcept {
    UnlinkFrameHandler(boundary);
    scope->innermost = boundary.outer;
}

// The failure that ended a call at this boundary, as the exception its code stands for.
[[noreturn]] void ThrowFaultOf(CallScope* scope, const Boundary& boundary) {
    scope->translating = false;
    ThrowFault(boundary.code, boundary.address);
}

// What unwinding a call leaves behind that the host would trip over next.
void RepairAfterFailure() noexcept {
    RearmStackGuard();
}

} // namespace

CallScope* CurrentScope() noexcept {
    if (g_scopeSlot == TLS_OUT_OF_INDEXES)
        return nullptr;
    return static_cast<CallScope*>(TlsGetValue(g_scopeSlot));
}

bool IsInOwnCode(std::uintptr_t address) noexcept {
    return address >= g_codeBegin && address < g_codeEnd;
}

void NotePendingFault(CallScope* scope, const EXCEPTION_RECORD* record) noexcept {
    scope->translating = true;
    scope->pendingCode = record->ExceptionCode;
    scope->pendingAddress = record->ExceptionAddress;
}

bool IsThrowUnderWay(const CallScope* scope) noexcept {
    return std::uncaught_exceptions() > scope->uncaughtAtEntry;
}

[[noreturn]] void ResumeAtInnermostBoundary(DWORD code, void* address) noexcept {
    Boundary* boundary = CurrentScope()->innermost;
    boundary->code = code;
    boundary->address = address;
    PVW_RESUME_AT(boundary->jump);
}

} // namespace fault

using namespace fault;

extern "C" [[noreturn]] void PvwThrowPendingFault() {
    CallScope* scope = CurrentScope();
    const DWORD code = scope->pendingCode;
    void* const address = scope->pendingAddress;
    scope->translating = false;
    ThrowFault(code, address);
}

// Kept out of line, with every register the caller may keep a value in saved on entry: a
// resumption may restore only the stack and frame pointers, and leaving this function
// (return or unwind) then gives the caller its registers back from the saved copies.
__attribute__((noinline)) void CallAcrossBoundary(void (*body)(void*), void* context) {
    PVW_SAVE_CALLEE_SAVED_REGISTERS();
    CallScope* scope = CurrentScope();
    if (scope == nullptr) {
        body(context);
        return;
    }
    Boundary boundary{};
    boundary.outer = scope->innermost;
    if (PVW_SAVE_RESUME_POINT(boundary.jump) != 0) {
        scope = CurrentScope();
        LeaveBoundary(scope, boundary);
        ThrowFaultOf(scope, boundary);
    }
    LinkFrameHandler(boundary);
    scope->innermost = &boundary;
    bool unwoundToHere = false;
    try {
        unwoundToHere = CallUnderBoundaryHandler(body, context);
    } catch (...) {
        LeaveBoundary(scope, boundary);
        throw;
    }
    LeaveBoundary(scope, boundary);
    if (unwoundToHere)
        ThrowFaultOf(scope, boundary);
}

bool InstallFaultTranslation() noexcept {
    if (g_vectoredHandler != nullptr)
        return true;
    if (g_scopeSlot == TLS_OUT_OF_INDEXES) {
        g_scopeSlot = TlsAlloc();
        if (g_scopeSlot == TLS_OUT_OF_INDEXES)
            return false;
    }
    if (!FindOwnCode() || !FindSystemCode())
        return false;
    g_vectoredHandler = AddVectoredExceptionHandler(1, &OnVectoredException);
    if (g_vectoredHandler == nullptr)
        return false; // tried again by the next call
    // Only once the handler is in: a second try must not take our own terminate handler
    // for the one to fall back on, which would then call itself for ever.
    g_previousTerminate = std::set_terminate(&OnTerminate);
    return true;
}

void RemoveFaultTranslation() noexcept {
    if (g_vectoredHandler != nullptr) {
        RemoveVectoredExceptionHandler(g_vectoredHandler);
        g_vectoredHandler = nullptr;
        std::set_terminate(g_previousTerminate);
    }
    if (g_scopeSlot != TLS_OUT_OF_INDEXES) {
        TlsFree(g_scopeSlot);
        g_scopeSlot = TLS_OUT_OF_INDEXES;
    }
    ReleaseMachineState();
}

bool RunContained(void (*body)(void*), void* context) noexcept {
    if (!HasStackRoom())
        return false;
    if (g_vectoredHandler == nullptr && !InstallFaultTranslation()) {
        // Without the handler only thrown exceptions can be contained.
        try {
            body(context);
            return true;
        } catch (...) {
            return false;
        }
    }
    FloatingPointState hostState;
    EnterFixedFloatingPoint(hostState);
    CallScope scope{};
    scope.outer = CurrentScope();
    // Asked here, outside any handler: the runtime makes the thread's count on first use.
    scope.uncaughtAtEntry = std::uncaught_exceptions();
    TlsSetValue(g_scopeSlot, &scope);
    bool completed = false;
    try {
        CallAcrossBoundary(body, context);
        completed = true;
    } catch (...) {
    }
    TlsSetValue(g_scopeSlot, scope.outer);
    if (!completed)
        RepairAfterFailure();
    LeaveFixedFloatingPoint(hostState);
    return completed;
}

} // namespace pvw
