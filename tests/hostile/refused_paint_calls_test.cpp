// When the system refuses a call the paint makes on its way (a clip, a font selection, a
// narrowed clip), the preview shows the same picture by another way or leaves out what
// can't be drawn right: never text off the page or in another face, never a lost shadow.
// The calls are refused for real, through the plug-in's own imports.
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
pvwhost::PropertyList Rows(const wchar_t* text) {
    return pvwhost::PropertyList{{PVW_KEY_DOCUMENTSIZE_X, L"2100"},
                                 {PVW_KEY_DOCUMENTSIZE_Y, L"2970"},
                                 {PVW_HOST_KEY_TEXT, text},
                                 {PVW_HOST_KEY_SIZE, L"48"},
                                 {PVW_HOST_KEY_REPEAT, PVW_REPEAT_ROWS},
                                 {PVW_HOST_KEY_ANGLE, L"30"},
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

std::vector<std::uint32_t> Paint(const pvwhost::PluginLibrary& library,
                                 const pvwhost::PropertyList& list) {
    pvwhost::PreviewObject object(library);
    pvwhost::DibCanvas canvas(kWidth, kHeight);
    EXPECT_EQ(library.paint(object.get(), list.head(), canvas.dc()), 1);
    return canvas.Snapshot();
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

} // namespace
