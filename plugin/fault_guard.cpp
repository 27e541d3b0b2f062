// How the plug-in stays up inside someone else's process.
//
// A host process must never see a failure of ours: no exception, no processor fault, no
// changed floating-point modes, no lost stack guard. Every exported call runs inside
// RunContained, and every failure becomes a C++ exception that unwinds our own frames, so
// their destructors undo selections and release what each step created, in reverse order.
//
// - A fault at an instruction of this module (null pointer, division by zero, breakpoint,
//   any code at all) is turned into an exception right there: a vectored handler makes the
//   faulting instruction look like a call of a function that throws. The code is built with
//   -fnon-call-exceptions -fasynchronous-unwind-tables so that every such instruction has
//   unwind information.
// - A structured exception raised in code that is not ours (system code, a host's object)
//   first goes to that code's own handlers. Only if none takes it does it reach the nearest
//   boundary, whose frame handler unwinds everything inside it (the foreign frames' own
//   cleanup runs; on x64 our frames' destructors run too) and resumes at the boundary,
//   which throws. On x86 our frames between that boundary and the foreign call are left
//   without their destructors, so boundaries sit where our code hands control to a host,
//   and system code is kept from faulting at all (below).
// - Prevention where a fault inside system code could not be unwound safely: a call with
//   too little stack left is refused, a paint without address space is refused
//   (headroom.cpp), and the floating-point environment is fixed for the call (all
//   exceptions masked, round to nearest, the x87 in double precision as Windows starts
//   32-bit programs) and given back exactly, so the picture never depends on the host's
//   modes. Under Wine the system's 32-bit text rasteriser computes with the x87 under this
//   control word; in double precision it rounds as the 64-bit one does with SSE2.
// - A stack overflow that still happens has its guard page armed again, so the next one is
//   contained too. The unwinder cannot run on the few kilobytes an overflow leaves, so on
//   x86 an overflow always ends at the boundary.
//
// Cost: one TLS look-up and a few floating-point register moves per exported call, and on
// x86 per paint one reservation of address space as the probe (10 to 20 us under Wine); the
// handler does nothing for faults outside a contained call.
#include "plugin/fault_guard.h"

#include "plugin/headroom.h"
#include "plugin/structured_exception.h"

#include <windows.h>

#include <intrin.h>

#include <cstdint>
#include <cstdlib>
#include <exception>

