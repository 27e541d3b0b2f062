/*
 * Converts one paper length between units.
 */
#include "renderer/paper_units.h"

namespace pvw {

int ToHundredthsOfInch(int tenthsOfMillimetre) noexcept {
    const double x = tenthsOfMillimetre * 100.0 / 254.0;
    // The cast truncates toward zero: 2100 gives 826.77, then 827.
    return static_cast<int>(x >= 0 ? x + 0.5 : x - 0.5);
}

} // namespace pvw
