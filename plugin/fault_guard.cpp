#include "plugin/fault_guard.h"

#if defined(_WIN64)
// Stand-in until the containment works on x64: thrown exceptions only, no processor faults.
namespace pvw {

bool InstallFaultTranslation() noexcept {
    return true;
}

void RemoveFaultTranslation() noexcept {}

bool RunContained(void (*body)(void*), void* context) noexcept {
    try {
        body(context);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace pvw
#else

#include "plugin/structured_exception.h"

#include <windows.h>

#include <intrin.h>
#include <setjmp.h>

#include <cstdint>
#include <exception>

namespace pvw {

namespace {

// The x86 frame-handler record that fs:[0] chains.
struct HandlerRecord {
    HandlerRecord* previous;
    void* handler;
};

// One contained call on this thread. The record must stay the first member: the frame
// handler receives its address.
struct FaultScope {
    HandlerRecord record;
    FaultScope* outer;
    jmp_buf entry;
    volatile DWORD pendingCode;
    void* volatile pendingAddress;
    volatile DWORD resumeAddress;
    volatile bool translating;
};

DWORD g_scopeSlot = TLS_OUT_OF_INDEXES;
PVOID g_vectoredHandler = nullptr;
std::uintptr_t g_codeBegin = 0;
std::uintptr_t g_codeEnd = 0;
std::terminate_handler g_previousTerminate = nullptr;

constexpr DWORD kUnwindFlags = 0x2 | 0x4; // EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND

FaultScope* CurrentScope() noexcept {
    if (g_scopeSlot == TLS_OUT_OF_INDEXES)
        return nullptr;
    return static_cast<FaultScope*>(TlsGetValue(g_scopeSlot));
}

bool IsProcessorFault(DWORD code) noexcept {
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_DATATYPE_MISALIGNMENT:
    case EXCEPTION_FLT_DENORMAL_OPERAND:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INEXACT_RESULT:
    case EXCEPTION_FLT_INVALID_OPERATION:
    case EXCEPTION_FLT_OVERFLOW:
    case EXCEPTION_FLT_STACK_CHECK:
    case EXCEPTION_FLT_UNDERFLOW:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_PRIV_INSTRUCTION:
        return true;
    default:
        return false;
    }
}

bool IsError(DWORD code) noexcept {
    return (code & 0xC0000000u) == 0xC0000000u;
}

// Last resort: an error that no inner handler took.
extern "C" EXCEPTION_DISPOSITION __cdecl OnUnhandledInScope(EXCEPTION_RECORD* record, void* frame,
                                                            CONTEXT*, void*) {
    if ((record->ExceptionFlags & kUnwindFlags) != 0 || !IsError(record->ExceptionCode))
        return ExceptionContinueSearch;
    longjmp(static_cast<FaultScope*>(frame)->entry, 1);
}

// A C++ exception that finds no landing pad (a fault inside code built without unwind
// tables for it) would end the host; inside a contained call it returns to the entry.
[[noreturn]] void OnTerminate() {
    if (FaultScope* scope = CurrentScope())
        longjmp(scope->entry, 1);
    if (g_previousTerminate != nullptr)
        g_previousTerminate();
    std::abort();
}

} // namespace

extern "C" DWORD PvwPendingResumeAddress() {
    return CurrentScope()->resumeAddress;
}

extern "C" [[noreturn]] void PvwThrowPendingFault() {
    FaultScope* scope = CurrentScope();
    EXCEPTION_RECORD record{};
    record.ExceptionCode = scope->pendingCode;
    record.ExceptionAddress = scope->pendingAddress;
    EXCEPTION_POINTERS pointers{&record, nullptr};
    scope->translating = false;
    TranslateStructuredException(record.ExceptionCode, &pointers);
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

LONG CALLBACK OnVectoredException(EXCEPTION_POINTERS* info) {
    FaultScope* scope = CurrentScope();
    if (scope == nullptr || scope->translating)
        return EXCEPTION_CONTINUE_SEARCH;
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    CONTEXT* context = info->ContextRecord;
    if (!IsProcessorFault(record->ExceptionCode) ||
        (record->ExceptionFlags & EXCEPTION_NONCONTINUABLE) != 0)
        return EXCEPTION_CONTINUE_SEARCH;
    // Only our own code carries the unwind tables that make the throw safe.
    if (context->Eip < g_codeBegin || context->Eip >= g_codeEnd)
        return EXCEPTION_CONTINUE_SEARCH;
    scope->translating = true;
    scope->pendingCode = record->ExceptionCode;
    scope->pendingAddress = record->ExceptionAddress;
    scope->resumeAddress = context->Eip + 1;
    context->Eip = reinterpret_cast<DWORD>(&PvwFaultTrampoline);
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

class ScopeEntry {
public:
    explicit ScopeEntry(FaultScope& scope) : scope_(scope) {
        scope.outer = CurrentScope();
        scope.translating = false;
        scope.record.handler = reinterpret_cast<void*>(&OnUnhandledInScope);
        scope.record.previous = reinterpret_cast<HandlerRecord*>(__readfsdword(0));
        __writefsdword(0, reinterpret_cast<DWORD>(&scope.record));
        TlsSetValue(g_scopeSlot, &scope);
    }
    ~ScopeEntry() {
        TlsSetValue(g_scopeSlot, scope_.outer);
        __writefsdword(0, reinterpret_cast<DWORD>(scope_.record.previous));
    }
    ScopeEntry(const ScopeEntry&) = delete;
    ScopeEntry& operator=(const ScopeEntry&) = delete;

private:
    FaultScope& scope_;
};

bool RunBody(void (*body)(void*), void* context) noexcept {
    try {
        body(context);
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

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
    if (g_scopeSlot == TLS_OUT_OF_INDEXES && !InstallFaultTranslation())
        return RunBody(body, context);
    FaultScope scope;
    ScopeEntry entry(scope);
    if (setjmp(scope.entry) != 0)
        return false;
    return RunBody(body, context);
}

} // namespace pvw
#endif
