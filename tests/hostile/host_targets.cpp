/*
 * Supplies bitmaps for tests to paint into: a large one-bit canvas whose pixels can be read back
 * directly, and a table of named bitmap formats with their colour tables. The canvas keeps a
 * pointer into the bits of its FormatCanvas member, and a null pointer doubles as the failure
 * flag, so every pixel query on a failed canvas answers false. The format table is built on the
 * first call, from the colour table helpers above it.
 */
#include "hostile/host_targets.h"

namespace hostile {

namespace {

pvwhost::BitmapFormat FrameAndBackground() {
    pvwhost::BitmapFormat format;
    format.bitsPerPixel = 1;
    // Index 0 is the frame and index 1 the background, so a set bit means background; IsBackground
    // relies on this order.
    format.colours = {RGBQUAD{1, 1, 1, 0}, RGBQUAD{254, 254, 254, 0}};
    return format;
}

} // namespace

// bits_ reads canvas_, which works because the header declares canvas_ first: declaration order
// decides the order of initialisation.
MonochromeCanvas::MonochromeCanvas(int width, int height)
    : canvas_(FrameAndBackground(), width, height),
      bits_(canvas_.ok() ? static_cast<const std::uint8_t*>(canvas_.bits()) : nullptr),
      width_(width), height_(height) {}

bool MonochromeCanvas::IsBackground(int x, int y) const {
    if (bits_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_)
        return false;
    // GDI may batch drawing calls, so they must be flushed before the bitmap's memory is read
    // directly.
    GdiFlush();
    // Rows are padded to whole 32-bit words; the leftmost pixel is the highest bit.
    const std::size_t stride = ((static_cast<std::size_t>(width_) + 31) / 32) * 4;
    // At width 45 a row takes 8 bytes, so pixel (10, 2) is in byte 2 * 8 + 1 = 17, at bit 7 - 2 =
    // 5.
    const std::uint8_t byte = bits_[static_cast<std::size_t>(y) * stride + x / 8];
    return (byte >> (7 - x % 8) & 1) != 0;
}

namespace {

std::vector<RGBQUAD> ColourCube() {
    // 6 x 6 x 6 colours and 40 greys, the kind of table a paletted host uses.
    std::vector<RGBQUAD> table;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                table.push_back(RGBQUAD{BYTE(b * 51), BYTE(g * 51), BYTE(r * 51), 0});
    for (int i = 0; i < 40; ++i) {
        // The levels run from 3 to 237 and bring the table to 216 + 40 = 256 entries, all that 8
        // bits can index.
        const BYTE level = static_cast<BYTE>(3 + i * 6);
        table.push_back(RGBQUAD{level, level, level, 0});
    }
    return table;
}

std::vector<RGBQUAD> SixteenWithRepeats() {
    // Too few colours for the picture, black twice and no white.
    const BYTE entries[16][3] = {{0, 0, 0},       {0, 0, 0},       {128, 0, 0},   {0, 128, 0},
                                 {0, 0, 128},     {128, 128, 0},   {0, 128, 128}, {128, 0, 128},
                                 {192, 192, 192}, {128, 128, 128}, {250, 0, 0},   {0, 250, 0},
                                 {0, 0, 250},     {0, 250, 250},   {250, 0, 250}, {240, 240, 240}};
    std::vector<RGBQUAD> table;
    // The rows above are red, green, blue, while RGBQUAD starts with blue, hence the reversed
    // indices.
    for (const auto& e : entries)
        table.push_back(RGBQUAD{e[2], e[1], e[0], 0});
    return table;
}

std::vector<RGBQUAD> Greys(int count) {
    std::vector<RGBQUAD> table;
    for (int i = 0; i < count; ++i) {
        // The count must be at least 2, or this divides by zero. With 16 entries the step is 17,
        // so entry 3 is 51; with 2 the entries are 0 and 255.
        const BYTE level = static_cast<BYTE>(i * 255 / (count - 1));
        table.push_back(RGBQUAD{level, level, level, 0});
    }
    return table;
}

} // namespace

const std::vector<TargetFormat>& HostTargetFormats() {
    using Kind = pvwhost::BitmapFormat::Kind;
    static const std::vector<TargetFormat> formats = {
        {"32 bpp", {Kind::DibSection, 32, BI_RGB, {}, {}}},
        {"32 bpp blue-green-red masks",
         {Kind::DibSection, 32, BI_BITFIELDS, {0x000000FF, 0x0000FF00, 0x00FF0000}, {}}},
        {"24 bpp", {Kind::DibSection, 24, BI_RGB, {}, {}}},
        {"16 bpp 5-5-5", {Kind::DibSection, 16, BI_RGB, {}, {}}},
        {"16 bpp 5-6-5", {Kind::DibSection, 16, BI_BITFIELDS, {0xF800, 0x07E0, 0x001F}, {}}},
        {"8 bpp colour cube", {Kind::DibSection, 8, BI_RGB, {}, ColourCube()}},
        {"8 bpp 16 colours with repeats", {Kind::DibSection, 8, BI_RGB, {}, SixteenWithRepeats()}},
        {"4 bpp greys", {Kind::DibSection, 4, BI_RGB, {}, Greys(16)}},
        {"1 bpp black and white", {Kind::DibSection, 1, BI_RGB, {}, Greys(2)}},
        {"1 bpp frame and background",
         {Kind::DibSection, 1, BI_RGB, {}, {RGBQUAD{1, 1, 1, 0}, RGBQUAD{254, 254, 254, 0}}}},
        {"compatible with the screen", {Kind::ScreenCompatible, 0, BI_RGB, {}, {}}},
        {"monochrome device-dependent", {Kind::Monochrome, 0, BI_RGB, {}, {}}},
    };
    return formats;
}

} // namespace hostile
