#pragma once
// What x64 and ARM64 share in leaving a faulting call with the system's table unwinding
// (.pdata/.xdata): table_unwind.cpp holds the boundary's handler and the walk over frames;
// each machine's file (fault_table_unwind_x64.cpp, fault_table_unwind_arm64.cpp) the code
// that differs, behind the few functions below.
#include "plugin/containment/fault_guard_machine.h"

#include <windows.h>

#include <cstdint>

namespace pvw::fault {

// body(context) called from a frame whose unwind information names PvwUnhandledAtBoundary.
// Returns 0, or 1 when a structured exception that nothing inside handled was unwound to it
// (the unwind resumes at PvwCallWithHandlerResume with 1 as the result). Each machine's file
// writes it in assembly.
extern "C" int PvwCallWithHandler(void (*body)(void*), void* context);
extern "C" void PvwCallWithHandlerResume();
extern "C" void PvwCallWithHandlerEnd();

// One frame's unwind, as the system's table unwinder does it.
struct Frame {
    std::uintptr_t functionStart = 0; // 0: a leaf without unwind data
    void* handler = nullptr;          // the frame's language handler, if it has one
    const std::uint8_t* handlerData = nullptr;
};

// Common part (table_unwind.cpp).
// Moves context from the frame it is in to that frame's caller.
Frame StepOut(CONTEXT& context, PUNWIND_HISTORY_TABLE history) noexcept;
// Walks the fault's context up through foreign frames to the first frame of our own code.
bool UnwindToOwnFrame(CONTEXT& context, PUNWIND_HISTORY_TABLE history) noexcept;

// The machine's part.
// A leaf function without unwind data: its caller's context.
void StepOutOfLeaf(CONTEXT& context) noexcept;
// From a fault's context, the context of the call site of ours to throw from. False when
// there is none between the fault and the boundary.
bool PlanThrowFromOwnFrame(CONTEXT& context, PUNWIND_HISTORY_TABLE history) noexcept;
// Lets the thread go on from context as if its call had thrown the pending fault.
void ThrowFromCallSite(CONTEXT& context) noexcept;
// Sets context to go on at the innermost boundary, which throws the failure of record.
void ResumeAtBoundaryFrom(CONTEXT& context, const EXCEPTION_RECORD* record) noexcept;
NT_TIB* ThreadInformation() noexcept;

} // namespace pvw::fault
