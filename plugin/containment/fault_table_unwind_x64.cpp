// x64 and ARM64: leaving a faulting call with the system's table unwinding (.pdata/.xdata).
//
// The boundary is a frame whose unwind information names PvwUnhandledAtBoundary as its
// handler: a structured exception that nothing inside handled reaches it.
//
// x64: GCC's tables cover every instruction (-fnon-call-exceptions), so a fault at our own
// instruction is left by making it look like a call of the thrower: the return address one
// past the fault goes on the stack and the thread resumes in the thrower.
//
// ARM64: clang's tables cover call sites only, and a function with no throwing call has none
// at all. A throw from the faulting instruction itself ends in std::terminate, or, in a leaf
// without unwind data, in the system's dispatcher forever. So the handler steps out of the
// faulting frame, walks up to the boundary reading each frame's exception table, and lets
// the thread throw from the frame just above the highest one the C++ runtime would not
// unwind through, as if that frame's call had thrown: Lr = its return address, Pc = the
// thrower, every callee-saved register as the unwinder restored it (x18, the TEB, untouched).
#include "plugin/containment/fault_guard_machine.h"

#include <windows.h>

#include <cstdint>
#include <cstdlib>

namespace pvw::fault {

extern "C" EXCEPTION_DISPOSITION PvwUnhandledAtBoundary(EXCEPTION_RECORD* record, void* frame,
                                                        CONTEXT* faultContext,
                                                        DISPATCHER_CONTEXT* dispatch);

// body(context) called from a frame whose unwind information names PvwUnhandledAtBoundary.
// Returns 0, or 1 when a structured exception that nothing inside handled was unwound to it
// (the unwind resumes at PvwCallWithHandlerResume with 1 as the result).
extern "C" int PvwCallWithHandler(void (*body)(void*), void* context);
extern "C" void PvwCallWithHandlerResume();
extern "C" void PvwCallWithHandlerEnd();

#if defined(PVW_MACHINE_X64)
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
#else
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
#endif

#if defined(PVW_MACHINE_ARM64)
namespace {

// The thread's TEB as the system knows it. x18 should hold it, but the arm64 Wine under test
// is built with gcc, whose code uses x18 as a scratch register: after some of its functions
// (GetLocaleInfoW, for one) x18 points into its locale data. A context we resume gets the
// TEB back in x18.
DWORD64 SystemTeb() noexcept {
    using CurrentTeb = void*(WINAPI*)();
    static const auto currentTeb = reinterpret_cast<CurrentTeb>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtCurrentTeb")));
    return currentTeb != nullptr ? reinterpret_cast<DWORD64>(currentTeb()) : 0;
}

void GiveBackTeb(CONTEXT& context) noexcept {
    const DWORD64 teb = SystemTeb();
    if (teb != 0)
        context.X18 = teb;
}

// The C++ runtime's exception state of each thread (its caught exceptions and the count of
// uncaught ones), kept in fiber-local storage instead of compiler thread-local storage,
// which is found through x18 (above): a throw after such a system call read and wrote
// through a wild pointer, and leaked every exception object.
struct ExceptionGlobals {
    void* caughtExceptions;
    unsigned int uncaughtExceptions;
    void* spare; // room for what other runtime builds keep here
};

SRWLOCK g_exceptionSlotLock = SRWLOCK_INIT;
DWORD g_exceptionSlot = FLS_OUT_OF_INDEXES;

void WINAPI FreeExceptionGlobals(void* globals) {
    if (globals != nullptr)
        HeapFree(GetProcessHeap(), 0, globals);
}

DWORD ExceptionSlot() noexcept {
    AcquireSRWLockShared(&g_exceptionSlotLock);
    DWORD slot = g_exceptionSlot;
    ReleaseSRWLockShared(&g_exceptionSlotLock);
    if (slot != FLS_OUT_OF_INDEXES)
        return slot;
    AcquireSRWLockExclusive(&g_exceptionSlotLock);
    if (g_exceptionSlot == FLS_OUT_OF_INDEXES)
        g_exceptionSlot = FlsAlloc(&FreeExceptionGlobals);
    slot = g_exceptionSlot;
    ReleaseSRWLockExclusive(&g_exceptionSlotLock);
    return slot;
}

} // namespace

extern "C" void* __cxa_get_globals_fast() {
    const DWORD slot = ExceptionSlot();
    return slot == FLS_OUT_OF_INDEXES ? nullptr : FlsGetValue(slot);
}

extern "C" void* __cxa_get_globals() {
    if (void* globals = __cxa_get_globals_fast())
        return globals;
    const DWORD slot = ExceptionSlot();
    void* globals = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(ExceptionGlobals));
    if (slot == FLS_OUT_OF_INDEXES || globals == nullptr || !FlsSetValue(slot, globals))
        std::abort(); // as the runtime's own does: no exception can be thrown without it
    return globals;
}

