// A derived renderer that strokes outlines draws the layouts into a path bracket. When the
// system refuses to open one, the text must not be painted instead: the outlined layout
// fails and leaves the page as it was.
#include "import_redirect.h"
#include "pvw_settings.h"
#include "support/test_renderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using namespace pvw;

// Draws the single text and the rows through the outlined layouts.
class OutliningRenderer : public TestRenderer {
public:
    BOOL stroked = TRUE;

    void DrawSingle(HDC dc, const std::wstring& text, int angle, const RECT& page,
                    const SIZE& document) override {
        Outlining([&] { PreviewRenderer::DrawSingle(dc, text, angle, page, document); },
                  [&] { return DrawSingleOutlined(dc, text, angle, page, document); });
    }

    void DrawRepeat(HDC dc, const std::wstring& text, int angle, const RECT& page,
                    const SIZE& document) override {
        Outlining([&] { PreviewRenderer::DrawRepeat(dc, text, angle, page, document); },
                  [&] { return DrawRepeatOutlined(dc, text, angle, page, document); });
    }

private:
    // The paint's call goes to the outlined layout, which calls the plain one back.
    template <class Plain, class Outlined> void Outlining(Plain plain, Outlined outlined) {
        if (inside_)
            return plain();
        inside_ = true;
        stroked = outlined();
        inside_ = false;
    }

    bool inside_ = false;
};

BOOL WINAPI RefusedBeginPath(HDC) {
    return FALSE;
}

TEST(OutlinedLayouts, WithoutAPathBracketNothingIsDrawn) {
    for (const wchar_t* repeat : {L"", PVW_REPEAT_ROWS}) {
        SCOPED_TRACE(testing::Message() << repeat);
        PropertyMap settings{{PVW_KEY_DOCUMENTSIZE_X, L"2100"}, {PVW_KEY_DOCUMENTSIZE_Y, L"2970"},
                             {PVW_KEY_TEXT, L"SECRET"},         {PVW_KEY_SIZE, L"40"},
                             {PVW_KEY_REPEAT, repeat},          {PVW_KEY_ANGLE, L"20"}};
        OutliningRenderer outlined;
        const auto stroked = Painted(outlined, settings);
        EXPECT_TRUE(outlined.stroked);
        settings[PVW_KEY_TEXT] = L"";
        OutliningRenderer blank;
        const auto page = Painted(blank, settings);
        ASSERT_FALSE(stroked == page);
        settings[PVW_KEY_TEXT] = L"SECRET";
        pvwhost::ImportRedirect refused(GetModuleHandleW(nullptr), "gdi32.dll", "BeginPath",
                                        reinterpret_cast<void*>(&RefusedBeginPath));
        ASSERT_TRUE(refused.ok());
        OutliningRenderer unbracketed;
        EXPECT_TRUE(Painted(unbracketed, settings) == page);
        EXPECT_FALSE(unbracketed.stroked);
    }
}

} // namespace
