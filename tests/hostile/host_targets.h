#pragma once
// Device contexts a host may hand over besides a healthy 32-bpp canvas.
#include "handles/gdi_handles.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <vector>

namespace hostile {

// A memory DC with nothing selected but its stock one-pixel bitmap.
class BareMemoryDc {
public:
    HDC dc() const noexcept { return dc_.get(); }

private:
    pvw::unique_hdc dc_ = pvw::compatible_dc(nullptr);
};

// A one-bit-per-pixel top-down DIB section in its own memory DC: cheap enough to be
// 30000 x 30000 pixels. Its two colours are the preview's background RGB(254, 254, 254) and
// frame RGB(1, 1, 1), which GDI keeps exactly; every other colour maps to the frame's.
class MonochromeCanvas {
public:
    MonochromeCanvas(int width, int height);
    MonochromeCanvas(const MonochromeCanvas&) = delete;
    MonochromeCanvas& operator=(const MonochromeCanvas&) = delete;

    bool ok() const noexcept { return bits_ != nullptr; }
    HDC dc() const noexcept { return dc_.get(); }
    // True where the background colour shows.
    bool IsBackground(int x, int y) const;

private:
    int width_, height_;
    // Made in this order, released in the reverse one.
    pvw::unique_hdc dc_;
    pvw::unique_hbitmap bitmap_;
    pvw::select_scope selection_;
    const std::uint8_t* bits_ = nullptr;
};

// One kind of bitmap a host may select into the DC it hands over.
struct TargetFormat {
    enum class Kind { DibSection, ScreenCompatible, Monochrome };
    const char* name;
    Kind kind;
    int bitsPerPixel = 0;       // of a DIB section
    DWORD compression = BI_RGB; // of a DIB section: BI_RGB or BI_BITFIELDS
    std::array<DWORD, 3> masks{};
    std::vector<RGBQUAD> colours; // the colour table of a DIB section of 8 bits or fewer
};

// Every depth a DIB section can have, with plain and unusual layouts and colour tables, a
// bitmap compatible with the screen and a monochrome one.
const std::vector<TargetFormat>& HostTargetFormats();

// A memory DC with a bitmap of one format selected, top-down where the format allows.
class FormatCanvas {
public:
    FormatCanvas(const TargetFormat& format, int width, int height);
    FormatCanvas(const FormatCanvas&) = delete;
    FormatCanvas& operator=(const FormatCanvas&) = delete;

    bool ok() const noexcept { return selection_.selected(); }
    HDC dc() const noexcept { return dc_.get(); }
    int width() const noexcept { return width_; }
    int height() const noexcept { return height_; }
    int bitsPerPixel() const;
    // The pixels as the bitmap stores them, row by row from the top.
    std::vector<std::uint8_t> Bytes() const;

private:
    int width_, height_;
    // Made in this order, released in the reverse one.
    pvw::unique_hdc dc_;
    pvw::unique_hbitmap bitmap_;
    pvw::select_scope selection_;
};

} // namespace hostile
