// The picture the plug-in paints, read back pixel by pixel and compared with the picture
// drawn by bare GDI calls from the same rules.
#include "host/picture_reference.h"
#include "pvw_host.h"
#include "pvw_settings.h"
#include "support/test_pictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pvwhost::DibCanvas;
using pvwhost::PluginLibrary;
using pvwhost::PreviewObject;
using pvwhost::PropertyList;

class DllPicture : public testing::Test {
protected:
    // Paints through the plug-in: scene settings plus any extra settings given first.
    std::vector<std::uint32_t>
    Paint(const ReferenceScene& scene, int width, int height,
          const std::vector<std::pair<std::wstring, std::wstring>>& extra = {}) {
        PropertyList list;
        for (const auto& [key, value] : extra)
            list.Add(key, value);
        AddScene(list, scene);
        DibCanvas canvas(width, height);
        EXPECT_EQ(library.paint(object.get(), list.head(), canvas.dc()), 1);
        return canvas.Snapshot();
    }
    std::vector<std::uint32_t> Reference(const ReferenceScene& scene, int width, int height) {
        DibCanvas canvas(width, height);
        PaintReference(scene, canvas);
        return canvas.Snapshot();
    }
    // Where two pictures differ first, for the failure message.
    static std::string FirstDifference(const std::vector<std::uint32_t>& a,
                                       const std::vector<std::uint32_t>& b, int width) {
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            if (a[i] != b[i])
                return "first difference at (" + std::to_string(i % width) + ", " +
                       std::to_string(i / width) + ")";
        return a.size() == b.size() ? "same" : "sizes differ";
    }
    void ExpectLikeReference(const ReferenceScene& scene, int width, int height,
                             const std::vector<std::pair<std::wstring, std::wstring>>& extra = {}) {
        const auto painted = Paint(scene, width, height, extra);
        const auto expected = Reference(scene, width, height);
        EXPECT_TRUE(painted == expected) << FirstDifference(painted, expected, width);
        if (painted != expected) {
            // Both pictures in the build tree, to look at.
            const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
            const std::wstring name =
                std::wstring(test.begin(), test.end()) + L"-" + std::to_wstring(++mismatches);
            pvwhost::WritePng(TestPicturePath(name + L"-painted.png"), width, height,
                              painted.data());
            pvwhost::WritePng(TestPicturePath(name + L"-expected.png"), width, height,
                              expected.data());
        }
    }
    int mismatches = 0;

    PluginLibrary library;
    PreviewObject object{library};
};