void ReleaseMachineState() noexcept {
    AcquireSRWLockExclusive(&g_exceptionSlotLock);
    if (g_exceptionSlot != FLS_OUT_OF_INDEXES) {
        FlsFree(g_exceptionSlot); // frees every thread's state through the callback
        g_exceptionSlot = FLS_OUT_OF_INDEXES;
    }
    ReleaseSRWLockExclusive(&g_exceptionSlotLock);
}
#else
void ReleaseMachineState() noexcept {}
#endif

namespace {

std::uintptr_t& ProgramCounter(CONTEXT& context) noexcept {
#if defined(PVW_MACHINE_X64)
    return reinterpret_cast<std::uintptr_t&>(context.Rip);
#else
    return reinterpret_cast<std::uintptr_t&>(context.Pc);
#endif
}

// One frame's unwind, as the system's table unwinder does it.
struct Frame {
    std::uintptr_t functionStart = 0; // 0: a leaf without unwind data
    void* handler = nullptr;          // the frame's language handler, if it has one
    const std::uint8_t* handlerData = nullptr;
};

// Moves context from the frame it is in to that frame's caller.
Frame StepOut(CONTEXT& context, PUNWIND_HISTORY_TABLE history) noexcept {
    Frame frame;
    DWORD64 imageBase = 0;
    const std::uintptr_t pc = ProgramCounter(context);
    PRUNTIME_FUNCTION function = RtlLookupFunctionEntry(pc, &imageBase, history);
    if (function == nullptr) {
        // A leaf function: its return address is on top of the stack, or in Lr.
#if defined(PVW_MACHINE_X64)
        context.Rip = *reinterpret_cast<const DWORD64*>(context.Rsp);
        context.Rsp += 8;
#else
        context.Pc = context.Lr;
#endif
        return frame;
    }
    frame.functionStart = static_cast<std::uintptr_t>(imageBase + function->BeginAddress);
    void* handlerData = nullptr;
    DWORD64 establisher = 0;
    frame.handler = reinterpret_cast<void*>(RtlVirtualUnwind(
        UNW_FLAG_EHANDLER, imageBase, pc, function, &context, &handlerData, &establisher, nullptr));
    frame.handlerData = static_cast<const std::uint8_t*>(handlerData);
    return frame;
}

// Walks the fault's context up through foreign frames to the first frame of our own code.
bool UnwindToOwnFrame(CONTEXT& context, PUNWIND_HISTORY_TABLE history) noexcept {
    for (int depth = 0; depth < 256; ++depth) {
        if (IsInOwnCode(ProgramCounter(context)))
            return true;
        StepOut(context, history);
        if (ProgramCounter(context) == 0)
            return false;
    }
    return false;
}

// Lets the thread go on from context as if its call had thrown the pending fault.
void ThrowFromCallSite(CONTEXT& context) noexcept {
#if defined(PVW_MACHINE_X64)
    context.Rsp -= 8;
    *reinterpret_cast<DWORD64*>(context.Rsp) = context.Rip;
    context.Rip = reinterpret_cast<DWORD64>(&PvwFaultTrampoline);
#else
    context.Lr = context.Pc;
    context.Pc = reinterpret_cast<DWORD64>(&PvwThrowPendingFault);
#endif
}

#if defined(PVW_MACHINE_ARM64)
extern "C" EXCEPTION_DISPOSITION __gxx_personality_seh0(EXCEPTION_RECORD*, void*, CONTEXT*,
                                                        DISPATCHER_CONTEXT*);

// The DWARF pointer encodings that exception tables use.
constexpr std::uint8_t kEncodingOmit = 0xFF;
constexpr std::uint8_t kEncodingFormat = 0x0F;
constexpr std::uint8_t kEncodingAbsolute = 0x00;
constexpr std::uint8_t kEncodingUleb128 = 0x01;
constexpr std::uint8_t kEncodingUdata2 = 0x02;
constexpr std::uint8_t kEncodingUdata4 = 0x03;
constexpr std::uint8_t kEncodingUdata8 = 0x04;
constexpr std::uint8_t kEncodingSdata2 = 0x0A;
constexpr std::uint8_t kEncodingSdata4 = 0x0B;
constexpr std::uint8_t kEncodingSdata8 = 0x0C;

// Reads one value of a call-site table; false for an encoding tables here never use.
bool ReadEncoded(const std::uint8_t*& at, std::uint8_t encoding, std::uint64_t& value) noexcept {
    auto take = [&at](auto sample) {
        decltype(sample) read;
        __builtin_memcpy(&read, at, sizeof read);
        at += sizeof read;
        return read;
    };
    switch (encoding & kEncodingFormat) {
    case kEncodingUleb128: {
        value = 0;
        unsigned shift = 0;
        std::uint8_t byte = 0;
        do {
            byte = *at++;
            if (shift < 64)
                value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            shift += 7;
        } while ((byte & 0x80) != 0);
        return true;
    }
    case kEncodingAbsolute:
    case kEncodingUdata8:
    case kEncodingSdata8:
        value = take(std::uint64_t{});
        return true;
    case kEncodingUdata2:
        value = take(std::uint16_t{});
        return true;
    case kEncodingSdata2:
        value = static_cast<std::uint64_t>(static_cast<std::int64_t>(take(std::int16_t{})));
        return true;
    case kEncodingUdata4:
        value = take(std::uint32_t{});
        return true;
    case kEncodingSdata4:
        value = static_cast<std::uint64_t>(static_cast<std::int64_t>(take(std::int32_t{})));
        return true;
    default:
        return false;
    }
}

// Whether the frame's exception table covers the call at `call`: the C++ runtime calls
// std::terminate when an exception passes a call its table leaves out.
bool CoversCall(const Frame& frame, std::uintptr_t call) noexcept {
    const std::uint8_t* at = frame.handlerData;
    std::uint64_t ignored = 0;
    const std::uint8_t landingPadBaseEncoding = *at++;
    if (landingPadBaseEncoding != kEncodingOmit &&
        !ReadEncoded(at, landingPadBaseEncoding, ignored))
        return false;
    const std::uint8_t typeEncoding = *at++;
    if (typeEncoding != kEncodingOmit && !ReadEncoded(at, kEncodingUleb128, ignored))
        return false;
    const std::uint8_t callSiteEncoding = *at++;
    std::uint64_t tableLength = 0;
    if (!ReadEncoded(at, kEncodingUleb128, tableLength))
        return false;
    const std::uint8_t* const end = at + tableLength;
    const std::uint64_t offset = call - frame.functionStart;
    while (at < end) {
        std::uint64_t start = 0, length = 0, landingPad = 0, action = 0;
        if (!ReadEncoded(at, callSiteEncoding, start) ||
            !ReadEncoded(at, callSiteEncoding, length) ||
            !ReadEncoded(at, callSiteEncoding, landingPad) ||
            !ReadEncoded(at, kEncodingUleb128, action))
            return false;
        if (offset >= start && offset < start + length)
            return true;
    }
    return false;
}

bool IsBoundaryFrame(std::uintptr_t pc) noexcept {
    return pc >= reinterpret_cast<std::uintptr_t>(&PvwCallWithHandler) &&
           pc < reinterpret_cast<std::uintptr_t>(&PvwCallWithHandlerEnd);
}

// Whether an exception thrown through the frame at context's call site comes out above it.
// The frame is left in context's caller.
bool CanThrowThrough(CONTEXT& context, PUNWIND_HISTORY_TABLE history) noexcept {
    const std::uintptr_t returnAddress = ProgramCounter(context);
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
    return CoversCall(frame, returnAddress - 4); // the call instruction itself
}

// From context, at a call site of ours, finds where a throw unwinds every frame up to the
// boundary: the call site itself, or that of the caller of the highest frame that cannot
// be thrown through. False when the walk does not reach the boundary.
bool FindThrowSite(CONTEXT& context, PUNWIND_HISTORY_TABLE history) noexcept {
    CONTEXT walk = context;
    for (int depth = 0; depth < 256; ++depth) {
        const std::uintptr_t pc = ProgramCounter(walk);
        if (IsBoundaryFrame(pc))
            return true;
        if (pc == 0)
            return false;
        if (!CanThrowThrough(walk, history))
            context = walk;
    }
    return false;
}
#endif

} // namespace

