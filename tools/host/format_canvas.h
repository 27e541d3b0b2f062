#pragma once
// A memory DC with a bitmap of a chosen format selected: every kind of target a host may hand
// over, top-down where the format allows.
#include "handles/gdi_handles.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <vector>

namespace pvwhost {

// One kind of bitmap a host may select into the DC it hands over.
struct BitmapFormat {
    enum class Kind { DibSection, ScreenCompatible, Monochrome };
    Kind kind = Kind::DibSection;
    int bitsPerPixel = 32;      // of a DIB section
    DWORD compression = BI_RGB; // of a DIB section: BI_RGB or BI_BITFIELDS
    std::array<DWORD, 3> masks{};
    std::vector<RGBQUAD> colours; // the colour table of a DIB section of 8 bits or fewer
};

class FormatCanvas {
public:
    FormatCanvas(const BitmapFormat& format, int width, int height);
    FormatCanvas(const FormatCanvas&) = delete;
    FormatCanvas& operator=(const FormatCanvas&) = delete;

    bool ok() const noexcept { return selection_.selected(); }
    HDC dc() const noexcept { return dc_.get(); }
    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }
    int bitsPerPixel() const;
    // A DIB section's pixels in memory; null for the other kinds.
    void* bits() const noexcept { return bitmap_ ? bits_ : nullptr; }
    // The pixels as the bitmap stores them, row by row from the top.
    std::vector<std::uint8_t> Bytes() const;
    // Every pixel as 0x00RRGGBB, row by row from the top, through a 32-bpp copy.
    std::vector<std::uint32_t> Snapshot() const;

private:
    int width_, height_;
    // Made in this order, released in the reverse one.
    pvw::unique_hdc dc_;
    pvw::unique_hbitmap bitmap_;
    pvw::select_scope selection_;
    void* bits_ = nullptr;
};

} // namespace pvwhost
