// x64: leaving a faulting call with the system's table unwinding (table_unwind.cpp).
//
// GCC's tables cover every instruction (-fnon-call-exceptions), so a fault at our own
// instruction is left by making it look like a call of the thrower: the return address one
// past the fault goes on the stack and the thread resumes in the thrower. A fault that
// reaches the boundary from foreign frames is thrown from our innermost frame, as if the
// foreign call it made had thrown, so that every destructor of ours runs.
#include "plugin/containment/table_unwind.h"

namespace pvw::fault {

asm(".text\n"
    ".globl PvwCallWithHandler\n"
    ".def PvwCallWithHandler; .scl 2; .type 32; .endef\n"
    ".seh_proc PvwCallWithHandler\n"
    "PvwCallWithHandler:\n"
    "    subq $40, %rsp\n"
    "    .seh_stackalloc 40\n"
    "    .seh_endprologue\n"
    "    .seh_handler PvwUnhandledAtBoundary, @except\n"
    "    movq %rcx, %rax\n"
    "    movq %rdx, %rcx\n"
    "    callq *%rax\n"
    "    xorl %eax, %eax\n"
    ".globl PvwCallWithHandlerResume\n"
    "PvwCallWithHandlerResume:\n"
    "    addq $40, %rsp\n"
    "    ret\n"
    ".globl PvwCallWithHandlerEnd\n"
    "PvwCallWithHandlerEnd:\n"
    ".seh_endproc\n");

// Entered in place of the faulting instruction, with the return address already pushed. The
// stack's alignment is not that of a call: a leaf faults with the stack as its caller's call
// left it, 8 off, and the thrower's own context capture (fxsave) then faults on a misaligned
// area, nested, over and over, until the stack runs out. So the trampoline is a frame of its
// own that aligns the stack and calls the thrower; its frame pointer lets the unwinder step
// over the padding back to the faulting instruction with the stack it had.
extern "C" void PvwFaultTrampoline();
asm(".text\n"
    ".globl PvwFaultTrampoline\n"
    ".def PvwFaultTrampoline; .scl 2; .type 32; .endef\n"
    ".seh_proc PvwFaultTrampoline\n"
    "PvwFaultTrampoline:\n"
    "    pushq %rbp\n"
    "    .seh_pushreg %rbp\n"
    "    movq %rsp, %rbp\n"
    "    .seh_setframe %rbp, 0\n"
    "    .seh_endprologue\n"
    "    andq $-16, %rsp\n"
    "    subq $32, %rsp\n"
    "    callq PvwThrowPendingFault\n"
    "    int3\n"
    ".seh_endproc\n");

void StepOutOfLeaf(CONTEXT& context) noexcept {
    // Its return address is on top of the stack.
    context.Rip = *reinterpret_cast<const DWORD64*>(context.Rsp);
    context.Rsp += 8;
}

bool PlanThrowFromOwnFrame(CONTEXT& context, PUNWIND_HISTORY_TABLE history) noexcept {
    return UnwindToOwnFrame(context, history);
}

void ThrowFromCallSite(CONTEXT& context) noexcept {
    context.Rsp -= 8;
    *reinterpret_cast<DWORD64*>(context.Rsp) = context.Rip;
    context.Rip = reinterpret_cast<DWORD64>(&PvwFaultTrampoline);
}

NT_TIB* ThreadInformation() noexcept {
    NT_TIB* self;
    asm("movq %%gs:0x30, %0" : "=r"(self)); // NT_TIB::Self
    return self;
}

void ReleaseMachineState() noexcept {}

void ResumeAtBoundaryFrom(CONTEXT& context, const EXCEPTION_RECORD* record) noexcept {
    context.Rsp = (context.Rsp & ~static_cast<DWORD64>(15)) - 8;
    context.Rcx = record->ExceptionCode;
    context.Rdx = reinterpret_cast<DWORD64>(record->ExceptionAddress);
    context.Rip = reinterpret_cast<DWORD64>(&ResumeAtInnermostBoundary);
}

LONG LeaveFaultingInstruction(CallScope* scope, const EXCEPTION_RECORD* record,
                              CONTEXT* context) noexcept {
    NotePendingFault(scope, record);
    // One past the fault, as a call's return address lies past the call: the unwinder looks
    // up the byte before it, which is the faulting instruction.
    context->Rip += 1;
    ThrowFromCallSite(*context);
    return EXCEPTION_CONTINUE_EXECUTION;
}

} // namespace pvw::fault
