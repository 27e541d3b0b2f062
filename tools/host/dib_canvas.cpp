/*
 * Gives direct access to the pixels of a 32-bit DIB section that GDI also draws into. The
 * constructor gets the bitmap from a FormatCanvas and keeps its memory pointer, which is null when
 * that canvas failed; the pixel methods test it first. They then call GdiFlush, because GDI
 * batches drawing and the memory could otherwise lag behind it.
 */
#include "dib_canvas.h"

namespace pvwhost {

DibCanvas::DibCanvas(int width, int height)
    : canvas_(BitmapFormat{}, width, height),
      bits_(canvas_.ok() ? static_cast<std::uint32_t*>(canvas_.bits()) : nullptr), width_(width),
      height_(height) {}

COLORREF DibCanvas::Pixel(int x, int y) const {
    if (bits_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_)
        return CLR_INVALID;
    GdiFlush();
    const std::uint32_t p = bits_[static_cast<std::size_t>(y) * width_ + x];
    // COLORREF keeps red in the low byte, the DIB in the third: 0x00102030 is returned as
    // 0x00302010.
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
    // GDI may leave anything in the unused top byte, which would upset comparisons.
    for (auto& p : pixels)
        p &= 0x00FFFFFF;
    return pixels;
}

} // namespace pvwhost
