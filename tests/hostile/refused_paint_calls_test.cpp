// When the system refuses a call the paint makes on its way (a clip, a font selection, a
// narrowed clip), the preview shows the same picture by another way or leaves out what
// can't be drawn right: never text off the page or in another face, never a lost shadow.
// The calls are refused for real, through the plug-in's own imports.
#include "hostile/host_lists.h"
#include "import_redirect.h"
#include "pvw_host.h"
#include "pvw_settings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using pvwhost::ImportRedirect;

constexpr int kWidth = 240, kHeight = 320;

// Large text at an angle, whose copies reach far beyond the page where nothing clips them.
pvwhost::PropertyList Rows(const wchar_t* text, const wchar_t* repeat = PVW_REPEAT_ROWS,
                           const wchar_t* size = L"48") {
    return pvwhost::PropertyList{
        {PVW_KEY_DOCUMENTSIZE_X, L"2100"}, {PVW_KEY_DOCUMENTSIZE_Y, L"2970"},
        {PVW_HOST_KEY_TEXT, text},         {PVW_HOST_KEY_SIZE, size},
        {PVW_HOST_KEY_REPEAT, repeat},     {PVW_HOST_KEY_ANGLE, L"30"},
        {PVW_KEY_COLOR, PVW_COLOR_MAGENTA}};
}

decltype(&SelectClipRgn) g_selectClipRgn = nullptr;
decltype(&SelectObject) g_selectObject = nullptr;

// Removing the clip still works; selecting one is refused.
int WINAPI RefusedClipSelection(HDC dc, HRGN region) {
    return region == nullptr ? g_selectClipRgn(dc, nullptr) : ERROR;
}

HGDIOBJ WINAPI RefusedFontSelection(HDC dc, HGDIOBJ object) {
    return GetObjectType(object) == OBJ_FONT ? nullptr : g_selectObject(dc, object);
}

int WINAPI RefusedExclusion(HDC, int, int, int, int) {
    return ERROR;
}

HBITMAP WINAPI RefusedBitmap(HDC, int, int) {
    return nullptr;
}

HBRUSH WINAPI RefusedPatternBrush(HBITMAP) {
    return nullptr;
}

// The paint's first font is made; the ones after it are refused.
int g_fontsMade = 0;
decltype(&CreateFontIndirectW) g_createFontIndirect = nullptr;
HFONT WINAPI RefusedSecondFont(const LOGFONTW* font) {
    return g_fontsMade++ == 0 ? g_createFontIndirect(font) : nullptr;
}

HPEN WINAPI RefusedPen(int, int, COLORREF) {
    return nullptr;
}

// One kind of object is not selected: the checkerboard's 2 x 2 tile into its DC, its brush
// into the page's, or the pens or solid brushes of the framed rectangles.
enum class Refused { Tile, PatternBrush, Pen, SolidBrush };
Refused g_refused = Refused::Tile;

bool IsRefused(HGDIOBJ object) {
    BITMAP bitmap{};
    LOGBRUSH brush{};
    switch (GetObjectType(object)) {
    case OBJ_BITMAP:
        return g_refused == Refused::Tile && GetObjectW(object, sizeof bitmap, &bitmap) != 0 &&
               bitmap.bmWidth == 2 && bitmap.bmHeight == 2;
    case OBJ_BRUSH:
        return GetObjectW(object, sizeof brush, &brush) != 0 &&
               ((g_refused == Refused::PatternBrush && brush.lbStyle == BS_PATTERN) ||
                (g_refused == Refused::SolidBrush && brush.lbStyle == BS_SOLID));
    case OBJ_PEN:
        return g_refused == Refused::Pen;
    default:
        return false;
    }
}

HGDIOBJ WINAPI RefusedSelection(HDC dc, HGDIOBJ object) {
    return IsRefused(object) ? nullptr : g_selectObject(dc, object);
}

BOOL WINAPI RefusedBrushOrigin(HDC, int, int, POINT*) {
    return FALSE;
}

std::vector<std::uint32_t> Paint(const pvwhost::PluginLibrary& library,
                                 const pvwhost::PropertyList& list) {
    return hostile::FreshPicture(library, list.head(), kWidth, kHeight);
}

TEST(RefusedPaintCalls, EachGivesThePictureOrLeavesOutThePattern) {
    g_selectClipRgn = &SelectClipRgn;
    g_selectObject = &SelectObject;
    struct Case {
        const char* function;
        void* replacement;
        bool patternShows; // or the page is left without it
    };
    const Case cases[] = {
        {"SelectClipRgn", reinterpret_cast<void*>(&RefusedClipSelection), false},
        {"SelectObject", reinterpret_cast<void*>(&RefusedFontSelection), false},
        {"ExcludeClipRect", reinterpret_cast<void*>(&RefusedExclusion), true},
    };
    pvwhost::PluginLibrary library;
    ASSERT_TRUE(library.ok());
    const auto withPattern = Paint(library, Rows(L"SECRET"));
    const auto withoutPattern = Paint(library, Rows(L""));
    ASSERT_FALSE(withPattern == withoutPattern);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        std::vector<std::uint32_t> painted;
        {
            ImportRedirect refused(library.module(), "gdi32.dll", c.function, c.replacement);
            ASSERT_TRUE(refused.ok());
            painted = Paint(library, Rows(L"SECRET"));
        }
        EXPECT_TRUE(painted == (c.patternShows ? withPattern : withoutPattern));
        // The next paint, with the calls working again, is whole.
        EXPECT_TRUE(Paint(library, Rows(L"SECRET")) == withPattern);
    }
}

