#pragma once
// Faults at places of different shapes, each in a function that owns nothing, as the
// plug-in's own code that can fault must be: what a fault leaves undone lives in callers.
// Defined in a file of their own, so that the compiler cannot see that they never throw.
// The containment tests, the hostile renderer and the host-side objects all fault here.
#include <vector>

namespace fault_sites {

// A null write in a leaf: no frame, no call, no unwind data.
void NullWriteInLeaf();
// A null write in a function with a frame, after a call it made.
void NullWriteAfterCall();
// A null write in a function with a frame, before any call it makes.
void NullWriteBeforeCall();
// An integer division by zero; on ARM64, which does not trap on it, a breakpoint.
void ArithmeticStop();
// A null write two calls down, each of them owning an object that counts its release.
void NullWriteUnderOwners(int* released);
// A null write below a frame that is declared not to throw.
void NullWriteUnderNoexcept();

// The stop ArithmeticStop raises on this machine.
const char* ArithmeticStopName();

struct FaultSite {
    void (*fault)();
    const char* name;
};

// Every fault above whose callers own what it interrupts, by name.
const std::vector<FaultSite>& OwnerlessFaultSites();

} // namespace fault_sites
