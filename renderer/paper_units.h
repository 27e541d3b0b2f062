#pragma once
// The units of the host's paper sizes.

namespace pvw {

// Tenths of a millimetre to hundredths of an inch, rounded half away from zero.
int ToHundredthsOfInch(int tenthsOfMillimetre) noexcept;

} // namespace pvw
