// Thousands of copies are drawn in one go through raw pixel reads and writes and a clip of
// their own. When one of those system calls fails, the preview still has the pixels of
// drawing the copies one by one, or at worst a copy's pixels are left as they were: never
// ink outside the clip, never values nobody drew. The calls fail for real: the plug-in's
// imports are pointed at host functions that refuse, as they do when GDI runs out.
#include "hostile/host_lists.h"
#include "hostile/host_targets.h"

#include "host/picture_reference.h"
#include "import_redirect.h"
#include "pvw_host.h"
#include "pvw_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace hostile;
using pvwhost::ImportRedirect;
using Kind = pvwhost::BitmapFormat::Kind;

// Rows of small copies on a page that starts above the bitmap: the copies at negative
// coordinates are drawn by the system among the stamped ones, through a clip of their own
// on a target that is no DIB section.
ReferenceScene RowsAboveTheBitmap() {
    ReferenceScene scene;
    scene.layout = Layout::Rotated;
    scene.angle = 20;
    scene.size = 4;
    scene.lineSpace = 0;
    scene.text = L"WyWyWyWyWy";
    scene.docX = 2540;
    scene.docY = 2540;
    scene.colour = RGB(1, 1, 1);
    return scene;
}

constexpr int kWidth = 600, kHeight = 440;

// The clip test of the shortcut asks for two plain regions right before its box; a box asked
// for without them is the clip of the copies drawn in turn, and that one is refused.
int g_plainRegions = 0;
int g_refusedClips = 0;
decltype(&CreateRectRgn) g_createRectRgn = nullptr;
decltype(&CreateRectRgnIndirect) g_createRectRgnIndirect = nullptr;

HRGN WINAPI CountedCreateRectRgn(int left, int top, int right, int bottom) {
    ++g_plainRegions;
    return g_createRectRgn(left, top, right, bottom);
}

HRGN WINAPI RefusedInTurnClip(const RECT* box) {
    const bool clipTest = g_plainRegions >= 2;
    g_plainRegions = 0;
    g_refusedClips += clipTest ? 0 : 1;
    return clipTest ? g_createRectRgnIndirect(box) : nullptr;
}

// Raw reads and writes that fail, always or from the n-th call on (counting from 0).
LONG WINAPI FailingGetBitmapBits(HBITMAP, LONG, LPVOID) {
    return 0;
}
DWORD WINAPI FailingSetBitmapBits(HBITMAP, DWORD, const void*) {
    return 0;
}
int g_callsBeforeFailure = 0;
decltype(&GetBitmapBits) g_getBitmapBits = nullptr;
decltype(&SetBitmapBits) g_setBitmapBits = nullptr;
LONG WINAPI LateFailingGetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits) {
    return g_callsBeforeFailure-- > 0 ? g_getBitmapBits(bitmap, size, bits) : 0;
}
DWORD WINAPI LateFailingSetBitmapBits(HBITMAP bitmap, DWORD size, const void* bits) {
    return g_callsBeforeFailure-- > 0 ? g_setBitmapBits(bitmap, size, bits) : 0;
}

// One of the plug-in's imports and what it is pointed at.
struct Refusal {
    const char* function;
    void* replacement;
};

class FailedPixelCalls : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(library.ok());
        AddScene(list, RowsAboveTheBitmap());
    }

    // The picture the plug-in paints into a new canvas of the format.
    std::vector<std::uint8_t> Paint(Kind kind, const pvwhost::PropertyList* settings = nullptr) {
        pvwhost::BitmapFormat format;
        format.kind = kind;
        FormatCanvas canvas(format, kWidth, kHeight);
        EXPECT_TRUE(canvas.ok());
        pvwhost::PreviewObject object(library);
        EXPECT_EQ(library.paint(object.get(), (settings ? *settings : list).head(), canvas.dc()),
                  1);
        return canvas.Bytes();
    }

    pvwhost::PluginLibrary library;
    pvwhost::PropertyList list;
};

TEST_F(FailedPixelCalls, ARefusedClipForTheCopiesDrawnInTurnDrawsNoInkOutsideIt) {
    const auto expected = Paint(Kind::ScreenCompatible);
    g_createRectRgn = &CreateRectRgn;
    g_createRectRgnIndirect = &CreateRectRgnIndirect;
    g_plainRegions = 0;
    g_refusedClips = 0;
    ImportRedirect counted(library.module(), "gdi32.dll", "CreateRectRgn",
                           reinterpret_cast<void*>(&CountedCreateRectRgn));
    ImportRedirect refused(library.module(), "gdi32.dll", "CreateRectRgnIndirect",
                           reinterpret_cast<void*>(&RefusedInTurnClip));
    ASSERT_TRUE(counted.ok() && refused.ok());

    EXPECT_TRUE(Paint(Kind::ScreenCompatible) == expected);
    EXPECT_GT(g_refusedClips, 0);
}

