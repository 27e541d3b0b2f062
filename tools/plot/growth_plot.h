#pragma once
// The growth plot: paint time against preview area, copies drawn and text length, for the
// plug-in and both floors, one line style per architecture.
#include "bench_table.h"
#include "pvw_host.h"

#include <vector>

namespace pvwplot {

constexpr int kPlotWidth = 1840;
constexpr int kPlotHeight = 600;

// Draws the plot onto a canvas of kPlotWidth x kPlotHeight.
void DrawGrowthPlot(const std::vector<Measurement>& measurements, pvwhost::DibCanvas& canvas);

} // namespace pvwplot
