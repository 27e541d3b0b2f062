#pragma once
// The host's side of a paint: a memory DC with a bitmap of one of the formats a host may
// select (the host library's canvas), and its pixels read back as 0x00RRGGBB for comparison.
#include "bench_cases.h"
#include "format_canvas.h"

namespace pvwbench {

// The bitmap of each target format the cases name.
pvwhost::BitmapFormat BitmapOf(TargetFormat format);

class TargetCanvas : public pvwhost::FormatCanvas {
public:
    TargetCanvas(TargetFormat format, int width, int height)
        : FormatCanvas(BitmapOf(format), width, height) {}
};

} // namespace pvwbench
