// The page's settings list painted by the real pvw.dll, as the page paints its preview: every
// control must reach the plug-in under a key it reads.
#include "host_settings.h"
#include "pvw_host.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using pvwdemo::DemoSettings;

// Library, object, list and canvas are all new for each call, so two pictures can differ only
// through their settings and the canvas size. The checks are EXPECT because a fatal ASSERT returns
// without a value, which this function cannot do.
std::vector<std::uint32_t> Paint(const DemoSettings& settings, int width = 240, int height = 300) {
    pvwhost::PluginLibrary library;
    pvwhost::PreviewObject object(library);
    pvwhost::PropertyList list;
    for (const auto& [key, value] : pvwdemo::BuildHostSettings(settings))
        list.Add(key, value);
    pvwhost::DibCanvas canvas(width, height);
    EXPECT_TRUE(library.ok());
    EXPECT_EQ(library.paint(object.get(), list.head(), canvas.dc()), 1);
    return canvas.Snapshot();
}

using Change = void (*)(DemoSettings&);

TEST(PreviewSettings, EveryControlChangesThePicture) {
    struct Case {
        const char* control;
        Change base;
        Change change;
    };
    // Lambdas without a capture convert to the plain function pointer Change, so a row cannot hold
    // state of its own.
    const Change none = [](DemoSettings&) {};
    const Case cases[] = {
        {"text", none, [](DemoSettings& s) { s.text = L"DRAFT"; }},
        {"text type", none, [](DemoSettings& s) { s.textType = L"printjobtime"; }},
        {"face", none, [](DemoSettings& s) { s.face = L"Liberation Serif"; }},
        {"style", none, [](DemoSettings& s) { s.fontStyle = L"regular"; }},
        {"size", none, [](DemoSettings& s) { s.size = L"40"; }},
        {"colour", none, [](DemoSettings& s) { s.colour = L"magenta"; }},
        {"density", none, [](DemoSettings& s) { s.density = L"verylight"; }},
        {"pattern effects", none, [](DemoSettings& s) { s.patternEffects = L"backgroundonly"; }},
        {"outline", none, [](DemoSettings& s) { s.outline = true; }},
        {"angle", none, [](DemoSettings& s) { s.angle = L"0"; }},
        {"angle past 180", none, [](DemoSettings& s) { s.angle = L"300"; }},
        {"repeat", none, [](DemoSettings& s) { s.repeat = L"repeat"; }},
        {"line space", none, [](DemoSettings& s) { s.lineSpace = L"40"; }},
        {"position", [](DemoSettings& s) { s.repeat = L""; },
         [](DemoSettings& s) {
             // The base step is applied only to the before settings; after starts from the
             // defaults again. The repeat must therefore be set here as well, or the pictures
             // could differ through the repeat alone and say nothing about the position.
             s.repeat = L"";
             s.position = L"topleft";
         }},
        {"paper size", none, [](DemoSettings& s) { s.paper = pvwdemo::Paper::Legal; }},
        {"orientation", none, [](DemoSettings& s) { s.landscape = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // Both start from the defaults. Most rows compare the defaults with a single change, so a
        // row whose new value equals the default would fail.
        DemoSettings before, after;
        c.base(before);
        c.change(after);
        EXPECT_NE(Paint(before), Paint(after));
    }
}

// The page's near-white paper, as the plug-in paints it inside the frame.
const std::uint32_t kPaper = 0xFAFAFA;

// Only exact paper pixels count, so text over the page is passed over, and the box still reaches
// each edge where one paper pixel is left. Right and bottom are exclusive, which makes right minus
// left the width.
RECT PaperBox(const std::vector<std::uint32_t>& pixels, int width, int height) {
    // The box starts inside out, so the first match sets all four sides. Without a match, right
    // stays at -1 and left at the width, which the caller can tell from a real box.
    RECT box{width, height, -1, -1};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (pixels[static_cast<std::size_t>(y) * width + x] == kPaper) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

TEST(PreviewSettings, PaperSizeAndOrientationShapeThePage) {
    struct Case {
        pvwdemo::Paper paper;
        bool landscape;
        double widthOverHeight;
    };
    // The ratio is width over height after turning: A4 upright is 2100 / 2970 = 0.707 and
    // landscape is 2970 / 2100 = 1.414. The paper's own measures are therefore swapped in the
    // landscape rows.
    const Case cases[] = {
        {pvwdemo::Paper::A4, false, 2100.0 / 2970},
        {pvwdemo::Paper::A4, true, 2970.0 / 2100},
        {pvwdemo::Paper::Legal, false, 2159.0 / 3556},
        {pvwdemo::Paper::B5, true, 2570.0 / 1820},
    };
    for (const Case& c : cases) {
        DemoSettings settings;
        settings.paper = c.paper;
        settings.landscape = c.landscape;
        settings.repeat = L""; // less text over the paper
        // On a square canvas the shape of the box comes from the page and not from the canvas.
        const int width = 300, height = 300;
        const RECT box = PaperBox(Paint(settings, width, height), width, height);
        // Stops here when no paper was found, since the ratio of an inside-out box would mean
        // nothing.
        ASSERT_GT(box.right, box.left);
        const double ratio = double(box.right - box.left) / (box.bottom - box.top);
        // The tolerance leaves room for page edges that fall on whole pixels.
        EXPECT_NEAR(ratio, c.widthOverHeight, 0.03) << static_cast<int>(c.paper);
    }
}

TEST(PreviewSettings, ColourAndDensityGiveTheTextItsColour) {
    struct Case {
        const wchar_t* colour;
        const wchar_t* density;
        std::uint32_t pixel; // 0xRRGGBB
    };
    // In these rows the density shows in the channels that the colour holds back: green is 0x00
    // for magenta at verydark, red is 0x64 for cyan at middle, and all three are 0x96 for black at
    // light. One pixel of the exact value is enough to pass.
    const Case cases[] = {
        {L"magenta", L"verydark", 0xFE00FE},
        {L"cyan", L"middle", 0x64FCFC},
        {L"black", L"light", 0x969696},
    };
    for (const Case& c : cases) {
        DemoSettings settings;
        settings.colour = c.colour;
        settings.density = c.density;
        const std::vector<std::uint32_t> pixels = Paint(settings);
        EXPECT_NE(std::find(pixels.begin(), pixels.end(), c.pixel), pixels.end()) << c.colour;
    }
}

} // namespace
