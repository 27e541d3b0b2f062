#pragma once
// Device contexts a host may hand over besides a healthy 32-bpp canvas.
#include "format_canvas.h"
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
    HDC dc() const noexcept { return canvas_.dc(); }
    // True where the background colour shows.
    bool IsBackground(int x, int y) const;

private:
    pvwhost::FormatCanvas canvas_;
    const std::uint8_t* bits_;
    int width_, height_;
};

// One kind of bitmap a host may select into the DC it hands over, by name.
struct TargetFormat {
    const char* name;
    pvwhost::BitmapFormat bitmap;
};

// Every depth a DIB section can have, with plain and unusual layouts and colour tables, a
// bitmap compatible with the screen and a monochrome one.
const std::vector<TargetFormat>& HostTargetFormats();

// A memory DC with a bitmap of one format selected.
using pvwhost::FormatCanvas;

} // namespace hostile