namespace {

#if defined(PVW_MACHINE_X64)
// Best: throw from our innermost frame, as if the foreign call it made had thrown, so that
// every destructor of ours runs. The foreign frames are left as they are.
bool PlanThrowFromOwnFrame(CONTEXT& context, PUNWIND_HISTORY_TABLE history) noexcept {
    return UnwindToOwnFrame(context, history);
}
#else
bool PlanThrowFromOwnFrame(CONTEXT& context, PUNWIND_HISTORY_TABLE history) noexcept {
    return UnwindToOwnFrame(context, history) && FindThrowSite(context, history);
}
#endif

} // namespace

extern "C" EXCEPTION_DISPOSITION PvwUnhandledAtBoundary(EXCEPTION_RECORD* record, void* frame,
                                                        CONTEXT* faultContext,
                                                        DISPATCHER_CONTEXT* dispatch) {
    const DWORD code = record->ExceptionCode;
    if ((record->ExceptionFlags & kUnwindingFlags) != 0 || IsCxxRuntimeCode(code))
        return ExceptionContinueSearch;
    CallScope* scope = CurrentScope();
    if (scope == nullptr || scope->innermost == nullptr)
        return ExceptionContinueSearch;
    // Only the registers travel: a fault context may announce an extended state area beyond
    // the structure, which the copy does not carry and the system would then refuse.
    CONTEXT own = *faultContext;
    own.ContextFlags = CONTEXT_FULL;
    if (PlanThrowFromOwnFrame(own, dispatch->HistoryTable)) {
        NotePendingFault(scope, record);
        ThrowFromCallSite(own);
#if defined(PVW_MACHINE_ARM64)
        GiveBackTeb(own);
#endif
        RtlRestoreContext(&own, nullptr);
    }
    scope->innermost->code = code;
    scope->innermost->address = record->ExceptionAddress;
    // Otherwise unwind to the boundary: the frames inside get their unwind handlers run.
    CONTEXT scratch;
    RtlUnwindEx(frame, reinterpret_cast<void*>(&PvwCallWithHandlerResume), record,
                reinterpret_cast<void*>(1), &scratch, dispatch->HistoryTable);
    return ExceptionContinueSearch;
}

