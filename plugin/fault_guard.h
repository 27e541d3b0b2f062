#pragma once
// Containment of every failure at the library's boundary.
//
// A processor fault in this module's own code is turned into a C++ exception at the
// faulting instruction, so destructors release what the steps created. A fault anywhere
// else during a contained call (system code, host code) that nothing handles reaches a
// frame handler registered by the call, which returns to the call's entry.

namespace pvw {

// Installs the vectored handler that does the translation. Safe to call again.
bool InstallFaultTranslation() noexcept;
void RemoveFaultTranslation() noexcept;

// Runs body(context). False when it threw or faulted; nothing escapes.
bool RunContained(void (*body)(void*), void* context) noexcept;

template <class Body> bool RunContained(Body& body) noexcept {
    return RunContained([](void* context) { (*static_cast<Body*>(context))(); }, &body);
}

} // namespace pvw
