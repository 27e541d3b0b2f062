#pragma once
// The one pi of the paint, for every layer's trigonometry.

namespace pvw {

constexpr double kPi = 3.141592653589793;

} // namespace pvw
