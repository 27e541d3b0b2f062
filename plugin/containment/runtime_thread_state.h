#pragma once
// ARM64: the C++ runtime's per-thread exception state, kept by us (runtime_thread_state.cpp).

namespace pvw::fault {

// Frees every thread's state and the slot that holds it; at unload.
void ReleaseRuntimeThreadState() noexcept;

} // namespace pvw::fault
