#pragma once
// Device contexts a host may hand over besides a healthy 32-bpp canvas.
#include <windows.h>

#include <cstdint>

namespace hostile {

// A memory DC with nothing selected but its stock one-pixel bitmap.
class BareMemoryDc {
public:
    BareMemoryDc() : dc_(CreateCompatibleDC(nullptr)) {}
    ~BareMemoryDc() {
        if (dc_ != nullptr)
            DeleteDC(dc_);
    }
    BareMemoryDc(const BareMemoryDc&) = delete;
    BareMemoryDc& operator=(const BareMemoryDc&) = delete;
    HDC dc() const noexcept { return dc_; }

private:
    HDC dc_;
};

// A one-bit-per-pixel top-down DIB section in its own memory DC: cheap enough to be
// 30000 x 30000 pixels. Its two colours are the preview's background RGB(254, 254, 254) and
// frame RGB(1, 1, 1), which GDI keeps exactly; every other colour maps to the frame's.
class MonochromeCanvas {
public:
    MonochromeCanvas(int width, int height);
    ~MonochromeCanvas();
    MonochromeCanvas(const MonochromeCanvas&) = delete;
    MonochromeCanvas& operator=(const MonochromeCanvas&) = delete;

    bool ok() const noexcept { return bits_ != nullptr; }
    HDC dc() const noexcept { return dc_; }
    // True where the background colour shows.
    bool IsBackground(int x, int y) const;

private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    const std::uint8_t* bits_ = nullptr;
};

} // namespace hostile
