#pragma once
// The one pi of the paint and the turns of the settings and of a LOGFONT in radians, for
// every layer's trigonometry. The products are taken in this order everywhere, so that
// every step turns by the same bits.

namespace pvw {

constexpr double kPi = 3.141592653589793;

inline double RadiansFromDegrees(double degrees) noexcept {
    return degrees * kPi / 180.0;
}

// A LOGFONT's escapement and orientation are in tenths of a degree.
inline double RadiansFromTenths(double tenths) noexcept {
    return tenths * kPi / 1800.0;
}

} // namespace pvw
