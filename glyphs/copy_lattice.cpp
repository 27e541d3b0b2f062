#include "glyphs/copy_lattice.h"

#include "glyphs/angles.h"

#include <cmath>

namespace pvw {

CellOverhang UniformOverhang(long long margin) {
    return CellOverhang{margin, margin, margin, margin};
}

CopyReach TurnedCell(const SIZE& extent, double escapementDegrees, const CellOverhang& overhang) {
    const double theta = escapementDegrees * kPi / 180.0;
    const double c = std::cos(theta), s = std::sin(theta);
    // The widened cell's corners in the text's frame, (a along, b across), turned.
    const double along[2] = {-double(overhang.before), double(extent.cx) + overhang.after};
    const double across[2] = {-double(overhang.above), double(extent.cy) + overhang.below};
    double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
    for (double a : along)
        for (double b : across) {
            const double x = a * c + b * s, y = b * c - a * s;
            left = std::fmin(left, x);
            right = std::fmax(right, x);
            top = std::fmin(top, y);
            bottom = std::fmax(bottom, y);
        }
    return CopyReach{
        static_cast<long long>(std::floor(left)), static_cast<long long>(std::floor(top)),
        static_cast<long long>(std::ceil(right)), static_cast<long long>(std::ceil(bottom))};
}

long long CellMargin(const SIZE& extent) {
    // The cell's height on every side is more than any of them. It comes from the measured
    // cell, not from the font's requested height, which the system may not honour.
    return static_cast<long long>(extent.cy < 0 ? 0 : extent.cy) + 4;
}

CopyReach CellReach(const SIZE& extent, double escapementDegrees) {
    return TurnedCell(extent, escapementDegrees, UniformOverhang(CellMargin(extent)));
}

} // namespace pvw
