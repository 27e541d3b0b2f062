#pragma once
// Integer and floating-point results brought into the range of a device coordinate without
// overflow: checked where a result beyond it means "can't be drawn", clamped where the edge
// of the range is as good, for rectangles and steps a derived step may hand over at the
// edges of the int range.
#include <windows.h>

#include <climits>
#include <cmath>

namespace pvw {

// An int, and so a LONG, which has int's range on every Windows machine.
inline bool FitsInt(long long value) noexcept {
    return value >= INT_MIN && value <= INT_MAX;
}

inline LONG ClampToLong(long long value) noexcept {
    return static_cast<LONG>(value < LONG_MIN ? LONG_MIN : value > LONG_MAX ? LONG_MAX : value);
}

// The value rounded up, when that is a LONG.
inline bool TryCeilToLong(double value, LONG& out) noexcept {
    const double rounded = std::ceil(value);
    if (!(rounded >= static_cast<double>(LONG_MIN) && rounded <= static_cast<double>(LONG_MAX)))
        return false;
    out = static_cast<LONG>(rounded);
    return true;
}

// The value truncated, when that is well inside a long long.
inline bool TryTruncToLongLong(double value, long long& out) noexcept {
    if (!(value > -9.0e18 && value < 9.0e18))
        return false;
    out = static_cast<long long>(value);
    return true;
}

// The value truncated and clamped to a LONG; NaN gives 0.
inline LONG TruncateClampedToLong(double value) noexcept {
    if (!(value > -2147483648.0))
        return value == value ? LONG_MIN : 0;
    if (!(value < 2147483648.0))
        return LONG_MAX;
    return static_cast<LONG>(value);
}

inline LONG OffsetPixel(LONG value, long long offset) noexcept {
    return ClampToLong(static_cast<long long>(value) + offset);
}

inline long long PixelSpan(LONG from, LONG to) noexcept {
    return static_cast<long long>(to) - from;
}

} // namespace pvw
