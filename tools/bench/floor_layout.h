#pragma once
// Where the floors draw: page, font height and copy positions, with the preview's own
// arithmetic, so that the floors draw the same pixels.
#include "bench_cases.h"

#include <windows.h>

#include <vector>

namespace pvwbench {

struct PageGeometry {
    RECT page{0, 0, 0, 0};
    SIZE document{0, 0}; // hundredths of an inch
};

PageGeometry FitPage(const BenchCase& c);

// The pattern font's lfHeight for the page (negative: character height).
int PatternFontHeight(const PageGeometry& geometry, int size, int dpi);

struct CopyPlan {
    std::vector<POINT> upright; // drawn with the pattern font
    std::vector<POINT> turned;  // drawn with the font turned by 180 degrees
};

// The copies of the case's layout for a text of `extent`, leaving out those whose turned
// cell (widened by `inkMargin` pixels) can't reach `clip`.
CopyPlan PlanCopies(const BenchCase& c, const PageGeometry& geometry, const SIZE& extent, int dpi,
                    const RECT& clip, int inkMargin);

} // namespace pvwbench
