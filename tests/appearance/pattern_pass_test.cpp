/*
 * Checks the text the renderer shows and how DrawPattern chooses a layout, refuses unusable input
 * and leaves the device context. LayoutProbe overrides the three layout methods, so DrawPattern
 * runs its own logic while the probe only notes the call. The tests that draw call PaintOnce
 * before they use MemoryDc, then set the properties and run the pass.
 */
#include "pvw_settings.h"
#include "support/test_renderer.h"

#include <gtest/gtest.h>

namespace {

// Only the exact type words select a sample. An empty type, userdefined or a word in other
// capitals shows the user's own text, and with no settings at all the result is empty.
TEST(GetDisplayText, SampleTextsReplaceTheUsersText) {
    struct Case {
        const wchar_t* type;
        const wchar_t* shown;
    };
    const Case cases[] = {
        {L"loginname", L"username"},
        {L"printjobname", L"jobname"},
        {L"printjobtime", L"YYYY/MM/DD hh:mm"},
        {L"loginnameandprintjobname", L"username jobname"},
        {L"loginnameandprintjobtime", L"username YYYY/MM/DD hh:mm"},
        {L"printjobnameandprintjobtime", L"jobname YYYY/MM/DD hh:mm"},
        {L"loginnameandprintjobnameandprintjobtime", L"username jobname YYYY/MM/DD hh:mm"},
        {L"userdefined", L"Mine"},
        {L"", L"Mine"},
        {L"Printjobtime", L"Mine"},
    };
    TestRenderer renderer;
    for (const Case& c : cases) {
        renderer.SetProperties({{PVW_KEY_TEXTTYPE, c.type}, {PVW_KEY_TEXT, L"Mine"}});
        EXPECT_EQ(renderer.GetDisplayText(), c.shown) << c.type;
    }
    renderer.SetProperties({});
    EXPECT_EQ(renderer.GetDisplayText(), L"");
}

// Records which layout the pass chose.
struct LayoutProbe : TestRenderer {
    // An empty chosen means that no layout method was called. It keeps its value between passes
    // until a test clears it.
    std::wstring chosen, drawnText;
    int drawnAngle = 0;
    void DrawSingle(HDC, const std::wstring& text, int angle, const RECT&, const SIZE&) override {
        Note(L"single", text, angle);
    }
    void DrawRepeat(HDC, const std::wstring& text, int angle, const RECT&, const SIZE&) override {
        Note(L"repeat", text, angle);
    }
    void DrawRepeatRotated(HDC, const std::wstring& text, int angle, const RECT&,
                           const SIZE&) override {
        Note(L"rotated", text, angle);
    }
    void Note(const wchar_t* layout, const std::wstring& text, int angle) {
        chosen = layout;
        drawnText = text;
        drawnAngle = angle;
    }
};

TEST(DrawPattern, ChoosesTheLayoutByTheRepeatWord) {
    // Words are compared exactly, and whatever is not one of the two repeat words falls back to
    // the single layout, including the empty one.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {PVW_KEY_REPEAT, PVW_REPEAT_ROWS},
        {L"repeatandrotatecarriagereturn", L"rotated"},
        {L"Repeat", L"single"},
        {L"off", L"single"},
        {L"", L"single"}};
    LayoutProbe renderer;
    renderer.PaintOnce();
    for (const auto& [word, layout] : cases) {
        // Without this, a pass that called no layout could pass on the result of the row before.
        renderer.chosen.clear();
        renderer.SetProperties(
            {{PVW_KEY_REPEAT, word}, {PVW_KEY_TEXT, L"T"}, {PVW_KEY_ANGLE, L"-30"}});
        renderer.DrawPattern(renderer.MemoryDc(), RECT{10, 10, 100, 100}, SIZE{827, 1169});
        EXPECT_EQ(renderer.chosen, layout) << word;
        EXPECT_EQ(renderer.drawnText, L"T");
        EXPECT_EQ(renderer.drawnAngle, -30);
    }
}

TEST(DrawPattern, DrawsNothingWhenAnEdgeOrTheDocumentIsZero) {
    LayoutProbe renderer;
    renderer.PaintOnce();
    renderer.SetProperties({{PVW_KEY_TEXT, L"T"}});
    // Each page has just one edge at 0. That alone stops the pass, even for the left or top edge,
    // where 0 could be a valid coordinate.
    const RECT pages[] = {{0, 10, 100, 100}, {10, 0, 100, 100}, {10, 10, 0, 100}, {10, 10, 100, 0}};
    for (const RECT& page : pages) {
        renderer.DrawPattern(renderer.MemoryDc(), page, SIZE{827, 1169});
        // No clearing is needed in this test, as no pass here may ever set it.
        EXPECT_EQ(renderer.chosen, L"");
    }
    renderer.DrawPattern(renderer.MemoryDc(), RECT{10, 10, 100, 100}, SIZE{0, 1169});
    renderer.DrawPattern(renderer.MemoryDc(), RECT{10, 10, 100, 100}, SIZE{827, 0});
    renderer.DrawPattern(nullptr, RECT{10, 10, 100, 100}, SIZE{827, 1169});
    EXPECT_EQ(renderer.chosen, L"");
}

TEST(DrawPattern, AnEmptyTextDrawsNoLayoutAndLeavesNoClipOrFontBehind) {
    LayoutProbe renderer;
    renderer.PaintOnce();
    const HGDIOBJ fontBefore = GetCurrentObject(renderer.MemoryDc(), OBJ_FONT);
    renderer.SetProperties({{PVW_KEY_TEXT, L""}, {PVW_KEY_REVERSEPATTERNS, PVW_ON}});
    renderer.DrawPattern(renderer.MemoryDc(), RECT{10, 10, 60, 40}, SIZE{827, 1169});
    EXPECT_EQ(renderer.chosen, L"");
    EXPECT_EQ(GetCurrentObject(renderer.MemoryDc(), OBJ_FONT), fontBefore);
    // GetClipRgn copies into an existing region, so an empty one is made first. It returns 0 when
    // the context has no clip region, 1 when it has one and -1 on error.
    const pvw::unique_hrgn clip(CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(GetClipRgn(renderer.MemoryDc(), clip.get()), 0); // no clip region left
    // The text colour, unlike the font and the clip, is expected to stay as the pass set it.
    EXPECT_EQ(GetTextColor(renderer.MemoryDc()), RGB(250, 250, 250));
}

} // namespace
