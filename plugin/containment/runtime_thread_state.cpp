// ARM64: the C++ runtime's exception state of each thread (its caught exceptions and the
// count of uncaught ones), kept in fiber-local storage instead of compiler thread-local
// storage, which is found through x18: the arm64 Wine under test is built with gcc, whose
// code uses x18 as a scratch register (after GetLocaleInfoW, for one, it points into locale
// data). A throw after such a system call read and wrote through a wild pointer, and leaked
// every exception object. These two functions replace the runtime's own.
#include "plugin/containment/runtime_thread_state.h"

#include <windows.h>

#include <cstdlib>

namespace pvw::fault {

namespace {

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

void ReleaseRuntimeThreadState() noexcept {
    AcquireSRWLockExclusive(&g_exceptionSlotLock);
    if (g_exceptionSlot != FLS_OUT_OF_INDEXES) {
        FlsFree(g_exceptionSlot); // frees every thread's state through the callback
        g_exceptionSlot = FLS_OUT_OF_INDEXES;
    }
    ReleaseSRWLockExclusive(&g_exceptionSlotLock);
}

} // namespace pvw::fault

extern "C" void* __cxa_get_globals_fast() {
    const DWORD slot = pvw::fault::ExceptionSlot();
    return slot == FLS_OUT_OF_INDEXES ? nullptr : FlsGetValue(slot);
}

extern "C" void* __cxa_get_globals() {
    if (void* globals = __cxa_get_globals_fast())
        return globals;
    const DWORD slot = pvw::fault::ExceptionSlot();
    void* globals =
        HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(pvw::fault::ExceptionGlobals));
    if (slot == FLS_OUT_OF_INDEXES || globals == nullptr || !FlsSetValue(slot, globals))
        std::abort(); // as the runtime's own does: no exception can be thrown without it
    return globals;
}
