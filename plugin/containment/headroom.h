#pragma once
// What a call needs from the host's process before it starts: stack and address space.
#include <windows.h>

namespace pvw {

// Enough stack below the caller's for a whole paint, system code included.
bool HasStackRoom() noexcept;

// Arms the calling thread's stack guard page again after an overflow used it up, so that
// the next overflow is reported instead of ending the process.
void RearmStackGuard() noexcept;

// Enough free address space for the bitmaps of a paint into target (always, in a 64-bit
// process), and enough memory mappings left for the system's drawing.
bool HasRoomToPaint(HDC target) noexcept;

} // namespace pvw