// A read or write that fails before the copies are stamped leaves them to the system.
TEST_F(FailedPixelCalls, RefusedReadsAndWritesGiveTheCopyByCopyPicture) {
    const Refusal cases[] = {
        {"GetBitmapBits", reinterpret_cast<void*>(&FailingGetBitmapBits)},
        {"SetBitmapBits", reinterpret_cast<void*>(&FailingSetBitmapBits)},
    };
    for (Kind kind : {Kind::ScreenCompatible, Kind::DibSection}) {
        const auto expected = Paint(kind);
        for (const Refusal& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.function
                         << (kind == Kind::DibSection ? ", DIB section" : ", screen-compatible"));
            ImportRedirect refused(library.module(), "gdi32.dll", c.function, c.replacement);
            ASSERT_TRUE(refused.ok());
            EXPECT_TRUE(Paint(kind) == expected);
        }
    }
}

// A read or write that fails while the copies are being stamped leaves the pixels it was
// for as they were: each pixel is the picture's or the page's, none a value nobody drew.
TEST_F(FailedPixelCalls, ACallFailingMidwayLeavesPixelsAsTheyWere) {
    pvwhost::PropertyList blank;
    ReferenceScene empty = RowsAboveTheBitmap();
    empty.text = L" ";
    AddScene(blank, empty);
    g_getBitmapBits = &GetBitmapBits;
    g_setBitmapBits = &SetBitmapBits;
    const Refusal cases[] = {
        {"GetBitmapBits", reinterpret_cast<void*>(&LateFailingGetBitmapBits)},
        {"SetBitmapBits", reinterpret_cast<void*>(&LateFailingSetBitmapBits)},
    };
    // From the stamp's learning through the pinned rows' stamps to the last values met.
    const int kFailureStarts[] = {7, 14, 21, 42, 77, 112, 147, 182};
    for (Kind kind : {Kind::ScreenCompatible, Kind::DibSection}) {
        const auto expected = Paint(kind);
        const auto background = Paint(kind, &blank);
        for (const Refusal& c : cases)
            for (int calls : kFailureStarts) {
                g_callsBeforeFailure = calls;
                ImportRedirect late(library.module(), "gdi32.dll", c.function, c.replacement);
                ASSERT_TRUE(late.ok());
                const auto painted = Paint(kind);
                ASSERT_EQ(painted.size(), expected.size());
                std::size_t foreign = 0;
                for (std::size_t i = 0; i < painted.size(); i += 4) {
                    const bool drawn = std::equal(&painted[i], &painted[i] + 4, &expected[i]);
                    const bool untouched = std::equal(&painted[i], &painted[i] + 4, &background[i]);
                    foreign += drawn || untouched ? 0 : 1;
                }
                EXPECT_EQ(foreign, 0u)
                    << c.function << " failing from call " << calls
                    << (kind == Kind::DibSection ? ", DIB section" : ", screen-compatible");
            }
    }
}

// A text longer than the page is drawn glyph by glyph as far as it shows, by advances that a
// probe learns from the system's own drawing in a scratch. A probe whose scratch can't be
// read has learnt nothing: the text is then drawn whole, the same pixels.
TEST_F(FailedPixelCalls, AProbeThatCantReadItsScratchLeavesTheTextToTheSystem) {
    std::wstring text;
    for (int i = 0; i < 300; ++i)
        text += L"Wil fij lmno ";
    for (const wchar_t* size : {L"9", L"13"})
        for (const wchar_t* repeat : {L"", PVW_REPEAT_ROWS}) {
            SCOPED_TRACE(testing::Message() << size << " pt, repeat \"" << repeat << "\"");
            const pvwhost::PropertyList longText{{PVW_KEY_DOCUMENTSIZE_X, L"2100"},
                                                 {PVW_KEY_DOCUMENTSIZE_Y, L"2970"},
                                                 {PVW_HOST_KEY_TEXT, text},
                                                 {PVW_HOST_KEY_SIZE, size},
                                                 {PVW_HOST_KEY_REPEAT, repeat}};
            const auto paint = [&] {
                return hostile::FreshPicture(library, longText.head(), 800, 1120);
            };
            const auto expected = paint();
            ImportRedirect refused(library.module(), "gdi32.dll", "GetBitmapBits",
                                   reinterpret_cast<void*>(&FailingGetBitmapBits));
            ASSERT_TRUE(refused.ok());
            EXPECT_TRUE(paint() == expected);
        }
}

} // namespace
