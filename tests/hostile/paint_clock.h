#pragma once
// Time of one call, for the hang bounds of the hostile tests.
#include <windows.h>

#include <chrono>

namespace hostile {

// How much longer the processor work of a call takes where the tests run emulated: ARM64
// runs here through qemu, some 3 to 5 times slower than native code. The bounds scale by it.
#if defined(__aarch64__)
constexpr double kEmulationSlowdown = 5.0;
#else
constexpr double kEmulationSlowdown = 1.0;
#endif

// No paint of any input may busy its thread longer than this. It is a bound against hangs,
// not a speed target: a paint costs what the page shows, milliseconds, whatever the length
// of the text, the size of the font or the length of the list.
constexpr double kHangBoundSeconds = 1.0 * kEmulationSlowdown;

// A text far longer than the page costs more than the page shows, and has its own bound: it
// is shaped and measured whole in every paint, for the copies' steps depend on its whole
// extent: one scan, in a 32-bit process under this Wine about a microsecond a unit for
// complex scripts (1.05-1.4 s for 830,000 units of CJK text).
constexpr double kLongTextBoundSeconds = 2.0 * kHangBoundSeconds;

// A call this long by the wall clock is not slow but stuck (see HangWatch).
constexpr double kHungSeconds = 60.0 * kEmulationSlowdown;

// Wall-clock seconds of one call, for the figures a run prints.
template <class Call> double SecondsOf(Call&& call) {
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double ThreadBusySeconds() {
    FILETIME created{}, exited{}, kernel{}, user{};
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    const auto ticks = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return static_cast<double>(ticks(kernel) + ticks(user)) * 1e-7;
}

// Processor seconds the calling thread spent in one call. Other processes competing for the
// processor don't count, so a bound on it holds on a loaded machine; a call that waits
// without working is caught by HangWatch instead.
template <class Call> double BusySecondsOf(Call&& call) {
    const double start = ThreadBusySeconds();
    call();
    return ThreadBusySeconds() - start;
}

} // namespace hostile
