#include "target_canvas.h"

#include "pvw_host.h"

namespace pvwbench {

namespace {

struct PalettedInfo {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
};

// A palette as a host on a 256-colour display might use: a 6 x 6 x 6 colour cube and a grey
// ramp that holds the preview's own greys.
void FillPalette(PalettedInfo& info, int bits) {
    if (bits == 1) {
        info.colours[0] = RGBQUAD{1, 1, 1, 0};
        info.colours[1] = RGBQUAD{254, 254, 254, 0};
        info.header.biClrUsed = 2;
        return;
    }
    int n = 0;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                info.colours[n++] = RGBQUAD{BYTE(b * 51), BYTE(g * 51), BYTE(r * 51), 0};
    const BYTE greys[] = {1, 127, 250, 254};
    for (BYTE grey : greys)
        info.colours[n++] = RGBQUAD{grey, grey, grey, 0};
    for (int i = 0; n < 256; ++i)
        info.colours[n++] = RGBQUAD{BYTE(i * 7), BYTE(i * 7), BYTE(i * 7), 0};
    info.header.biClrUsed = 256;
}

HBITMAP MakeDib(HDC dc, int bits, int width, int height) {
    PalettedInfo info{};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = width;
    info.header.biHeight = -height;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bits);
    info.header.biCompression = BI_RGB;
    if (bits <= 8)
        FillPalette(info, bits);
    void* pixels = nullptr;
    return CreateDIBSection(dc, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &pixels,
                            nullptr, 0);
}

int BitsOf(TargetFormat format) {
    switch (format) {
    case TargetFormat::Dib24:
        return 24;
    case TargetFormat::Dib16:
        return 16;
    case TargetFormat::Dib8:
        return 8;
    case TargetFormat::Dib1:
        return 1;
    default:
        return 32;
    }
}

} // namespace

TargetCanvas::TargetCanvas(TargetFormat format, int width, int height)
    : width_(width), height_(height) {
    dc_ = pvw::compatible_dc(nullptr);
    if (!dc_)
        return;
    if (format == TargetFormat::DeviceDependent) {
        const pvw::unique_screen_dc screen = pvw::screen_dc();
        bitmap_.reset(CreateCompatibleBitmap(screen.get(), width, height));
    } else {
        bitmap_.reset(MakeDib(dc_.get(), BitsOf(format), width, height));
    }
    if (!bitmap_)
        return;
    selection_.select(dc_.get(), bitmap_.get());
}

std::vector<std::uint32_t> TargetCanvas::Snapshot() const {
    pvwhost::DibCanvas copy(width_, height_);
    if (!ok() || !copy.ok() || !BitBlt(copy.dc(), 0, 0, width_, height_, dc_.get(), 0, 0, SRCCOPY))
        return {};
    return copy.Snapshot();
}

} // namespace pvwbench
