#include "glyphs/raw_surfaces.h"

#include <cstring>
#include <optional>

namespace pvw {

namespace {

// Rows of a device-dependent bitmap, as GetBitmapBits and SetBitmapBits lay them out: top
// down, each padded to whole 16-bit words.
std::ptrdiff_t WordAlignedStride(int width, int bitsPerPixel) {
    return (static_cast<std::ptrdiff_t>(width) * bitsPerPixel + 15) / 16 * 2;
}

std::size_t RowBytes(int width, int bitsPerPixel) {
    return (static_cast<std::size_t>(width) * bitsPerPixel + 7) / 8;
}

struct BitmapFormat {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
};

// Whether the first row of a DIB section's memory is its top row. The system reports a
// top-down section's height as positive too, so it is asked: the first byte in memory is
// changed to a value the last row's first byte doesn't have, the top row read, and the byte
// put back. None when the system can't say.
std::optional<bool> TopRowFirstInMemory(HBITMAP section, std::uint8_t* bits, std::ptrdiff_t stride,
                                        int height) {
    if (height <= 1)
        return true;
    const std::uint8_t saved = bits[0];
    const auto marked = static_cast<std::uint8_t>(bits[stride * (height - 1)] ^ 0xFF);
    std::uint8_t top[2] = {};
    GdiFlush();
    bits[0] = marked;
    const LONG read = GetBitmapBits(section, sizeof top, top);
    bits[0] = saved;
    if (read <= 0)
        return std::nullopt;
    return top[0] == marked;
}

} // namespace

CompatibleScratch::CompatibleScratch(HDC like, int width, int height)
    : dc_(CreateCompatibleDC(like)),
      bitmap_(width > 0 && height > 0 ? CreateCompatibleBitmap(like, width, height) : nullptr) {
    if (!dc_ || !bitmap_)
        return;
    BITMAP description{};
    if (GetObjectW(bitmap_.get(), sizeof description, &description) == 0 ||
        description.bmPlanes != 1)
        return;
    const std::ptrdiff_t stride = WordAlignedStride(width, description.bmBitsPixel);
    bytes_.assign(static_cast<std::size_t>(stride) * height, 0);
    plane_ = PixelPlane(bytes_.data(), stride, description.bmBitsPixel, width, height);
    selection_.select(dc_.get(), bitmap_.get());
}

void CompatibleScratch::Fill(std::uint32_t value) {
    plane_.Fill(value);
    GdiFlush();
    SetBitmapBits(bitmap_.get(), static_cast<DWORD>(bytes_.size()), bytes_.data());
}

void CompatibleScratch::Capture() {
    GdiFlush();
    GetBitmapBits(bitmap_.get(), static_cast<LONG>(bytes_.size()), bytes_.data());
}

TargetPixels::TargetPixels(HDC dc, HBITMAP bitmap) : dc_(dc), bitmap_(bitmap) {
    BITMAP description{};
    if (dc == nullptr || bitmap == nullptr ||
        GetObjectW(bitmap, sizeof description, &description) == 0 || description.bmPlanes != 1 ||
        description.bmWidth <= 0 || description.bmHeight <= 0)
        return;
    GdiFlush();
    if (BindSection(bitmap))
        return;
    if (MakeCopy(dc, bitmap, description))
        Reload();
}

bool TargetPixels::BindSection(HBITMAP bitmap) {
    DIBSECTION section{};
    if (GetObjectW(bitmap, sizeof section, &section) != sizeof section)
        return false;
    const BITMAPINFOHEADER& header = section.dsBmih;
    if (section.dsBm.bmBits == nullptr ||
        (header.biCompression != BI_RGB && header.biCompression != BI_BITFIELDS))
        return false;
    auto* bits = static_cast<std::uint8_t*>(section.dsBm.bmBits);
    std::ptrdiff_t stride = section.dsBm.bmWidthBytes;
    const int height = section.dsBm.bmHeight;
    const std::optional<bool> topFirst = TopRowFirstInMemory(bitmap, bits, stride, height);
    if (!topFirst)
        return false;
    if (!*topFirst) { // bottom-up
        bits += stride * (height - 1);
        stride = -stride;
    }
    plane_ = PixelPlane(bits, stride, section.dsBm.bmBitsPixel, section.dsBm.bmWidth, height);
    inPlace_ = plane_.ok();
    return inPlace_;
}

bool TargetPixels::MakeCopy(HDC dc, HBITMAP bitmap, const BITMAP& description) {
    BitmapFormat format{};
    format.header.biSize = sizeof format.header;
    // The first call describes the bitmap, the second adds its masks or colour table.
    if (GetDIBits(dc, bitmap, 0, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&format),
                  DIB_RGB_COLORS) == 0 ||
        GetDIBits(dc, bitmap, 0, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&format),
                  DIB_RGB_COLORS) == 0 ||
        format.header.biBitCount != description.bmBitsPixel)
        return false;
    const int width = description.bmWidth, height = description.bmHeight;
    format.header.biWidth = width;
    format.header.biHeight = -height;
    format.header.biSizeImage = 0;
    copyDc_.emplace(CreateCompatibleDC(dc));
    if (!*copyDc_)
        return false;
    void* bits = nullptr;
    copy_.reset(CreateDIBSection(copyDc_->get(), reinterpret_cast<BITMAPINFO*>(&format),
                                 DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!copy_ || bits == nullptr)
        return false;
    copySelection_.select(copyDc_->get(), copy_.get());
    if (!copySelection_.selected())
        return false;
    DIBSECTION section{};
    GetObjectW(copy_.get(), sizeof section, &section);
    copyBits_ = static_cast<std::uint8_t*>(bits);
    copyStride_ = section.dsBm.bmWidthBytes;
    transferStride_ = WordAlignedStride(width, description.bmBitsPixel);
    transfer_.assign(static_cast<std::size_t>(transferStride_) * height, 0);
    plane_ = PixelPlane(copyBits_, copyStride_, description.bmBitsPixel, width, height);
    return true;
}

HDC TargetPixels::inTurnDc() const noexcept {
    if (inPlace_)
        return dc_;
    return copyDc_ && plane_.bitsPerPixel() > 8 ? copyDc_->get() : nullptr;
}

void TargetPixels::Reload() {
    GdiFlush();
    if (inPlace_ || copyBits_ == nullptr)
        return;
    GetBitmapBits(bitmap_, static_cast<LONG>(transfer_.size()), transfer_.data());
    const std::size_t row = RowBytes(plane_.width(), plane_.bitsPerPixel());
    for (int y = 0; y < plane_.height(); ++y)
        std::memcpy(copyBits_ + y * copyStride_, transfer_.data() + y * transferStride_, row);
}

void TargetPixels::Store() {
    GdiFlush();
    if (inPlace_ || copyBits_ == nullptr)
        return;
    const std::size_t row = RowBytes(plane_.width(), plane_.bitsPerPixel());
    for (int y = 0; y < plane_.height(); ++y)
        std::memcpy(transfer_.data() + y * transferStride_, copyBits_ + y * copyStride_, row);
    SetBitmapBits(bitmap_, static_cast<DWORD>(transfer_.size()), transfer_.data());
}

} // namespace pvw
