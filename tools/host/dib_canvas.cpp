#include "dib_canvas.h"

namespace pvwhost {

DibCanvas::DibCanvas(int width, int height) : width_(width), height_(height) {
    dc_ = pvw::compatible_dc(nullptr);
    if (!dc_ || width <= 0 || height <= 0)
        return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_.reset(CreateDIBSection(dc_.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap_)
        return;
    bits_ = static_cast<std::uint32_t*>(bits);
    selection_.select(dc_.get(), bitmap_.get());
}

COLORREF DibCanvas::Pixel(int x, int y) const {
    if (bits_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_)
        return CLR_INVALID;
    GdiFlush();
    const std::uint32_t p = bits_[static_cast<std::size_t>(y) * width_ + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

void DibCanvas::Fill(COLORREF colour) {
    if (bits_ == nullptr)
        return;
    GdiFlush();
    const std::uint32_t p =
        (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    for (std::size_t i = 0, n = static_cast<std::size_t>(width_) * height_; i < n; ++i)
        bits_[i] = p;
}

std::vector<std::uint32_t> DibCanvas::Snapshot() const {
    if (bits_ == nullptr)
        return {};
    GdiFlush();
    std::vector<std::uint32_t> pixels(bits_, bits_ + static_cast<std::size_t>(width_) * height_);
    for (auto& p : pixels)
        p &= 0x00FFFFFF;
    return pixels;
}

} // namespace pvwhost
