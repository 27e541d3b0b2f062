// pvw-demo.exe --screenshot under a real (virtual) display: the picture must show the settings
// page with the plug-in's preview of its defaults, the page drawn to scale with its shadow.
#include "demo/demo_process.h"
#include "pvw_host.h"

#include "handles/gdi_handles.h"

#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::wstring kDemo = pvwhost::BesideProgram(L"pvw-demo.exe");

// What the plug-in paints around and under the pattern.
const std::uint32_t kBackground = 0xFEFEFE;
const std::uint32_t kPaper = 0xFAFAFA;
const std::uint32_t kFrame = 0x010101;
const std::uint32_t kShadow = 0x7F7F7F;

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels; // 0xRRGGBB
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

bool Load(const std::wstring& path, Picture& picture) {
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (file == nullptr)
        return false;
    int channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> data(
        stbi_load_from_file(file, &picture.width, &picture.height, &channels, 3), &stbi_image_free);
    fclose(file);
    if (!data)
        return false;
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] =
            (data.get()[i * 3] << 16) | (data.get()[i * 3 + 1] << 8) | data.get()[i * 3 + 2];
    return true;
}

// Smallest box around every pixel of the colour inside within (right and bottom exclusive).
RECT BoxOf(const Picture& picture, std::uint32_t colour, const RECT& within) {
    RECT box{within.right, within.bottom, within.left, within.top};
    for (int y = within.top; y < within.bottom; ++y)
        for (int x = within.left; x < within.right; ++x)
            if (picture.at(x, y) == colour) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

struct PreviewFound {
    RECT preview{}; // the plug-in's background
    RECT page{};    // the page, frame included
};

// Finds the preview and its page, and checks the page's frame and shadow on the way.
PreviewFound FindPage(const Picture& picture) {
    PreviewFound found;
    found.preview = BoxOf(picture, kBackground, {0, 0, picture.width, picture.height});
    EXPECT_GT(found.preview.right - found.preview.left, 200);
    EXPECT_GT(found.preview.bottom - found.preview.top, 200);
    const RECT paper = BoxOf(picture, kPaper, found.preview);
    found.page = {paper.left - 1, paper.top - 1, paper.right + 1, paper.bottom + 1};
    EXPECT_GT(paper.right - paper.left, 100);
    EXPECT_GT(paper.bottom - paper.top, 100);
    if (::testing::Test::HasFailure())
        return found;
    const RECT& page = found.page;
    const int middleX = (page.left + page.right) / 2, middleY = (page.top + page.bottom) / 2;
    EXPECT_EQ(picture.at(page.left, middleY), kFrame);
    EXPECT_EQ(picture.at(page.right - 1, middleY), kFrame);
    EXPECT_EQ(picture.at(middleX, page.top), kFrame);
    EXPECT_EQ(picture.at(middleX, page.bottom - 1), kFrame);
    // The shadow: two pixels beyond the right and bottom edges, offset by two.
    for (int band = 0; band < 2; ++band) {
        EXPECT_EQ(picture.at(page.right + band, middleY), kShadow);
        EXPECT_EQ(picture.at(middleX, page.bottom + band), kShadow);
    }
    EXPECT_EQ(picture.at(page.right + 2, middleY), kBackground);
    EXPECT_EQ(picture.at(page.right, page.top), kBackground); // the shadow starts lower
    EXPECT_EQ(picture.at(page.left, page.bottom), kBackground);
    return found;
}

// Share of the paper covered by the pattern, in the cyan of the defaults (green = blue, high).
double CyanShare(const Picture& picture, const RECT& page) {
    long cyan = 0, all = 0;
    for (int y = page.top + 1; y < page.bottom - 1; ++y)
        for (int x = page.left + 1; x < page.right - 1; ++x) {
            const std::uint32_t p = picture.at(x, y);
            const int r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
            cyan += (g == b && g > 200 && r < g - 20) ? 1 : 0;
            ++all;
        }
    return all == 0 ? 0.0 : double(cyan) / all;
}

class Screenshot : public ::testing::Test {
protected:
    // Started on the default desktop, as ./run demo starts it: under Wine the demo moves to a
    // desktop of its own, whatever other programs of the prefix have done to this one.
    static demotest::DemoRun Shoot(const std::wstring& path, const std::wstring& more = L"") {
        return demotest::RunDemo(kDemo, L"--screenshot \"" + path + L"\"" + more);
    }
    demotest::ScratchFolder folder_;
};

TEST_F(Screenshot, ShowsTheSettingsPageWithThePreviewOfItsDefaults) {
    const std::wstring path = folder_.File(L"demo.png");
    const demotest::DemoRun run = Shoot(path);
    ASSERT_TRUE(run.started);
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0u);
    Picture picture;
    ASSERT_TRUE(Load(path, picture));
    // The whole window: the settings beside the preview, not the preview alone.
    EXPECT_GE(picture.width, 600);
    EXPECT_GE(picture.height, 400);
    const PreviewFound found = FindPage(picture);
    ASSERT_FALSE(HasFailure());
    EXPECT_LT(found.preview.right - found.preview.left, picture.width * 2 / 3);
    // A4 portrait, to scale.
    const double ratio =
        double(found.page.right - found.page.left) / (found.page.bottom - found.page.top);
    EXPECT_NEAR(ratio, 2100.0 / 2970, 0.02);
    EXPECT_GT(CyanShare(picture, found.page), 0.03);
}

