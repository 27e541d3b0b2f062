#pragma once
// The DLL's own thread primitives for the static C++ runtime: see thread_primitives.cpp.

namespace pvw {

// Runs the thread-specific destructors of the calling thread and frees its record; for
// DLL_THREAD_DETACH.
void ReleaseThisThreadsValues() noexcept;

// The same for every thread that still has a record, then gives back the TLS index; for
// DLL_PROCESS_DETACH by FreeLibrary, when no thread runs our code.
void ReleaseEveryThreadsValues() noexcept;

} // namespace pvw
