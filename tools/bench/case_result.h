#pragma once
// What one case measured, and the file the growth plot is drawn from.
#include "bench_cases.h"
#include "timing.h"

#include <cstddef>
#include <string>
#include <vector>

namespace pvwbench {

struct CaseResult {
    const BenchCase* c = nullptr;
    std::size_t copies = 0; // copies whose cell can reach the page (the floors draw these)
    long long draws = -1;   // ExtTextOutW calls of one plug-in paint; -1: not counted
    double firstMs = 0;     // the plug-in's first paint of a new object
    Timing plugin, direct, required;
    std::size_t differDirect = 0, differRequired = 0; // pixels unlike the plug-in's
    // Of those, the ones no floor pixel next to them matches: more than an edge drawn
    // smoothed on one side and filled on the other.
    std::size_t offEdgeDirect = 0, offEdgeRequired = 0;
    int rounds = 0;
};

// "x86" or "x64": what this program was built for.
const char* Architecture();

// One line per case, with a header naming the columns.
bool WriteCsv(const std::wstring& path, const std::vector<CaseResult>& results);

} // namespace pvwbench