COLORREF At(const std::vector<std::uint32_t>& pixels, int width, int x, int y) {
    const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

TEST_F(DllPicture, PageShadowAndFrameOnA200By150Preview) {
    struct Case {
        int docX, docY;
        bool landscape;
        RECT page;
    };
    const Case cases[] = {{2100, 2970, false, {57, 10, 142, 130}},
                          {2100, 2970, true, {10, 14, 180, 135}},
                          {2540, 2540, false, {10, -10, 180, 160}}};
    for (const Case& c : cases) {
        ReferenceScene scene;
        scene.docX = c.docX;
        scene.docY = c.docY;
        scene.landscape = c.landscape;
        scene.text = L"";
        const auto pixels = Paint(scene, 200, 150);
        const RECT& p = c.page;
        EXPECT_EQ(At(pixels, 200, 0, 0), kBackground);
        EXPECT_EQ(At(pixels, 200, 199, 149), kBackground);
        if (p.top >= 0) {
            EXPECT_EQ(At(pixels, 200, p.left, p.top), kFrame);
            EXPECT_EQ(At(pixels, 200, p.right - 1, p.bottom - 1), kFrame);
            EXPECT_EQ(At(pixels, 200, p.left + 1, p.top + 1), kPaper);
            // The shadow: two pixels right of the page and two below it.
            EXPECT_EQ(At(pixels, 200, p.right, p.top + 2), kShadow);
            EXPECT_EQ(At(pixels, 200, p.right + 1, p.bottom + 1), kShadow);
            EXPECT_EQ(At(pixels, 200, p.right, p.top + 1), kBackground);
            EXPECT_EQ(At(pixels, 200, p.left + 1, p.bottom), kBackground);
            EXPECT_EQ(At(pixels, 200, p.left + 2, p.bottom), kShadow);
            EXPECT_EQ(At(pixels, 200, p.left - 1, p.top + 5), kBackground);
        } else {
            EXPECT_EQ(At(pixels, 200, p.left, 75), kFrame);
            EXPECT_EQ(At(pixels, 200, p.left + 1, 75), kPaper);
            EXPECT_EQ(At(pixels, 200, p.right, 75), kShadow);
        }
        EXPECT_TRUE(pixels == Reference(scene, 200, 150));
    }
}

TEST_F(DllPicture, BackdropOfPagesFromNothingToAFewPixels) {
    // Pages of 0 to a few pixels each way, in previews so small that the margins take
    // nearly all, and pages that reach past the preview: background, shadow and frame as
    // the three rectangles drawn over each other give them.
    struct Document {
        int docX, docY;
        bool landscape;
    };
    const Document documents[] = {{2100, 2970, false}, {2100, 2970, true}, {2540, 2540, false}};
    for (const Document& d : documents)
        for (int width : {1, 29, 30, 31, 32, 33, 34, 36, 40})
            for (int height : {1, 30, 31, 32, 33, 34, 35, 40, 52}) {
                ReferenceScene scene;
                scene.docX = d.docX;
                scene.docY = d.docY;
                scene.landscape = d.landscape;
                scene.text = L"";
                SCOPED_TRACE(testing::Message()
                             << width << " x " << height << " document " << d.docX << " x "
                             << d.docY << (d.landscape ? " landscape" : ""));
                ExpectLikeReference(scene, width, height);
            }
}

TEST_F(DllPicture, WithoutADocumentOnlyTheBackgroundShows) {
    const std::vector<std::vector<std::pair<std::wstring, std::wstring>>> lists = {
        {{PVW_KEY_TEXT, L"nothing to see"}},
        {{PVW_KEY_DOCUMENTSIZE_X, L"2100"},
         {PVW_KEY_ORIENTATION, PVW_ORIENTATION_LANDSCAPE},
         {PVW_KEY_TEXT, L"x"}},
        {{PVW_KEY_DOCUMENTSIZE_X, L"0"}, {PVW_KEY_DOCUMENTSIZE_Y, L"2970"}},
    };
    for (const auto& settings : lists) {
        PropertyList list;
        for (const auto& [key, value] : settings)
            list.Add(key, value);
        DibCanvas canvas(60, 40);
        ASSERT_EQ(library.paint(object.get(), list.head(), canvas.dc()), 1);
        for (std::uint32_t p : canvas.Snapshot())
            ASSERT_EQ(p, 0xFEFEFEu);
    }
}

TEST_F(DllPicture, ATargetWithoutABitmapOrOfZeroSizeIsLeftAlone) {
    PropertyList list{{PVW_KEY_DOCUMENTSIZE_X, L"2100"}, {PVW_KEY_DOCUMENTSIZE_Y, L"2970"}};
    const HDC bare = CreateCompatibleDC(nullptr);
    EXPECT_EQ(library.paint(object.get(), list.head(), bare), 1);
    DeleteDC(bare);
    DibCanvas canvas(30, 20);
    canvas.Fill(RGB(9, 9, 9));
    EXPECT_EQ(library.paint(object.get(), list.head(), canvas.dc()), 1);
    EXPECT_EQ(canvas.Pixel(0, 0), kBackground); // and the object still paints
}

TEST_F(DllPicture, SevenPositionsAtAngleZeroAndTwoTurned) {
    ReferenceScene scene;
    scene.text = L"Draft";
    scene.size = 48;
    for (const wchar_t* position : kPositionWords) {
        scene.position = position;
        SCOPED_TRACE(testing::Message()
                     << "position " << std::string(position, position + wcslen(position)));
        ExpectLikeReference(scene, 320, 440);
    }
    scene.angle = 45;
    for (const wchar_t* position : kTurnedPositionWords) {
        scene.position = position;
        ExpectLikeReference(scene, 320, 440);
    }
}

TEST_F(DllPicture, TextColourByColourAndDensity) {
    ReferenceScene scene;
    scene.text = L"MMMM";
    scene.size = 72;
    scene.colour = RGB(252, 100, 252);
    const auto pixels =
        Paint(scene, 200, 280,
              {{PVW_KEY_COLOR, PVW_COLOR_MAGENTA}, {PVW_KEY_DENSITY, PVW_DENSITY_MIDDLE}});
    EXPECT_TRUE(pixels == Reference(scene, 200, 280));
    int coloured = 0;
    for (std::uint32_t p : pixels)
        coloured += p == 0xFC64FCu;
    EXPECT_GT(coloured, 100);
}

TEST_F(DllPicture, SampleTextsDrawLikeTheLiteralText) {
    ReferenceScene literal;
    literal.text = L"username jobname YYYY/MM/DD hh:mm";
    literal.size = 10;
    const auto expected = Paint(literal, 320, 440);
    ReferenceScene sample = literal;
    sample.text = L"ignored";
    const auto painted =
        Paint(sample, 320, 440,
              {{PVW_HOST_KEY_TEXTTYPE, PVW_TEXTTYPE_LOGINNAME_PRINTJOBNAME_PRINTJOBTIME}});
    EXPECT_TRUE(painted == expected);
    EXPECT_TRUE(expected == Reference(literal, 320, 440));
}

TEST_F(DllPicture, CheckerboardIsInPhaseWithThePageCorner) {
    ReferenceScene scene;
    scene.text = L"";
    scene.pattern = true;
    const COLORREF colour = RGB(1, 1, 1);
    const auto pixels = Paint(scene, 200, 150);
    const RECT page{57, 10, 142, 130};
    EXPECT_EQ(At(pixels, 200, page.left, page.top + 5), kFrame); // the frame stays
    for (int y = page.top + 1; y < page.bottom - 1; ++y)
        for (int x = page.left + 1; x < page.right - 1; ++x)
            ASSERT_EQ(At(pixels, 200, x, y),
                      ((x - page.left) + (y - page.top)) % 2 == 0 ? colour : kPaper)
                << x << "," << y;
    EXPECT_TRUE(pixels == Reference(scene, 200, 150));
}

TEST_F(DllPicture, PatternEffectOnA4IsThePicturesOwnConstruction) {
    ReferenceScene scene;
    scene.pattern = true;
    scene.layout = Layout::Repeat;
    scene.angle = 30;
    scene.lineSpace = 12;
    scene.colour = RGB(0, 254, 254);
    ExpectLikeReference(scene, 400, 560, {{PVW_KEY_COLOR, PVW_COLOR_CYAN}});
    // Text in near-white cut out of the checkerboard.
    const auto pixels = Paint(scene, 400, 560, {{PVW_KEY_COLOR, PVW_COLOR_CYAN}});
    int cut = 0;
    for (int x = 100; x < 300; ++x)
        cut += At(pixels, 400, x, 200) == kPaper && At(pixels, 400, x + 1, 200) == kPaper;
    EXPECT_GT(cut, 0);
}

TEST_F(DllPicture, CheckerboardOfAPageThatStartsAboveThePreview) {
    ReferenceScene scene; // a square page on 200 x 150 starts at y = -10
    scene.docX = 2540;
    scene.docY = 2540;
    scene.pattern = true;
    scene.layout = Layout::Repeat;
    scene.size = 12;
    ExpectLikeReference(scene, 200, 150);
    scene.docX = 2100; // A4 in a preview too narrow for it starts left of it
    scene.docY = 2970;
    ExpectLikeReference(scene, 100, 400);
}

TEST_F(DllPicture, PatternOfAHugeDocumentStillShows) {
    // 20 m x 30 m: the fill is no larger than the page that shows it.
    ReferenceScene scene;
    scene.docX = 200000;
    scene.docY = 300000;
    scene.text = L"";
    scene.pattern = true;
    const auto pixels = Paint(scene, 320, 440);
    const RECT page = ReferencePage(320, 440, ReferenceDocument(scene));
    int checked = 0;
    for (int y = page.top + 1; y < page.bottom - 1; ++y)
        for (int x = page.left + 1; x < page.right - 1; ++x, ++checked)
            ASSERT_EQ(At(pixels, 320, x, y),
                      ((x - page.left) + (y - page.top)) % 2 == 0 ? kFrame : kPaper);
    EXPECT_GT(checked, 50000);
}

TEST_F(DllPicture, AFillSmallerThanThePageCoversOnlyItsOwnSize) {
    // A 2 cm x 3 cm document (79 x 118 hundredths) in 800 x 1100 pixels.
    ReferenceScene scene;
    scene.docX = 200;
    scene.docY = 300;
    scene.text = L"";
    scene.pattern = true;
    ExpectLikeReference(scene, 800, 1100);
    const auto pixels = Paint(scene, 800, 1100);
    const RECT page = ReferencePage(800, 1100, ReferenceDocument(scene));
    EXPECT_EQ(At(pixels, 800, page.left + 79, page.top + 50), kPaper);
    EXPECT_EQ(At(pixels, 800, page.left + 50, page.top + 200), kPaper);
}

TEST_F(DllPicture, PatternOfNegativeDocumentSizesIsTheFillBitmapsOwn) {
    // A negative height makes a fill bitmap of its absolute size, filled and copied with a
    // negative height: one row of the checkerboard shows. A negative width makes none.
    const SIZE sizes[] = {{2100, -2970}, {-2100, 2970}, {-2100, -2970}, {2970, -2100}, {2100, -90}};
    for (const SIZE& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.cx << " x " << size.cy);
        ReferenceScene scene;
        scene.docX = size.cx;
        scene.docY = size.cy;
        scene.pattern = true;
        ExpectLikeReference(scene, 300, 400);
        scene.text = L"";
        ExpectLikeReference(scene, 300, 400);
    }
    // A4 upside down on 300 x 400: the page runs from y = 390 up to y = 9, and the row is
    // its top one, the 268 pixels of it inside the clip, in phase with the page's corner.
    ReferenceScene scene;
    scene.docY = -2970;
    scene.text = L"";
    scene.pattern = true;
    const auto pixels = Paint(scene, 300, 400);
    scene.pattern = false;
    const auto plain = Paint(scene, 300, 400);
    int changed = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 300; ++x) {
            if (At(pixels, 300, x, y) == At(plain, 300, x, y))
                continue;
            ++changed;
            EXPECT_EQ(y, 390);
            EXPECT_EQ(At(pixels, 300, x, y), (x - 10) % 2 == 0 ? kFrame : kPaper) << x;
        }
    EXPECT_EQ(changed, 268);
}

