#pragma once
// The host's side of a paint: a memory DC with a bitmap of one of the formats a host may
// select, and its pixels read back as 0x00RRGGBB for comparison.
#include "bench_cases.h"
#include "handles/gdi_handles.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace pvwbench {

class TargetCanvas {
public:
    TargetCanvas(TargetFormat format, int width, int height);
    TargetCanvas(const TargetCanvas&) = delete;
    TargetCanvas& operator=(const TargetCanvas&) = delete;

    bool ok() const noexcept { return selection_.selected(); }
    HDC dc() const noexcept { return dc_.get(); }
    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }

    // Every pixel, row by row from the top, through a 32-bpp copy of the bitmap.
    std::vector<std::uint32_t> Snapshot() const;

private:
    int width_, height_;
    // Made in this order, released in the reverse one.
    pvw::unique_hdc dc_;
    pvw::unique_hbitmap bitmap_;
    pvw::select_scope selection_;
};

} // namespace pvwbench
