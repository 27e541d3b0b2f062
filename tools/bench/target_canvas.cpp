#include "target_canvas.h"

namespace pvwbench {

namespace {

// A palette as a host on a 256-colour display might use: a 6 x 6 x 6 colour cube and a grey
// ramp that holds the preview's own greys.
std::vector<RGBQUAD> PaletteOf(int bits) {
    if (bits == 1)
        return {RGBQUAD{1, 1, 1, 0}, RGBQUAD{254, 254, 254, 0}};
    std::vector<RGBQUAD> colours;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                colours.push_back(RGBQUAD{BYTE(b * 51), BYTE(g * 51), BYTE(r * 51), 0});
    const BYTE greys[] = {1, 127, 250, 254};
    for (BYTE grey : greys)
        colours.push_back(RGBQUAD{grey, grey, grey, 0});
    for (int i = 0; colours.size() < 256; ++i)
        colours.push_back(RGBQUAD{BYTE(i * 7), BYTE(i * 7), BYTE(i * 7), 0});
    return colours;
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

pvwhost::BitmapFormat BitmapOf(TargetFormat format) {
    pvwhost::BitmapFormat bitmap;
    if (format == TargetFormat::DeviceDependent) {
        bitmap.kind = pvwhost::BitmapFormat::Kind::ScreenCompatible;
        return bitmap;
    }
    bitmap.bitsPerPixel = BitsOf(format);
    if (bitmap.bitsPerPixel <= 8)
        bitmap.colours = PaletteOf(bitmap.bitsPerPixel);
    return bitmap;
}

} // namespace pvwbench