TEST_F(DllPicture, TiledLayoutsDrawEveryCopyWhereTheRulesPutIt) {
    for (const Tiling& c : kTilings) {
        ReferenceScene scene;
        scene.layout = c.layout;
        scene.angle = c.angle;
        scene.size = c.size;
        scene.lineSpace = c.lineSpace;
        scene.text = c.text;
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " size " << c.size);
        ExpectLikeReference(scene, kTilingWidth, kTilingHeight);
    }
}

TEST_F(DllPicture, ItalicOverhangsAtThePageEdgesAreKept) {
    ReferenceScene scene;
    scene.layout = Layout::Repeat;
    scene.italic = true;
    scene.bold = true;
    scene.text = L"fjfjWAVE";
    for (int angle : {0, 30, -150}) {
        scene.angle = angle;
        SCOPED_TRACE(testing::Message() << "angle " << angle);
        ExpectLikeReference(scene, 400, 560);
    }
}

TEST_F(DllPicture, CopiesWhoseInkJustReachesThePageAreAllDrawn) {
    // Texts whose ink leaves their cell on each side (a mark before the first letter,
    // accents above capitals, descenders, italic overhangs) and a text far longer than the
    // page, at angles around each quarter turn: the copies left out are exactly those that
    // would change no pixel.
    std::wstring longText;
    while (longText.size() < 300)
        longText += L"CONFIDENTIAL - ";
    struct Text {
        std::wstring text;
        bool italic;
    };
    const Text texts[] = {{L"\x0301W\x0301", false},
                          {L"\x00C5\x00C9gjpq", false},
                          {L"fjfj", true},
                          {longText, false}};
    const int angles[] = {0, 1, 30, 89, 90, 91, 150, 180, -1, -45, -90, -179};
    int round = 0;
    for (const Text& t : texts)
        for (int angle : angles)
            for (int size : {9, 30}) {
                // The long text makes the reference slow: a few angles and one size do.
                if (t.text.size() > 100 && (size > 9 || (angle % 30 != 1 && angle % 45 != 0)))
                    continue;
                ReferenceScene scene;
                scene.text = t.text;
                scene.italic = t.italic;
                scene.bold = t.italic;
                scene.angle = angle;
                scene.size = size;
                scene.lineSpace = round % 3;
                scene.layout = ++round % 2 == 0 ? Layout::Repeat : Layout::Rotated;
                SCOPED_TRACE(testing::Message() << "text " << t.text.size() << " units, angle "
                                                << angle << ", size " << size);
                ExpectLikeReference(scene, 200, 280);
            }
}

