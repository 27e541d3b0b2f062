#pragma once
#include "handles/gdi_handles.h"

#include <windows.h>

#include <cstdint>
#include <vector>

namespace pvwhost {

// A 32-bpp top-down DIB section selected into its own memory DC: what a host paints into.
class DibCanvas {
public:
    DibCanvas(int width, int height);
    DibCanvas(const DibCanvas&) = delete;
    DibCanvas& operator=(const DibCanvas&) = delete;

    bool ok() const noexcept { return dc_ && bitmap_; }
    HDC dc() const noexcept { return dc_.get(); }
    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }

    // RGB of one pixel; out-of-range reads give CLR_INVALID.
    COLORREF Pixel(int x, int y) const;
    void Fill(COLORREF colour);
    // Pixels as 0x00RRGGBB, row by row from the top.
    const std::uint32_t* bits() const noexcept { return bits_; }
    std::vector<std::uint32_t> Snapshot() const;

private:
    int width_, height_;
    // Made in this order, released in the reverse one.
    pvw::unique_hdc dc_;
    pvw::unique_hbitmap bitmap_;
    pvw::select_scope selection_;
    std::uint32_t* bits_ = nullptr;
};

} // namespace pvwhost