namespace pvw {

namespace {

// One resumption point. On x86 the record must stay the first member: the frame handler
// receives its address.
struct Boundary {
#if defined(_M_IX86) || defined(__i386__)
    struct HandlerRecord {
        HandlerRecord* previous;
        void* handler;
    } record;
#endif
    Boundary* outer;
    void* jump[5];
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
};

DWORD g_scopeSlot = TLS_OUT_OF_INDEXES;
PVOID g_vectoredHandler = nullptr;
std::uintptr_t g_codeBegin = 0;
std::uintptr_t g_codeEnd = 0;
std::terminate_handler g_previousTerminate = nullptr;

// Raised by the C++ runtime itself on x64 while it throws and unwinds.
constexpr DWORD kGccThrow = 0x20474343;
constexpr DWORD kGccUnwind = 0x21474343;
constexpr DWORD kGccForcedUnwind = 0x22474343;

CallScope* CurrentScope() noexcept {
    if (g_scopeSlot == TLS_OUT_OF_INDEXES)
        return nullptr;
    return static_cast<CallScope*>(TlsGetValue(g_scopeSlot));
}

// A fault that the trampoline is about to throw from where it happened.
void NotePendingFault(CallScope* scope, const EXCEPTION_RECORD* record) noexcept {
    scope->translating = true;
    scope->pendingCode = record->ExceptionCode;
    scope->pendingAddress = record->ExceptionAddress;
}

// The exception that a structured exception's code stands for.
[[noreturn]] void ThrowFault(DWORD code, void* address) {
    EXCEPTION_RECORD record{};
    record.ExceptionCode = code;
    record.ExceptionAddress = address;
    EXCEPTION_POINTERS pointers{&record, nullptr};
    TranslateStructuredException(code, &pointers);
}

bool IsInOwnCode(std::uintptr_t address) noexcept {
    return address >= g_codeBegin && address < g_codeEnd;
}

// The environment a host had on entry, and the one every call of ours runs with.
struct FloatingPointState {
    unsigned char x87[28]; // fnstenv image: control, status and tag words and pointers
    unsigned int mxcsr;
};

// What FNINIT gives: all masked, round to nearest, 64-bit mantissa. The runtime computes sin
// and cos on the x87 in both builds, so this fixes their last bit.
constexpr unsigned short kFixedX87Control = 0x027F;
constexpr unsigned int kFixedMxcsr = 0x1F80; // all masked, nearest, no flush to zero

void EnterFixedFloatingPoint(FloatingPointState& saved) noexcept {
    asm volatile("fnstenv %0" : "=m"(saved.x87));
    asm volatile("fnclex");
    const unsigned short control = kFixedX87Control;
    asm volatile("fldcw %0" : : "m"(control));
    asm volatile("stmxcsr %0" : "=m"(saved.mxcsr));
    const unsigned int mxcsr = kFixedMxcsr;
    asm volatile("ldmxcsr %0" : : "m"(mxcsr));
}

void LeaveFixedFloatingPoint(const FloatingPointState& saved) noexcept {
    asm volatile("fnclex");
    asm volatile("fldenv %0" : : "m"(saved.x87));
    asm volatile("ldmxcsr %0" : : "m"(saved.mxcsr));
}

[[noreturn]] void ResumeAtInnermostBoundary(DWORD code, void* address) noexcept {
    Boundary* boundary = CurrentScope()->innermost;
    boundary->code = code;
    boundary->address = address;
    __builtin_longjmp(boundary->jump, 1);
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

#if defined(_M_IX86) || defined(__i386__)
constexpr DWORD kUnwindFlags = 0x2 | 0x4; // EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND

// Reached only by what no frame inside the boundary handled, whatever its severity.
extern "C" EXCEPTION_DISPOSITION __cdecl OnUnhandledAtBoundary(EXCEPTION_RECORD* record,
                                                               void* frame, CONTEXT*, void*) {
    if ((record->ExceptionFlags & kUnwindFlags) != 0)
        return ExceptionContinueSearch;
    auto* boundary = static_cast<Boundary*>(frame);
    boundary->code = record->ExceptionCode;
    boundary->address = record->ExceptionAddress;
    // The frames inside get their unwind handlers run, as for any handled exception.
    RtlUnwind(frame, nullptr, record, nullptr);
    __builtin_longjmp(boundary->jump, 1);
}

void LinkFrameHandler(Boundary& boundary) noexcept {
    boundary.record.handler = reinterpret_cast<void*>(&OnUnhandledAtBoundary);
    boundary.record.previous = reinterpret_cast<Boundary::HandlerRecord*>(__readfsdword(0));
    __writefsdword(0, reinterpret_cast<DWORD>(&boundary.record));
}

void UnlinkFrameHandler(Boundary& boundary) noexcept {
    __writefsdword(0, reinterpret_cast<DWORD>(boundary.record.previous));
}
#else
void LinkFrameHandler(Boundary&) noexcept {}
void UnlinkFrameHandler(Boundary&) noexcept {}
#endif

} // namespace

extern "C" void PvwFaultTrampoline();

#if !(defined(_M_IX86) || defined(__i386__))
// x64: body(context) called from a frame whose unwind information names a handler of ours.
// Returns 0, or 1 when a structured exception that nothing inside handled was unwound to it.
extern "C" int PvwCallWithHandler(void (*body)(void*), void* context);
extern "C" void PvwCallWithHandlerResume();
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
    ".seh_endproc\n");

// Walks the fault's context up through foreign frames to the first frame of our own code.
bool UnwindToOwnFrame(CONTEXT& context, PUNWIND_HISTORY_TABLE history) noexcept {
    for (int depth = 0; depth < 256; ++depth) {
        if (IsInOwnCode(context.Rip))
            return true;
        DWORD64 imageBase = 0;
        PRUNTIME_FUNCTION function = RtlLookupFunctionEntry(context.Rip, &imageBase, history);
        if (function != nullptr) {
            void* handlerData = nullptr;
            DWORD64 establisher = 0;
            RtlVirtualUnwind(UNW_FLAG_NHANDLER, imageBase, context.Rip, function, &context,
                             &handlerData, &establisher, nullptr);
        } else {
            // A leaf function: its return address is on top of the stack.
            context.Rip = *reinterpret_cast<const DWORD64*>(context.Rsp);
            context.Rsp += 8;
        }
        if (context.Rip == 0)
            return false;
    }
    return false;
}

extern "C" EXCEPTION_DISPOSITION PvwUnhandledAtBoundary(EXCEPTION_RECORD* record, void* frame,
                                                        CONTEXT* faultContext,
                                                        DISPATCHER_CONTEXT* dispatch) {
    const DWORD code = record->ExceptionCode;
    if ((record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) != 0 ||
        code == kGccThrow || code == kGccUnwind || code == kGccForcedUnwind)
        return ExceptionContinueSearch;
    CallScope* scope = CurrentScope();
    if (scope == nullptr || scope->innermost == nullptr)
        return ExceptionContinueSearch;
    // Best: throw from our innermost frame, as if the foreign call it made had thrown, so
    // that every destructor of ours runs. The foreign frames are left as they are.
    // Only the registers travel: a fault context may announce an extended state area beyond
    // the structure, which the copy does not carry and the system would then refuse.
    CONTEXT own = *faultContext;
    own.ContextFlags = CONTEXT_FULL;
    if (UnwindToOwnFrame(own, dispatch->HistoryTable)) {
        NotePendingFault(scope, record);
        own.Rsp -= 8;
        *reinterpret_cast<DWORD64*>(own.Rsp) = own.Rip;
        own.Rip = reinterpret_cast<DWORD64>(&PvwFaultTrampoline);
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
#endif

extern "C" std::uintptr_t PvwPendingResumeAddress() {
    return CurrentScope()->resumeAddress;
}

extern "C" [[noreturn]] void PvwThrowPendingFault() {
    CallScope* scope = CurrentScope();
    const DWORD code = scope->pendingCode;
    void* const address = scope->pendingAddress;
    scope->translating = false;
    ThrowFault(code, address);
}

// Entered in place of the faulting instruction: it makes the stack look as if that
// instruction had called PvwThrowPendingFault, so the unwinder starts in the faulting
// function. The return address is one past the fault so that the unwinder's look-up
// (return address - 1) lands on the faulting instruction itself.
extern "C" void PvwFaultTrampoline();
#if defined(_M_IX86) || defined(__i386__)
asm(".text\n"
    ".globl _PvwFaultTrampoline\n"
    "_PvwFaultTrampoline:\n"
    "    subl $4, %esp\n"
    "    call _PvwPendingResumeAddress\n"
    "    movl %eax, (%esp)\n"
    "    jmp _PvwThrowPendingFault\n");
#else
// x64: the handler has already pushed the return address; stack alignment is that of a call.
asm(".text\n"
    ".globl PvwFaultTrampoline\n"
    "PvwFaultTrampoline:\n"
    "    jmp PvwThrowPendingFault\n");
#endif

namespace {

LONG CALLBACK OnVectoredException(EXCEPTION_POINTERS* info) {
    CallScope* scope = CurrentScope();
    if (scope == nullptr || scope->translating)
        return EXCEPTION_CONTINUE_SEARCH;
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    const DWORD code = record->ExceptionCode;
    if (code == kGccThrow || code == kGccUnwind || code == kGccForcedUnwind)
        return EXCEPTION_CONTINUE_SEARCH;
    CONTEXT* context = info->ContextRecord;
#if defined(_M_IX86) || defined(__i386__)
    const std::uintptr_t at = context->Eip;
#else
    const std::uintptr_t at = context->Rip;
#endif
    // Only our own code carries the unwind tables that make a throw from the fault safe.
    if (!IsInOwnCode(at))
        return EXCEPTION_CONTINUE_SEARCH;
    if (code == EXCEPTION_STACK_OVERFLOW) {
        // Too little stack is left to unwind on: the boundary takes it, with the stack it had.
        if (scope->innermost == nullptr)
            return EXCEPTION_CONTINUE_SEARCH;
#if defined(_M_IX86) || defined(__i386__)
        return EXCEPTION_CONTINUE_SEARCH; // the boundary's frame handler
#else
        NotePendingFault(scope, record);
        context->Rsp = (context->Rsp & ~static_cast<DWORD64>(15)) - 8;
        context->Rcx = code;
        context->Rdx = reinterpret_cast<DWORD64>(record->ExceptionAddress);
        context->Rip = reinterpret_cast<DWORD64>(&ResumeAtInnermostBoundary);
        return EXCEPTION_CONTINUE_EXECUTION;
#endif
    }
    NotePendingFault(scope, record);
    scope->resumeAddress = at + 1;
#if defined(_M_IX86) || defined(__i386__)
    context->Eip = reinterpret_cast<DWORD>(&PvwFaultTrampoline);
#else
    context->Rsp -= 8;
    *reinterpret_cast<DWORD64*>(context->Rsp) = at + 1;
    context->Rip = reinterpret_cast<DWORD64>(&PvwFaultTrampoline);
#endif
    return EXCEPTION_CONTINUE_EXECUTION;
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

// Kept out of line, with every register the caller may keep a value in saved on entry: a
// resumption restores only the stack and frame pointers, and leaving this function (return
// or unwind) then gives the caller its registers back from the saved copies.
__attribute__((noinline)) void CallAcrossBoundary(void (*body)(void*), void* context) {
#if defined(_M_IX86) || defined(__i386__)
    asm volatile("" : : : "ebx", "esi", "edi", "memory");
#else
    asm volatile(""
                 :
                 :
                 : "rbx", "rsi", "rdi", "r12", "r13", "r14", "r15", "xmm6", "xmm7", "xmm8", "xmm9",
                   "xmm10", "xmm11", "xmm12", "xmm13", "xmm14", "xmm15", "memory");
#endif
    CallScope* scope = CurrentScope();
    if (scope == nullptr) {
        body(context);
        return;
    }
    Boundary boundary{};
    boundary.outer = scope->innermost;
    if (__builtin_setjmp(boundary.jump) != 0) {
        scope = CurrentScope();
        LeaveBoundary(scope, boundary);
        ThrowFaultOf(scope, boundary);
    }
    LinkFrameHandler(boundary);
    scope->innermost = &boundary;
    bool unwoundToHere = false;
    try {
#if defined(_M_IX86) || defined(__i386__)
        body(context);
#else
        unwoundToHere = PvwCallWithHandler(body, context) != 0;
#endif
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
    if (!FindOwnCode())
        return false;
    g_previousTerminate = std::set_terminate(&OnTerminate);
    g_vectoredHandler = AddVectoredExceptionHandler(1, &OnVectoredException);
    return g_vectoredHandler != nullptr;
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