TEST_F(DllPicture, ThousandsOfCopiesOverThePatternAsOneByOne) {
    ReferenceScene scene;
    scene.layout = Layout::Rotated;
    scene.angle = 30;
    scene.size = 2;
    scene.text = L"Wi";
    scene.pattern = true;
    scene.colour = RGB(254, 0, 254);
    ExpectLikeReference(scene, 400, 560, {{PVW_KEY_COLOR, PVW_COLOR_MAGENTA}});
}

// A letter with hundreds of marks stacked on it, each copy costly, in many copies over a
// target so thin that most copies straddle its first row.
TEST_F(DllPicture, StackedMarksInManyCopiesAsOneByOne) {
    struct MarksCase {
        Layout layout;
        int angle;
        int width, height;
    };
    const MarksCase cases[] = {
        {Layout::Rotated, 0, 257, 3},
        {Layout::Repeat, 0, 257, 3},
        {Layout::Rotated, 30, 257, 3},
    };
    std::wstring text = L"\x00E1";
    for (int i = 0; i < 300; ++i)
        text += static_cast<wchar_t>(0x0301 + i % 5);
    for (const MarksCase& c : cases) {
        ReferenceScene scene;
        scene.docX = 100000;
        scene.docY = 4238;
        scene.text = text;
        scene.layout = c.layout;
        scene.angle = c.angle;
        scene.lineSpace = 13;
        SCOPED_TRACE(testing::Message()
                     << "angle " << c.angle << ", " << c.width << " x " << c.height);
        ExpectLikeReference(scene, c.width, c.height);
    }
}

