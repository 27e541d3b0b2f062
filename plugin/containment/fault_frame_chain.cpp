// x86: leaving a faulting call through the thread's chain of frame handlers (fs:[0]).
//
// A fault at our own instruction resumes in a trampoline that makes the instruction look like
// a call of the thrower; GCC's DWARF tables (-fnon-call-exceptions) cover that instruction,
// so every frame of ours unwinds, the faulting one included. What no frame inside a boundary
// handles reaches the boundary's record in the chain, which unwinds the frames inside and
// resumes at the boundary. A stack overflow always goes that way: the unwinder would need
// more stack than the overflow leaves.
#include "plugin/containment/fault_guard_machine.h"
#include "plugin/containment/system_code.h"

#include <windows.h>

#include <intrin.h>

#include <cstdint>

namespace pvw::fault {

extern "C" std::uintptr_t PvwPendingResumeAddress() {
    return CurrentScope()->resumeAddress;
}

// Entered in place of the faulting instruction: it makes the stack look as if that
// instruction had called PvwThrowPendingFault, so the unwinder starts in the faulting
// function. The return address is one past the fault so that the unwinder's look-up
// (return address - 1) lands on the faulting instruction itself.
extern "C" void PvwFaultTrampoline();
asm(".text\n"
    ".globl _PvwFaultTrampoline\n"
    "_PvwFaultTrampoline:\n"
    "    subl $4, %esp\n"
    "    call _PvwPendingResumeAddress\n"
    "    movl %eax, (%esp)\n"
    "    jmp _PvwThrowPendingFault\n");

namespace {

// Reached only by what no frame inside the boundary handled, whatever its severity.
extern "C" EXCEPTION_DISPOSITION __cdecl OnUnhandledAtBoundary(EXCEPTION_RECORD* record,
                                                               void* frame, CONTEXT*, void*) {
    if ((record->ExceptionFlags & kUnwindingFlags) != 0 || IsSystemCodeFault(record))
        return ExceptionContinueSearch;
    auto* boundary = static_cast<Boundary*>(frame);
    boundary->code = record->ExceptionCode;
    boundary->address = record->ExceptionAddress;
    // The frames inside get their unwind handlers run, as for any handled exception.
    RtlUnwind(frame, nullptr, record, nullptr);
    PVW_RESUME_AT(boundary->jump);
}

} // namespace

void LinkFrameHandler(Boundary& boundary) noexcept {
    boundary.record.handler = reinterpret_cast<void*>(&OnUnhandledAtBoundary);
    boundary.record.previous = reinterpret_cast<Boundary::HandlerRecord*>(__readfsdword(0));
    __writefsdword(0, reinterpret_cast<DWORD>(&boundary.record));
}

void UnlinkFrameHandler(Boundary& boundary) noexcept {
    __writefsdword(0, reinterpret_cast<DWORD>(boundary.record.previous));
}

void ReleaseMachineState() noexcept {}

LONG LeaveForBoundary(CallScope*, const EXCEPTION_RECORD*, CONTEXT*) noexcept {
    return EXCEPTION_CONTINUE_SEARCH; // the boundary's frame handler takes it
}

bool CallUnderBoundaryHandler(void (*body)(void*), void* context) {
    body(context); // the record linked in the chain is the handler
    return false;
}

LONG LeaveFaultingInstruction(CallScope* scope, const EXCEPTION_RECORD* record,
                              CONTEXT* context) noexcept {
    NotePendingFault(scope, record);
    scope->resumeAddress = context->Eip + 1;
    context->Eip = reinterpret_cast<DWORD>(&PvwFaultTrampoline);
    return EXCEPTION_CONTINUE_EXECUTION;
}

} // namespace pvw::fault
