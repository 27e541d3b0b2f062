/*
 * Raises faults on purpose, by a null write, a division by zero or a breakpoint, from functions
 * whose stack frames differ. The pointers and operands are volatile, so the compiler must load
 * them at run time and can't foresee the fault. The table at the end pairs the faults that involve
 * neither an Owner nor a noexcept frame with their names.
 */
#include "support/fault_sites.h"

#include <windows.h>

namespace fault_sites {

namespace {

volatile int* volatile g_nowhere = nullptr;
#if !defined(__aarch64__)
volatile int g_zero = 0;
volatile int g_sink = 1;
#endif

// A call the compiler cannot see through.
void Nothing() {}
void (*volatile g_call)() = &Nothing;

struct Owner {
    int* released;
    ~Owner() { ++*released; }
};

__attribute__((noinline)) void NullWriteThroughCall() {
    g_call();
    *g_nowhere = 2;
}

__attribute__((noinline)) void OwnAndCall(int* released, void (*next)()) {
    const Owner owner{released};
    next();
    g_call();
}

__attribute__((noinline)) void NotThrowing() noexcept {
    g_call();
    NullWriteThroughCall();
    // With work left after the faulting call, that call can't become a tail call, which would take
    // this noexcept frame off the stack.
    g_call();
}

} // namespace

__attribute__((noinline)) void NullWriteInLeaf() {
    *g_nowhere = 1;
}

__attribute__((noinline)) void NullWriteAfterCall() {
    g_call();
    *g_nowhere = 2;
    g_call();
}

__attribute__((noinline)) void NullWriteBeforeCall() {
    *g_nowhere = 3;
    g_call();
}

__attribute__((noinline)) void ArithmeticStop() {
#if defined(__aarch64__)
    __debugbreak();
#else
    g_sink = g_sink / g_zero;
#endif
}

const char* ArithmeticStopName() {
#if defined(__aarch64__)
    return "breakpoint";
#else
    return "divide by zero";
#endif
}

// Both owners count in the same integer: starting from 0, it reaches 2 only when this frame's
// destructor and OwnAndCall's have both run.
void NullWriteUnderOwners(int* released) {
    const Owner owner{released};
    OwnAndCall(released, &NullWriteThroughCall);
    g_call();
}

void NullWriteUnderNoexcept() {
    NotThrowing();
    g_call();
}

const std::vector<FaultSite>& OwnerlessFaultSites() {
    static const std::vector<FaultSite> sites = {
        {&NullWriteInLeaf, "null write in a leaf"},
        {&NullWriteAfterCall, "null write after a call"},
        {&NullWriteBeforeCall, "null write before any call"},
        {&ArithmeticStop, ArithmeticStopName()},
    };
    return sites;
}

} // namespace fault_sites
