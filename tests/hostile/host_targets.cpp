#include "hostile/host_targets.h"

namespace hostile {

MonochromeCanvas::MonochromeCanvas(int width, int height) : width_(width), height_(height) {
    dc_ = CreateCompatibleDC(nullptr);
    if (dc_ == nullptr || width <= 0 || height <= 0)
        return;
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
    } info{};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = width;
    info.header.biHeight = -height;
    info.header.biPlanes = 1;
    info.header.biBitCount = 1;
    info.header.biCompression = BI_RGB;
    info.colours[0] = RGBQUAD{1, 1, 1, 0};
    info.colours[1] = RGBQUAD{254, 254, 254, 0};
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS,
                               &bits, nullptr, 0);
    if (bitmap_ == nullptr)
        return;
    bits_ = static_cast<const std::uint8_t*>(bits);
    previous_ = SelectObject(dc_, bitmap_);
}

MonochromeCanvas::~MonochromeCanvas() {
    if (previous_ != nullptr)
        SelectObject(dc_, previous_);
    if (bitmap_ != nullptr)
        DeleteObject(bitmap_);
    if (dc_ != nullptr)
        DeleteDC(dc_);
}

bool MonochromeCanvas::IsBackground(int x, int y) const {
    if (bits_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_)
        return false;
    GdiFlush();
    // Rows are padded to whole 32-bit words; the leftmost pixel is the highest bit.
    const std::size_t stride = ((static_cast<std::size_t>(width_) + 31) / 32) * 4;
    const std::uint8_t byte = bits_[static_cast<std::size_t>(y) * stride + x / 8];
    return (byte >> (7 - x % 8) & 1) != 0;
}

} // namespace hostile
