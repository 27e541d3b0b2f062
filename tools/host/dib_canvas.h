#pragma once
#include "format_canvas.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace pvwhost {

// A 32-bpp top-down DIB section selected into its own memory DC, its pixels in reach: what a
// host paints into.
class DibCanvas {
public:
    DibCanvas(int width, int height);
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    bool ok() const noexcept { return bits_ != nullptr; }
    HDC dc() const noexcept { return canvas_.dc(); }
    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }

    // RGB of one pixel; out-of-range reads give CLR_INVALID.
    COLORREF Pixel(int x, int y) const;
    void Fill(COLORREF colour);
    // Pixels as 0x00RRGGBB, row by row from the top.
    const std::uint32_t* bits() const noexcept { return bits_; }
    std::vector<std::uint32_t> Snapshot() const;

private:
    FormatCanvas canvas_;
    std::uint32_t* bits_;
    int width_, height_;
};

} // namespace pvwhost
