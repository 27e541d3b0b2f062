/*
 * Builds a memory DC around one of three kinds of bitmap and reads the result back, raw or
 * converted to 32 bits. The constructor makes the DC, then the bitmap, then selects one into the
 * other; a failure at any stage leaves nothing selected, which is what ok() reports.
 */
#include "format_canvas.h"

#include "dib_canvas.h"

#include <cstring>

namespace pvwhost {

FormatCanvas::FormatCanvas(const BitmapFormat& format, int width, int height)
    : width_(width), height_(height) {
    dc_ = pvw::compatible_dc(nullptr);
    if (!dc_ || width <= 0 || height <= 0)
        return;
    switch (format.kind) {
    case BitmapFormat::Kind::DibSection: {
        struct {
            BITMAPINFOHEADER header;
            RGBQUAD colours[256];
        } info{};
        info.header.biSize = sizeof info.header;
        info.header.biWidth = width;
        // A negative height makes the rows run from the top down.
        info.header.biHeight = -height;
        info.header.biPlanes = 1;
        info.header.biBitCount = static_cast<WORD>(format.bitsPerPixel);
        info.header.biCompression = format.compression;
        // With BI_BITFIELDS the three channel masks stand directly after the header, where the
        // colour table would otherwise begin.
        if (format.compression == BI_BITFIELDS)
            std::memcpy(info.colours, format.masks.data(), sizeof format.masks);
        info.header.biClrUsed = static_cast<DWORD>(format.colours.size());
        for (std::size_t i = 0; i < format.colours.size() && i < 256; ++i)
            info.colours[i] = format.colours[i];
        bitmap_.reset(CreateDIBSection(dc_.get(), reinterpret_cast<const BITMAPINFO*>(&info),
                                       DIB_RGB_COLORS, &bits_, nullptr, 0));
        break;
    }
    case BitmapFormat::Kind::ScreenCompatible: {
        // The bitmap must be modelled on the screen: a new memory DC holds a monochrome bitmap,
        // and one compatible with it would be monochrome too.
        const pvw::unique_screen_dc screen = pvw::screen_dc();
        bitmap_.reset(CreateCompatibleBitmap(screen.get(), width, height));
        break;
    }
    case BitmapFormat::Kind::Monochrome:
        bitmap_.reset(CreateBitmap(width, height, 1, 1, nullptr));
        break;
    }
    if (!bitmap_)
        return;
    selection_.select(dc_.get(), bitmap_.get());
}

int FormatCanvas::bitsPerPixel() const {
    BITMAP description{};
    return bitmap_ && GetObjectW(bitmap_.get(), sizeof description, &description) != 0
               ? description.bmBitsPixel
               : 0;
}

std::vector<std::uint8_t> FormatCanvas::Bytes() const {
    GdiFlush();
    BITMAP description{};
    if (!bitmap_ || GetObjectW(bitmap_.get(), sizeof description, &description) == 0)
        return {};
    // Rows as GetBitmapBits lays them out whatever the kind of bitmap: whole 16-bit words.
    const std::size_t stride =
        (static_cast<std::size_t>(description.bmWidth) * description.bmBitsPixel + 15) / 16 * 2;
    std::vector<std::uint8_t> bytes(stride * description.bmHeight);
    GetBitmapBits(bitmap_.get(), static_cast<LONG>(bytes.size()), bytes.data());
    return bytes;
}

std::vector<std::uint32_t> FormatCanvas::Snapshot() const {
    DibCanvas copy(width_, height_);
    // BitBlt converts from this bitmap's format to the copy's 32 bits, so one reading routine
    // serves every kind.
    if (!ok() || !copy.ok() || !BitBlt(copy.dc(), 0, 0, width_, height_, dc_.get(), 0, 0, SRCCOPY))
        return {};
    return copy.Snapshot();
}

} // namespace pvwhost
