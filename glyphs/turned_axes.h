#pragma once
// A rectangle seen along the axes of a turned text: u along its baseline (cosine, -sine), v
// across it (sine, cosine), measured from an origin. The range of the corners' projections
// is what the rectangle covers on each axis.
#include <windows.h>

namespace pvw {

struct TurnedRange {
    double uMin, uMax, vMin, vMax;
};

inline TurnedRange ProjectOntoTurnedAxes(const RECT& rect, double cosine, double sine,
                                         double originX = 0, double originY = 0) noexcept {
    const double xs[2] = {double(rect.left) - originX, double(rect.right) - originX};
    const double ys[2] = {double(rect.top) - originY, double(rect.bottom) - originY};
    TurnedRange range{1e300, -1e300, 1e300, -1e300};
    for (double x : xs)
        for (double y : ys) {
            const double u = x * cosine - y * sine, v = x * sine + y * cosine;
            range.uMin = u < range.uMin ? u : range.uMin;
            range.uMax = u > range.uMax ? u : range.uMax;
            range.vMin = v < range.vMin ? v : range.vMin;
            range.vMax = v > range.vMax ? v : range.vMax;
        }
    return range;
}

} // namespace pvw
