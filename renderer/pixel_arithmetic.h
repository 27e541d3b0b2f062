#pragma once
// Pixel coordinates offset without signed overflow, for rectangles that a derived step may
// hand over at the edges of the int range.
#include <windows.h>

#include <climits>

namespace pvw {

inline LONG OffsetPixel(LONG value, long long offset) noexcept {
    const long long moved = static_cast<long long>(value) + offset;
    return static_cast<LONG>(moved < LONG_MIN ? LONG_MIN : moved > LONG_MAX ? LONG_MAX : moved);
}

inline long long PixelSpan(LONG from, LONG to) noexcept {
    return static_cast<long long>(to) - from;
}

} // namespace pvw