namespace {

NT_TIB* ThreadInformation() noexcept {
#if defined(PVW_MACHINE_X64)
    NT_TIB* self;
    asm("movq %%gs:0x30, %0" : "=r"(self)); // NT_TIB::Self
    return self;
#else
    return reinterpret_cast<NT_TIB*>(SystemTeb());
#endif
}

} // namespace

void LinkFrameHandler(Boundary& boundary) noexcept {
    if (NT_TIB* tib = ThreadInformation())
        boundary.handlerList = tib->ExceptionList;
}

void UnlinkFrameHandler(Boundary& boundary) noexcept {
    if (NT_TIB* tib = ThreadInformation())
        tib->ExceptionList = static_cast<EXCEPTION_REGISTRATION_RECORD*>(boundary.handlerList);
}

bool CallUnderBoundaryHandler(void (*body)(void*), void* context) {
    return PvwCallWithHandler(body, context) != 0;
}

LONG LeaveFaultingInstruction(CallScope* scope, const EXCEPTION_RECORD* record,
                              CONTEXT* context) noexcept {
    if (record->ExceptionCode == EXCEPTION_STACK_OVERFLOW) {
        // Too little stack is left to unwind on: the boundary takes it, with the stack it had.
        if (scope->innermost == nullptr)
            return EXCEPTION_CONTINUE_SEARCH;
        NotePendingFault(scope, record);
        const auto address = reinterpret_cast<DWORD64>(record->ExceptionAddress);
#if defined(PVW_MACHINE_X64)
        context->Rsp = (context->Rsp & ~static_cast<DWORD64>(15)) - 8;
        context->Rcx = record->ExceptionCode;
        context->Rdx = address;
        context->Rip = reinterpret_cast<DWORD64>(&ResumeAtInnermostBoundary);
#else
        context->Sp &= ~static_cast<DWORD64>(15);
        context->X0 = record->ExceptionCode;
        context->X1 = address;
        context->Pc = reinterpret_cast<DWORD64>(&ResumeAtInnermostBoundary);
        GiveBackTeb(*context);
#endif
        return EXCEPTION_CONTINUE_EXECUTION;
    }
#if defined(PVW_MACHINE_X64)
    NotePendingFault(scope, record);
    context->Rsp -= 8;
    *reinterpret_cast<DWORD64*>(context->Rsp) = context->Rip + 1;
    context->Rip = reinterpret_cast<DWORD64>(&PvwFaultTrampoline);
    return EXCEPTION_CONTINUE_EXECUTION;
#else
    // The faulting frame itself cannot be thrown through at the fault: step out of it first.
    CONTEXT walk = *context;
    UNWIND_HISTORY_TABLE history{};
    StepOut(walk, &history);
    if (!IsInOwnCode(walk.Pc) || !FindThrowSite(walk, &history)) {
        if (scope->innermost == nullptr)
            return EXCEPTION_CONTINUE_SEARCH;
        NotePendingFault(scope, record);
        context->X0 = record->ExceptionCode;
        context->X1 = reinterpret_cast<DWORD64>(record->ExceptionAddress);
        context->Pc = reinterpret_cast<DWORD64>(&ResumeAtInnermostBoundary);
        GiveBackTeb(*context);
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    NotePendingFault(scope, record);
    ThrowFromCallSite(walk);
    const DWORD flags = context->ContextFlags;
    *context = walk;
    context->ContextFlags = flags;
    GiveBackTeb(*context);
    return EXCEPTION_CONTINUE_EXECUTION;
#endif
}

} // namespace pvw::fault
