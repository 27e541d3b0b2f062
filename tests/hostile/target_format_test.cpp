// Whatever kind of bitmap the host selects, the preview has the pixels of drawing every
// copy of the text one by one into that kind of bitmap, also where thousands of copies are
// drawn in one go.
#include "hostile/host_lists.h"
#include "hostile/host_targets.h"

#include "host/picture_reference.h"
#include "pvw_host.h"
#include "pvw_settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace hostile;
struct DenseScene {
    const char* name;
    ReferenceScene scene;
    int width, height;
    Settings colour; // the colour words of the scene's colour
};

ReferenceScene Tiled(Layout layout, int angle, int size, int lineSpace, const wchar_t* text) {
    ReferenceScene scene;
    scene.layout = layout;
    scene.angle = angle;
    scene.size = size;
    scene.lineSpace = lineSpace;
    scene.text = text;
    return scene;
}

ReferenceScene WithPattern(ReferenceScene scene, COLORREF colour) {
    scene.pattern = true;
    scene.colour = colour;
    return scene;
}

ReferenceScene OnASquarePage(ReferenceScene scene, COLORREF colour = RGB(1, 1, 1)) {
    scene.docX = 2540;
    scene.docY = 2540;
    scene.colour = colour;
    return scene;
}

const std::vector<DenseScene>& DenseScenes() {
    static const std::vector<DenseScene> scenes = {
        {"1 pt rows at 30 degrees", Tiled(Layout::Repeat, 30, 1, 0, L"W"), 150, 210, {}},
        {"1 pt rotated rows", Tiled(Layout::Rotated, 30, 1, 0, L"W"), 150, 210, {}},
        {"2 pt rows of overlapping copies", Tiled(Layout::Repeat, 0, 2, -1, L"mm"), 150, 210, {}},
        {"3 pt rotated rows at -120 degrees",
         Tiled(Layout::Rotated, -120, 3, 0, L"Wy"),
         150,
         210,
         {}},
        {"cyan cut out of the checkerboard",
         WithPattern(Tiled(Layout::Repeat, 45, 2, 0, L"ab"), RGB(0, 254, 254)),
         150,
         210,
         {{PVW_KEY_COLOR, PVW_COLOR_CYAN}}},
        {"light magenta rotated rows on the checkerboard",
         WithPattern(Tiled(Layout::Rotated, 151, 1, 0, L"Wi"), RGB(251, 150, 251)),
         150,
         210,
         {{PVW_KEY_COLOR, PVW_COLOR_MAGENTA}, {PVW_KEY_DENSITY, PVW_DENSITY_LIGHT}}},
        // The page reaches above the bitmap: copies at negative coordinates are drawn by
        // the system among the others.
        {"a page that starts above the bitmap",
         OnASquarePage(Tiled(Layout::Rotated, 20, 1, 0, L"Wy")),
         150,
         110,
         {}},
        {"grey rows on a page that starts above the bitmap",
         OnASquarePage(Tiled(Layout::Repeat, -60, 2, 0, L"W"), RGB(100, 100, 100)),
         150,
         110,
         {{PVW_KEY_DENSITY, PVW_DENSITY_MIDDLE}}},
    };
    return scenes;
}

std::string FirstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                            const FormatCanvas& canvas) {
    const std::size_t stride =
        (static_cast<std::size_t>(canvas.width()) * canvas.bitsPerPixel() + 15) / 16 * 2;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
            return "first difference in row " + std::to_string(i / stride) + ", byte " +
                   std::to_string(i % stride);
    return a.size() == b.size() ? "same" : "sizes differ";
}

// A picture of any format as a PNG beside the test, to look at.
void WritePicture(const std::string& name, const FormatCanvas& canvas) {
    // Read through the bitmap's own colour table: a copy to 32 bpp would take the colours
    // of a one-bit bitmap from the DC's text and background colours.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = canvas.width();
    info.bmiHeader.biHeight = -canvas.height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(canvas.width()) * canvas.height());
    GetDIBits(canvas.dc(), static_cast<HBITMAP>(GetCurrentObject(canvas.dc(), OBJ_BITMAP)), 0,
              static_cast<UINT>(canvas.height()), pixels.data(), &info, DIB_RGB_COLORS);
    pvwhost::WritePng(std::wstring(name.begin(), name.end()) + L".png", canvas.width(),
                      canvas.height(), pixels.data());
}

TEST(TargetFormats, DenseTilingsHaveTheCopyByCopyPixelsOfEveryFormat) {
    int mismatches = 0;
    pvwhost::PluginLibrary library;
    ASSERT_TRUE(library.ok());
    pvwhost::PreviewObject object(library);
    for (const TargetFormat& format : HostTargetFormats())
        for (const DenseScene& dense : DenseScenes()) {
            SCOPED_TRACE(testing::Message() << format.name << ", " << dense.name);
            FormatCanvas painted(format.bitmap, dense.width, dense.height);
            FormatCanvas expected(format.bitmap, dense.width, dense.height);
            ASSERT_TRUE(painted.ok() && expected.ok());
            pvwhost::PropertyList list;
            AddSettings(list, dense.colour);
            AddScene(list, dense.scene);
            ASSERT_EQ(library.paint(object.get(), list.head(), painted.dc()), 1);
            PaintReference(dense.scene, expected.dc(), dense.width, dense.height);
            const auto paintedBytes = painted.Bytes();
            const auto expectedBytes = expected.Bytes();
            EXPECT_TRUE(paintedBytes == expectedBytes)
                << FirstDifference(paintedBytes, expectedBytes, painted);
            if (paintedBytes != expectedBytes) {
                const std::string stem = "format-mismatch-" + std::to_string(++mismatches);
                WritePicture(stem + "-painted", painted);
                WritePicture(stem + "-expected", expected);
            }
        }
}

} // namespace
