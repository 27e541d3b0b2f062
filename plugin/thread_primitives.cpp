// The thread primitives that the statically linked C++ runtime calls: libgcc's emulated
// thread-local storage (behind every thread_local and the exception-handling globals of
// each thread), its frame registry and libstdc++'s exception memory pool use these eight
// and no others. Defining them here keeps the threading library's static copy out of the
// DLL: that copy takes a TLS index on first use, and a record with an event and a
// duplicated thread handle for every thread that touches it, and has no unload path, so
// each LoadLibrary/FreeLibrary lost all of them and the host died once TLS indexes ran
// out. Code that needs more (std::thread, say) brings the library back, and the link then
// fails with duplicate definitions.
//
// Here a mutex is an SRWLOCK in the mutex's own word and a once flag is the flag itself:
// neither owns anything. Thread-specific values live in one record per thread, found
// through one TLS index; DllMain releases a thread's record when the thread ends, and all
// records and the index when the DLL is unloaded.
#include "plugin/thread_primitives.h"

#include <windows.h>

#include <cerrno>
#include <cstdint>

namespace {

// The runtime creates one key (emulated TLS); room for a few more.
constexpr unsigned kKeys = 8;
// Destructors may set values again; as many rounds as POSIX promises.
constexpr int kDestructorRounds = 4;

using Destructor = void (*)(void*);

struct ThreadValues {
    void* values[kKeys];
    ThreadValues* next;
};

SRWLOCK g_lock = SRWLOCK_INIT;
DWORD g_slot = TLS_OUT_OF_INDEXES;
unsigned g_keys = 0;
Destructor g_destructors[kKeys] = {};
ThreadValues* g_threads = nullptr;

ThreadValues* ThisThreadsValues() {
    if (g_slot == TLS_OUT_OF_INDEXES)
        return nullptr;
    return static_cast<ThreadValues*>(TlsGetValue(g_slot));
}

void Unlink(ThreadValues* values) {
    AcquireSRWLockExclusive(&g_lock);
    for (ThreadValues** link = &g_threads; *link != nullptr; link = &(*link)->next) {
        if (*link == values) {
            *link = values->next;
            break;
        }
    }
    ReleaseSRWLockExclusive(&g_lock);
}

void RunDestructors(ThreadValues* values) {
    for (int round = 0; round < kDestructorRounds; ++round) {
        bool ran = false;
        for (unsigned key = 0; key < kKeys; ++key) {
            void* value = values->values[key];
            if (value == nullptr || g_destructors[key] == nullptr)
                continue;
            values->values[key] = nullptr;
            g_destructors[key](value);
            ran = true;
        }
        if (!ran)
            return;
    }
}

// A mutex set up by the static initializer holds -1 until its first use; an unlocked
// SRWLOCK is 0.
PSRWLOCK LockOf(std::intptr_t* mutex) {
    void* volatile* word = reinterpret_cast<void* volatile*>(mutex);
    InterlockedCompareExchangePointer(word, nullptr, reinterpret_cast<void*>(-1));
    return reinterpret_cast<PSRWLOCK>(mutex);
}

constexpr long kOnceNotRun = 0;
constexpr long kOnceRunning = 1;
constexpr long kOnceDone = 2;

} // namespace

extern "C" {

int pthread_once(long* once, void (*function)(void)) {
    if (InterlockedCompareExchange(once, kOnceDone, kOnceDone) == kOnceDone)
        return 0;
    if (InterlockedCompareExchange(once, kOnceRunning, kOnceNotRun) == kOnceNotRun) {
        function();
        InterlockedExchange(once, kOnceDone);
        return 0;
    }
    while (InterlockedCompareExchange(once, kOnceDone, kOnceDone) != kOnceDone)
        SwitchToThread();
    return 0;
}

int pthread_key_create(unsigned* key, Destructor destructor) {
    int result = 0;
    AcquireSRWLockExclusive(&g_lock);
    if (g_slot == TLS_OUT_OF_INDEXES)
        g_slot = TlsAlloc();
    if (g_slot == TLS_OUT_OF_INDEXES || g_keys == kKeys) {
        result = EAGAIN;
    } else {
        g_destructors[g_keys] = destructor;
        *key = g_keys++;
    }
    ReleaseSRWLockExclusive(&g_lock);
    return result;
}

void* pthread_getspecific(unsigned key) {
    // Called between a failing system call and the host's look at its error code.
    const DWORD error = GetLastError();
    ThreadValues* values = key < kKeys ? ThisThreadsValues() : nullptr;
    void* value = values != nullptr ? values->values[key] : nullptr;
    SetLastError(error);
    return value;
}

int pthread_setspecific(unsigned key, const void* value) {
    // After the release on unload (static destructors still run) nothing new is kept.
    if (key >= g_keys || g_slot == TLS_OUT_OF_INDEXES)
        return EINVAL;
    const DWORD error = GetLastError();
    ThreadValues* values = ThisThreadsValues();
    if (values == nullptr && value != nullptr) {
        values = static_cast<ThreadValues*>(
            HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(ThreadValues)));
        if (values == nullptr) {
            SetLastError(error);
            return ENOMEM;
        }
        AcquireSRWLockExclusive(&g_lock);
        values->next = g_threads;
        g_threads = values;
        ReleaseSRWLockExclusive(&g_lock);
        TlsSetValue(g_slot, values);
    }
    if (values != nullptr)
        values->values[key] = const_cast<void*>(value);
    SetLastError(error);
    return 0;
}

// The runtime only asks for default (non-recursive) mutexes.
int pthread_mutex_init(std::intptr_t* mutex, const void* /*attributes*/) {
    *mutex = 0;
    return 0;
}

int pthread_mutex_destroy(std::intptr_t* /*mutex*/) {
    return 0;
}

int pthread_mutex_lock(std::intptr_t* mutex) {
    AcquireSRWLockExclusive(LockOf(mutex));
    return 0;
}

int pthread_mutex_unlock(std::intptr_t* mutex) {
    ReleaseSRWLockExclusive(LockOf(mutex));
    return 0;
}

} // extern "C"

namespace pvw {

void ReleaseThisThreadsValues() noexcept {
    ThreadValues* values = ThisThreadsValues();
    if (values == nullptr)
        return;
    RunDestructors(values);
    Unlink(values);
    TlsSetValue(g_slot, nullptr);
    HeapFree(GetProcessHeap(), 0, values);
}

void ReleaseEveryThreadsValues() noexcept {
    AcquireSRWLockExclusive(&g_lock);
    ThreadValues* threads = g_threads;
    g_threads = nullptr;
    ReleaseSRWLockExclusive(&g_lock);
    while (threads != nullptr) {
        ThreadValues* next = threads->next;
        RunDestructors(threads);
        HeapFree(GetProcessHeap(), 0, threads);
        threads = next;
    }
    if (g_slot != TLS_OUT_OF_INDEXES) {
        TlsFree(g_slot);
        g_slot = TLS_OUT_OF_INDEXES;
    }
}

} // namespace pvw
