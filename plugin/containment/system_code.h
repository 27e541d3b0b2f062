#pragma once
// Which failures containment leaves alone: a processor fault inside the system's own code.
#include <windows.h>

namespace pvw::fault {

// Notes where the system's code lives; when the fault handler is installed.
bool FindSystemCode() noexcept;

// A processor fault (an access violation, an illegal instruction, an integer division, a
// stack overflow) at an instruction of a module in the Windows folder. The system's frames
// it would unwind may hold locks, or state the failing step left half changed: unwound, the
// host's next call into the system could wait for ever. It goes on to the host's handlers
// as if the plug-in were not there. An exception the system raises on purpose
// (RaiseException) is not one: it is raised to be handled.
bool IsSystemCodeFault(const EXCEPTION_RECORD* record) noexcept;

} // namespace pvw::fault