// Without a new bitmap the last paint's is painted again when it has the target's size;
// otherwise the target keeps its pixels: neither the stock bitmap's nor the last paint's
// picture, of another size, reaches it.
TEST(RefusedPaintCalls, WithoutABitmapOfItsSizeTheTargetKeepsItsPixels) {
    pvwhost::PluginLibrary library;
    ASSERT_TRUE(library.ok());
    const auto expected = Paint(library, Rows(L"SECRET"));
    struct Case {
        const char* name;
        int before; // the width and height of the paint before, in halves of the target's
    };
    for (const Case& c : {Case{"first paint", 0}, Case{"after a paint of another size", 1},
                          Case{"after a paint of the same size", 2}}) {
        SCOPED_TRACE(c.name);
        pvwhost::PreviewObject object(library);
        if (c.before > 0) {
            pvwhost::DibCanvas earlier(kWidth * c.before / 2, kHeight * c.before / 2);
            ASSERT_EQ(library.paint(object.get(), Rows(L"SECRET").head(), earlier.dc()), 1);
        }
        pvwhost::DibCanvas canvas(kWidth, kHeight);
        canvas.Fill(RGB(9, 8, 7));
        const auto before = canvas.Snapshot();
        {
            ImportRedirect refused(library.module(), "gdi32.dll", "CreateCompatibleBitmap",
                                   reinterpret_cast<void*>(&RefusedBitmap));
            ASSERT_TRUE(refused.ok());
            library.paint(object.get(), Rows(L"SECRET").head(), canvas.dc());
        }
        EXPECT_TRUE(canvas.Snapshot() == (c.before == 2 ? expected : before));
        EXPECT_EQ(library.paint(object.get(), Rows(L"SECRET").head(), canvas.dc()), 1);
        EXPECT_TRUE(canvas.Snapshot() == expected);
    }
}

// A checkerboard or a rectangle whose objects can't be selected (or the checkerboard's brush
// aligned) is left out, as one whose objects can't be made: never drawn with what the DC
// held before.
TEST(RefusedPaintCalls, WhatCantBeSelectedIsLeftOutAsIfItCouldntBeMade) {
    g_selectObject = &SelectObject;
    pvwhost::PluginLibrary library;
    ASSERT_TRUE(library.ok());
    pvwhost::PropertyList list = Rows(L"SECRET");
    list.Add(PVW_HOST_KEY_PATTERNEFFECTS, PVW_PATTERNEFFECTS_REVERSEPATTERNS);
    const auto whole = Paint(library, list);
    const auto selection = reinterpret_cast<void*>(&RefusedSelection);
    const auto origin = reinterpret_cast<void*>(&RefusedBrushOrigin);
    struct Case {
        const char* name;
        Refused selection;
        const char* refused; // the call refused, and what it is pointed at
        void* refusal;
        const char* unmade; // the creation whose refusal leaves the same out
        void* unmadeRefusal;
    };
    const Case cases[] = {
        {"tile", Refused::Tile, "SelectObject", selection, "CreatePatternBrush",
         reinterpret_cast<void*>(&RefusedPatternBrush)},
        {"pattern brush", Refused::PatternBrush, "SelectObject", selection, "CreatePatternBrush",
         reinterpret_cast<void*>(&RefusedPatternBrush)},
        {"brush origin", Refused::Tile, "SetBrushOrgEx", origin, "CreatePatternBrush",
         reinterpret_cast<void*>(&RefusedPatternBrush)},
        {"pen", Refused::Pen, "SelectObject", selection, "CreatePen",
         reinterpret_cast<void*>(&RefusedPen)},
        {"solid brush", Refused::SolidBrush, "SelectObject", selection, "CreatePen",
         reinterpret_cast<void*>(&RefusedPen)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint32_t> unmade;
        {
            ImportRedirect refused(library.module(), "gdi32.dll", c.unmade, c.unmadeRefusal);
            ASSERT_TRUE(refused.ok());
            unmade = Paint(library, list);
        }
        ASSERT_FALSE(unmade == whole);
        g_refused = c.selection;
        ImportRedirect refused(library.module(), "gdi32.dll", c.refused, c.refusal);
        ASSERT_TRUE(refused.ok());
        EXPECT_TRUE(Paint(library, list) == unmade);
    }
}

// Without the turned font the upside-down rows are left out, not drawn upright: each pixel
// is the whole picture's or the page's.
TEST(RefusedPaintCalls, RowsWithoutTheirTurnedFontAreLeftOut) {
    g_createFontIndirect = &CreateFontIndirectW;
    pvwhost::PluginLibrary library;
    ASSERT_TRUE(library.ok());
    const pvwhost::PropertyList list = Rows(L"SECRET", PVW_REPEAT_ROTATED, L"20");
    const pvwhost::PropertyList blank = Rows(L"", PVW_REPEAT_ROTATED, L"20");
    const auto whole = Paint(library, list);
    const auto page = Paint(library, blank);
    std::vector<std::uint32_t> painted;
    {
        g_fontsMade = 0;
        ImportRedirect refused(library.module(), "gdi32.dll", "CreateFontIndirectW",
                               reinterpret_cast<void*>(&RefusedSecondFont));
        ASSERT_TRUE(refused.ok());
        painted = Paint(library, list);
        EXPECT_GE(g_fontsMade, 2);
    }
    int foreign = 0, upright = 0;
    for (std::size_t i = 0; i < painted.size(); ++i) {
        foreign += painted[i] != whole[i] && painted[i] != page[i] ? 1 : 0;
        upright += painted[i] != page[i] ? 1 : 0;
    }
    EXPECT_EQ(foreign, 0);
    EXPECT_GT(upright, 0);
}

} // namespace