TEST_F(Screenshot, ThePreviewFollowsTheWindowSize) {
    const std::wstring small = folder_.File(L"small.png"), large = folder_.File(L"large.png");
    ASSERT_EQ(Shoot(small).exitCode, 0u);
    ASSERT_EQ(Shoot(large, L" --size 1000x740").exitCode, 0u);
    Picture before, after;
    ASSERT_TRUE(Load(small, before));
    ASSERT_TRUE(Load(large, after));
    EXPECT_EQ(after.width, 1000);
    EXPECT_EQ(after.height, 740);
    const PreviewFound a = FindPage(before), b = FindPage(after);
    ASSERT_FALSE(HasFailure());
    EXPECT_GT(b.preview.right - b.preview.left, a.preview.right - a.preview.left + 200);
    EXPECT_GT(b.page.bottom - b.page.top, a.page.bottom - a.page.top + 150);
}

TEST_F(Screenshot, AnUnwritableFileFailsAndLeavesNothing) {
    const std::wstring path = folder_.File(L"no-such-folder\\demo.png");
    const demotest::DemoRun run = Shoot(path);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_FALSE(demotest::FileExists(path));
    EXPECT_FALSE(demotest::FileExists(path + L".tmp"));
}

TEST(TitleBar, HasTheSymbolFontItsButtonsAreDrawnWith) {
    // The system draws minimise, maximise, restore and close as the letters 0, 1, 2 and r of
    // Marlett; with another face in its place the title bar shows those letters.
    LOGFONTW description{};
    description.lfHeight = -13;
    description.lfCharSet = SYMBOL_CHARSET;
    wcscpy(description.lfFaceName, L"Marlett");
    const pvw::unique_hfont font(CreateFontIndirectW(&description));
    const pvw::unique_hdc dc = pvw::compatible_dc(nullptr);
    const pvw::select_scope selected(dc.get(), font.get());
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc.get(), LF_FACESIZE, face);
    EXPECT_STREQ(face, L"Marlett");
    EXPECT_EQ(GetTextCharset(dc.get()), SYMBOL_CHARSET);
    WORD glyphs[4] = {};
    ASSERT_EQ(GetGlyphIndicesW(dc.get(), L"012r", 4, glyphs, GGI_MARK_NONEXISTING_GLYPHS), 4u);
    for (WORD glyph : glyphs)
        EXPECT_NE(glyph, 0xFFFF);
}

} // namespace
