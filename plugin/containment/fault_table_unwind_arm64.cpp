// ARM64: leaving a faulting call with the system's table unwinding (table_unwind.cpp).
//
// Clang's tables cover call sites only, and a function with no throwing call has none at
// all. A throw from the faulting instruction itself ends in std::terminate, or, in a leaf
// without unwind data, in the system's dispatcher forever. So the handler steps out of the
// faulting frame, walks up to the boundary reading each frame's exception table, and lets
// the thread throw from the frame just above the highest one the C++ runtime would not
// unwind through, as if that frame's call had thrown: Lr = its return address, Pc = the
// thrower, every callee-saved register as the unwinder restored it, and x18 the TEB.
#include "plugin/containment/exception_table.h"
#include "plugin/containment/runtime_thread_state.h"
#include "plugin/containment/table_unwind.h"

namespace pvw::fault {

asm(".text\n"
    ".globl PvwCallWithHandler\n"
    ".def PvwCallWithHandler; .scl 2; .type 32; .endef\n"
    ".p2align 2\n"
    ".seh_proc PvwCallWithHandler\n"
    "PvwCallWithHandler:\n"
    "    .seh_handler PvwUnhandledAtBoundary, @except\n"
    "    stp x29, x30, [sp, #-16]!\n"
    "    .seh_save_fplr_x 16\n"
    "    .seh_endprologue\n"
    "    mov x16, x0\n"
    "    mov x0, x1\n"
    "    blr x16\n"
    "    mov w0, #0\n"
    ".globl PvwCallWithHandlerResume\n"
    "PvwCallWithHandlerResume:\n"
    "    .seh_startepilogue\n"
    "    ldp x29, x30, [sp], #16\n"
    "    .seh_save_fplr_x 16\n"
    "    .seh_endepilogue\n"
    "    ret\n"
    ".globl PvwCallWithHandlerEnd\n"
    "PvwCallWithHandlerEnd:\n"
    "    .seh_endfunclet\n"
    ".seh_endproc\n");

// A resumption point: the registers a call must keep (x19-x30, sp, d8-d15).
asm(".text\n"
    ".globl PvwSaveResumePoint\n"
    ".p2align 2\n"
    "PvwSaveResumePoint:\n"
    "    stp x19, x20, [x0, #0]\n"
    "    stp x21, x22, [x0, #16]\n"
    "    stp x23, x24, [x0, #32]\n"
    "    stp x25, x26, [x0, #48]\n"
    "    stp x27, x28, [x0, #64]\n"
    "    stp x29, x30, [x0, #80]\n"
    "    mov x16, sp\n"
    "    str x16, [x0, #96]\n"
    "    stp d8, d9, [x0, #104]\n"
    "    stp d10, d11, [x0, #120]\n"
    "    stp d12, d13, [x0, #136]\n"
    "    stp d14, d15, [x0, #152]\n"
    "    mov w0, #0\n"
    "    ret\n"
    ".globl PvwResumeAt\n"
    ".p2align 2\n"
    "PvwResumeAt:\n"
    "    ldp x19, x20, [x0, #0]\n"
    "    ldp x21, x22, [x0, #16]\n"
    "    ldp x23, x24, [x0, #32]\n"
    "    ldp x25, x26, [x0, #48]\n"
    "    ldp x27, x28, [x0, #64]\n"
    "    ldp x29, x30, [x0, #80]\n"
    "    ldr x16, [x0, #96]\n"
    "    mov sp, x16\n"
    "    ldp d8, d9, [x0, #104]\n"
    "    ldp d10, d11, [x0, #120]\n"
    "    ldp d12, d13, [x0, #136]\n"
    "    ldp d14, d15, [x0, #152]\n"
    "    mov w0, #1\n"
    "    ret\n");
static_assert(kResumeWords * 8 >= 168, "the resumption point's registers fit");

extern "C" EXCEPTION_DISPOSITION __gxx_personality_seh0(EXCEPTION_RECORD*, void*, CONTEXT*,
                                                        DISPATCHER_CONTEXT*);

namespace {

// The thread's TEB as the system knows it. x18 should hold it, but the arm64 Wine under test
// is built with gcc, whose code uses x18 as a scratch register: after some of its functions
// (GetLocaleInfoW, for one) x18 points into its locale data.
DWORD64 SystemTeb() noexcept {
    using CurrentTeb = void*(WINAPI*)();
    static const auto currentTeb = reinterpret_cast<CurrentTeb>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtCurrentTeb")));
    return currentTeb != nullptr ? reinterpret_cast<DWORD64>(currentTeb()) : 0;
}

// Every context the handlers resume carries the TEB in x18, whatever the unwound code left
// there.
void PrepareToResume(CONTEXT& context) noexcept {
    const DWORD64 teb = SystemTeb();
    if (teb != 0)
        context.X18 = teb;
}

bool IsBoundaryFrame(std::uintptr_t pc) noexcept {
    return pc >= reinterpret_cast<std::uintptr_t>(&PvwCallWithHandler) &&
           pc < reinterpret_cast<std::uintptr_t>(&PvwCallWithHandlerEnd);
}

// Whether an exception thrown through the frame at context's call site comes out above it.
// The frame is left in context's caller.
bool CanThrowThrough(CONTEXT& context, PUNWIND_HISTORY_TABLE history) noexcept {
    const std::uintptr_t returnAddress = FaultProgramCounter(context);
    if (!IsInOwnCode(returnAddress)) {
        StepOut(context, history);
        return false; // a foreign frame's handlers would see our exception
    }
    const Frame frame = StepOut(context, history);
    if (frame.handler == nullptr)
        return true; // nothing to run there, nothing to refuse
    if (frame.handler != reinterpret_cast<void*>(&__gxx_personality_seh0) ||
        frame.handlerData == nullptr)
        return false;
    // The call instruction itself.
    return CoversCall(frame.handlerData, frame.functionStart, returnAddress - 4);
}

// From context, at a call site of ours, finds where a throw unwinds every frame up to the
// boundary: the call site itself, or that of the caller of the highest frame that cannot
// be thrown through. False when the walk does not reach the boundary.
bool FindThrowSite(CONTEXT& context, PUNWIND_HISTORY_TABLE history) noexcept {
    CONTEXT walk = context;
    for (int depth = 0; depth < 256; ++depth) {
        const std::uintptr_t pc = FaultProgramCounter(walk);
        if (IsBoundaryFrame(pc))
            return true;
        if (pc == 0)
            return false;
        if (!CanThrowThrough(walk, history))
            context = walk;
    }
    return false;
}

} // namespace

void StepOutOfLeaf(CONTEXT& context) noexcept {
    context.Pc = context.Lr;
}

bool PlanThrowFromOwnFrame(CONTEXT& context, PUNWIND_HISTORY_TABLE history) noexcept {
    return UnwindToOwnFrame(context, history) && FindThrowSite(context, history);
}

void ThrowFromCallSite(CONTEXT& context) noexcept {
    context.Lr = context.Pc;
    context.Pc = reinterpret_cast<DWORD64>(&PvwThrowPendingFault);
    PrepareToResume(context);
}

NT_TIB* ThreadInformation() noexcept {
    return reinterpret_cast<NT_TIB*>(SystemTeb());
}

void ReleaseMachineState() noexcept {
    ReleaseRuntimeThreadState();
}

void ResumeAtBoundaryFrom(CONTEXT& context, const EXCEPTION_RECORD* record) noexcept {
    context.Sp &= ~static_cast<DWORD64>(15);
    context.X0 = record->ExceptionCode;
    context.X1 = reinterpret_cast<DWORD64>(record->ExceptionAddress);
    context.Pc = reinterpret_cast<DWORD64>(&ResumeAtInnermostBoundary);
    PrepareToResume(context);
}

LONG LeaveFaultingInstruction(CallScope* scope, const EXCEPTION_RECORD* record,
                              CONTEXT* context) noexcept {
    // The faulting frame itself cannot be thrown through at the fault: step out of it first.
    // With no call site to throw from, the boundary takes it.
    CONTEXT walk = *context;
    UNWIND_HISTORY_TABLE history{};
    StepOut(walk, &history);
    if (!IsInOwnCode(walk.Pc) || !FindThrowSite(walk, &history))
        return LeaveForBoundary(scope, record, context);
    NotePendingFault(scope, record);
    ThrowFromCallSite(walk);
    const DWORD flags = context->ContextFlags;
    *context = walk;
    context->ContextFlags = flags;
    return EXCEPTION_CONTINUE_EXECUTION;
}

} // namespace pvw::fault
