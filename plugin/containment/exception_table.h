#pragma once
// Reading a frame's C++ exception table (the language-specific data its unwind information
// points at): ARM64 containment asks whether a throw may pass a call.
#include <cstdint>

namespace pvw::fault {

// Whether the table at `table` (of the function starting at functionStart) covers the call
// instruction at `call`: the C++ runtime calls std::terminate when an exception passes a
// call its table leaves out. False, too, for a table it cannot read.
bool CoversCall(const std::uint8_t* table, std::uintptr_t functionStart,
                std::uintptr_t call) noexcept;

} // namespace pvw::fault
