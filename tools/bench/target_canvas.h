#pragma once
// The host's side of a paint: a memory DC with a bitmap of one of the formats a host may
// select, and its pixels read back as 0x00RRGGBB for comparison.
#include "bench_cases.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace pvwbench {

class TargetCanvas {
public:
    TargetCanvas(TargetFormat format, int width, int height);
    ~TargetCanvas();
    TargetCanvas(const TargetCanvas&) = delete;
    TargetCanvas& operator=(const TargetCanvas&) = delete;

    bool ok() const noexcept { return previous_ != nullptr; }
    HDC dc() const noexcept { return dc_; }
    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }

    // Every pixel, row by row from the top, through a 32-bpp copy of the bitmap.
    std::vector<std::uint32_t> Snapshot() const;

private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

} // namespace pvwbench
