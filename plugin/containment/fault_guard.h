#pragma once
// Containment of every failure at the library's boundary: see fault_guard.cpp for how.

namespace pvw {

// Installs the vectored handler that turns faults in this module into exceptions.
// Safe to call again; RemoveFaultTranslation undoes it when the library is unloaded.
bool InstallFaultTranslation() noexcept;
void RemoveFaultTranslation() noexcept;

// Runs body(context) as one exported call: refuses when too little stack is left, runs with
// a fixed floating-point environment and gives the caller's back on every exit. False when
// refused, or when the body threw or faulted; nothing of ours escapes.
bool RunContained(void (*body)(void*), void* context) noexcept;

// A boundary inside a contained call, around code that is not ours (a host's object): a
// fault there that nobody handles ends at this boundary as an exception thrown from here, so
// our frames outside it unwind normally; a processor fault inside system code goes on to the
// host's handlers (fault_guard.cpp says why). Throws; must run inside RunContained.
void CallAcrossBoundary(void (*body)(void*), void* context);

template <class Body> bool RunContained(Body& body) {
    return RunContained([](void* context) { (*static_cast<Body*>(context))(); }, &body);
}

template <class Body> void CallAcrossBoundary(Body& body) {
    CallAcrossBoundary([](void* context) { (*static_cast<Body*>(context))(); }, &body);
}

} // namespace pvw