TEST_F(DllPicture, RepeatedTextCoversThePageButNeverItsFrame) {
    ReferenceScene scene;
    scene.layout = Layout::Rotated;
    scene.angle = 30;
    scene.size = 20;
    scene.text = L"XXXXXXXX";
    const auto pixels = Paint(scene, 400, 560);
    const RECT page = ReferencePage(400, 560, ReferenceDocument(scene));
    // Text reaches every part of the page ...
    for (int band = 0; band < 4; ++band) {
        int inked = 0;
        const int y0 = page.top + 1 + band * (page.bottom - page.top) / 4;
        for (int y = y0; y < y0 + 40; ++y)
            for (int x = page.left + 1; x < page.right - 1; ++x)
                inked += At(pixels, 400, x, y) == kFrame;
        EXPECT_GT(inked, 200) << band;
    }
    // ... and the frame and the outside keep their colours.
    for (int y = page.top; y < page.bottom; ++y) {
        ASSERT_EQ(At(pixels, 400, page.left, y), kFrame);
        ASSERT_EQ(At(pixels, 400, page.right - 1, y), kFrame);
        ASSERT_EQ(At(pixels, 400, page.left - 1, y), kBackground);
    }
}

TEST_F(DllPicture, UpsideDownRowsAreTheUprightTextTurned) {
    // One upright row and its turned neighbour: the turned copy is the upright one rotated by
    // 180 degrees about its cell, so its ink lies where an upright copy's would.
    ReferenceScene scene;
    scene.layout = Layout::Rotated;
    scene.text = L"T";
    scene.size = 72;
    scene.lineSpace = 0;
    const auto rotated = Paint(scene, 320, 440);
    scene.layout = Layout::Repeat;
    const auto plain = Paint(scene, 320, 440);
    EXPECT_FALSE(rotated == plain);
    // The bar of a "T" is at the top of an upright cell and at the bottom of a turned one.
    int differing = 0;
    for (std::size_t i = 0; i < rotated.size(); ++i)
        differing += rotated[i] != plain[i];
    EXPECT_GT(differing, 1000);
}

} // namespace

namespace {

TEST_F(DllPicture, DenseTilingsAcrossAnglesAreDrawnAsCopyByCopy) {
    // Small texts in many copies, where drawing goes its quickest way; the reference draws
    // every copy by itself.
    for (const DenseTiling& dense : DenseTilings()) {
        ReferenceScene scene;
        scene.angle = dense.angle;
        scene.size = dense.size;
        scene.text = dense.text;
        scene.lineSpace = dense.lineSpace;
        scene.layout = dense.layout;
        scene.pattern = dense.pattern;
        SCOPED_TRACE(testing::Message() << "angle " << dense.angle << " size " << dense.size);
        ExpectLikeReference(scene, kDenseWidth, kDenseHeight);
    }
}

} // namespace
