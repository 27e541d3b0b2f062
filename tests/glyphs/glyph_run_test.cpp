/*
 * Checks the drawing and measuring of glyph runs by the pixels they leave on a small bitmap.
 * Before each test the fixture selects a font and paints the canvas white, so that whatever is not
 * white afterwards was drawn by the test. Ink boxes are held against measured extents, and a run
 * shaped beforehand against the single call that takes the text.
 */
#include "glyphs/glyph_run.h"

#include "pvw_host.h"

#include <gtest/gtest.h>

namespace {

using pvw::DrawGlyphRun;
using pvw::MeasureGlyphRun;

class GlyphRuns : public testing::Test {
protected:
    void SetUp() override {
        LOGFONTW description{};
        // Negative: the height of the characters themselves, 20 pixels, not of the cell with its
        // leading.
        description.lfHeight = -20;
        wcscpy(description.lfFaceName, L"Liberation Sans");
        font.reset(CreateFontIndirectW(&description));
        selection.select(canvas.dc(), font.get());
        SetBkMode(canvas.dc(), TRANSPARENT);
        SetTextColor(canvas.dc(), RGB(0, 0, 0));
        canvas.Fill(RGB(255, 255, 255));
    }
    // The box around every pixel that is not white.
    RECT Ink() const {
        // Starts inside out, so the first inked pixel sets all four sides: one at (30, 12) alone
        // gives {30, 12, 31, 13}. With no ink, right stays -1.
        RECT box{canvas.width(), canvas.height(), -1, -1};
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                if (canvas.Pixel(x, y) != RGB(255, 255, 255)) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    }
    pvwhost::DibCanvas canvas{200, 60};
    // Made in this order, released in the reverse one.
    pvw::unique_hfont font;
    pvw::select_scope selection;
};

TEST_F(GlyphRuns, NothingToDrawOrMeasure) {
    EXPECT_FALSE(DrawGlyphRun(canvas.dc(), 10, 10, L""));
    EXPECT_FALSE(DrawGlyphRun(nullptr, 10, 10, L"text"));
    const SIZE empty = MeasureGlyphRun(canvas.dc(), L"");
    const SIZE noDc = MeasureGlyphRun(nullptr, L"text");
    EXPECT_EQ(empty.cx + empty.cy + noDc.cx + noDc.cy, 0);
    EXPECT_EQ(Ink().right, -1);
}

TEST_F(GlyphRuns, DrawnTextStaysInsideItsMeasuredCell) {
    const std::wstring text = L"Confidential";
    const SIZE extent = MeasureGlyphRun(canvas.dc(), text);
    EXPECT_GT(extent.cx, 50);
    EXPECT_GT(extent.cy, 15);
    ASSERT_TRUE(DrawGlyphRun(canvas.dc(), 30, 12, text));
    const RECT ink = Ink();
    EXPECT_GE(ink.left, 30);
    EXPECT_GE(ink.top, 12);
    // The box's right and bottom are exclusive, so ink may fill the cell's last column and row.
    EXPECT_LE(ink.right, 30 + extent.cx);
    EXPECT_LE(ink.bottom, 12 + extent.cy);
}

TEST_F(GlyphRuns, GlyphCountsComeFromShaping) {
    WORD glyphs[8] = {};
    EXPECT_EQ(pvw::GetGlyphIndices(canvas.dc(), L"abc", 3, glyphs), 3);
    EXPECT_NE(glyphs[0], glyphs[1]);
    // Several code units may make fewer glyphs; never more than the text's length.
    const std::wstring pair = L"a\xD83D\xDE00"
                              L"b";
    // Four UTF-16 units, the middle two a surrogate pair. The literal is split because b is a hex
    // digit and would join the escape before it.
    const int count = pvw::GetGlyphIndices(canvas.dc(), pair.data(), 4, glyphs);
    EXPECT_GE(count, 1);
    EXPECT_LE(count, 4);
    const pvw::GlyphRun run(canvas.dc(), pair);
    EXPECT_EQ(run.count(), count);
    EXPECT_EQ(run.Measure(canvas.dc()).cx, MeasureGlyphRun(canvas.dc(), pair).cx);
}

TEST_F(GlyphRuns, AShapedRunDrawsWhatDrawGlyphRunDraws) {
    const std::wstring text = L"Same glyphs";
    DrawGlyphRun(canvas.dc(), 5, 5, text);
    const auto once = canvas.Snapshot();
    // Without this the first drawing would remain, and a run that drew nothing would still match.
    canvas.Fill(RGB(255, 255, 255));
    const pvw::GlyphRun run(canvas.dc(), text);
    run.Draw(canvas.dc(), 5, 5);
    EXPECT_EQ(canvas.Snapshot(), once);
}

} // namespace
