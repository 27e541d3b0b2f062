// The memo of a pass answers like fresh shaping whatever font and text a step asks about.
#include "glyphs/shaping_memo.h"

#include "glyphs/ink_overhang.h"
#include "pvw_host.h"
#include "support/test_fonts.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using pvw::MeasureGlyphRun;
using pvw::ShapingMemo;

constexpr const wchar_t* kFace = L"Liberation Sans";

std::vector<WORD> Glyphs(const pvw::GlyphRun& run) {
    return std::vector<WORD>(run.glyphs(), run.glyphs() + run.count());
}

bool Equal(const std::optional<pvw::CellOverhang>& a, const std::optional<pvw::CellOverhang>& b) {
    if (!a || !b)
        return !a && !b;
    return a->before == b->before && a->after == b->after && a->above == b->above &&
           a->below == b->below;
}

struct TurnCase {
    const wchar_t* face;
    int height;
    int angle;
    const wchar_t* text;
};

// Latin with marks that overhang, Arabic and Hebrew, Japanese; upright, slanted and steep.
const TurnCase kTurns[] = {
    {L"Liberation Sans", -12, 0, L"CONFIDENTIAL"},
    {L"Liberation Sans", -40, 0, L"\x00C5\x00C9gjpq fj"},
    {L"Liberation Serif", -9, 45,
     L"W\x0301"
     L"A\x0323"
     L"V"},
    {L"DejaVu Sans", -30, 90, L"\x0633\x0644\x0627\x0645 \x05E9\x05DC\x05D5\x05DD"},
    {L"IPAGothic", -24, -30, L"\x79D8\x5BC6 COPY"},
    {L"Liberation Sans", -300, 180, L"gW"},
};

// The turned rows of a pattern take the glyphs and the ink reach of the rows they are turned
// from; the premise is checked here against fresh shaping and measuring in the turned font.
TEST(ShapingMemo, AFontTurnedBy180DegreesHasTheGlyphsAndInkOfTheFontItIsTurnedFrom) {
    for (const TurnCase& c : kTurns) {
        SCOPED_TRACE(testing::Message() << c.height << " " << c.angle);
        pvwhost::DibCanvas canvas(40, 40);
        const HDC dc = canvas.dc();
        ShapingMemo memo;
        const ShapingMemo::Pass pass(memo);
        const pvw::unique_hfont first = MakeTestFont({c.face, c.height, c.angle * 10});
        const pvw::unique_hfont turned = MakeTestFont({c.face, c.height, (c.angle + 180) * 10});
        ASSERT_TRUE(first && turned);

        pvw::select_scope selection(dc, first.get());
        const SIZE extent = memo.Measure(dc, c.text);
        const pvw::GlyphRun firstRun = memo.Run(dc, c.text);
        ASSERT_GT(firstRun.count(), 0);
        const auto firstInk = memo.InkOverhang(dc, c.text, firstRun, extent);
        ASSERT_TRUE(firstInk);

        selection.select(dc, turned.get());
        const pvw::GlyphRun fresh(dc, c.text);
        EXPECT_EQ(Glyphs(fresh), Glyphs(firstRun));
        EXPECT_TRUE(Equal(pvw::MeasureInkOverhang(dc, fresh, extent), firstInk));
        EXPECT_EQ(Glyphs(memo.Run(dc, c.text)), Glyphs(firstRun));
        EXPECT_TRUE(Equal(memo.InkOverhang(dc, c.text, fresh, extent), firstInk));
        // The extent is the turned font's own.
        EXPECT_EQ(memo.Measure(dc, c.text).cx, MeasureGlyphRun(dc, c.text).cx);
    }
}

// Another size is another font, turned or not.
TEST(ShapingMemo, AnotherSizeAtAnotherAngleIsShapedAndMeasuredAfresh) {
    pvwhost::DibCanvas canvas(40, 40);
    const HDC dc = canvas.dc();
    ShapingMemo memo;
    const ShapingMemo::Pass pass(memo);
    const std::wstring text = L"CONFIDENTIAL";
    const pvw::unique_hfont small = MakeTestFont({kFace, -12});
    const pvw::unique_hfont large = MakeTestFont({kFace, -40, 1800});
    pvw::select_scope selection(dc, small.get());
    const SIZE smallExtent = memo.Measure(dc, text);
    const pvw::GlyphRun smallRun = memo.Run(dc, text);
    const auto smallInk = memo.InkOverhang(dc, text, smallRun, smallExtent);

    selection.select(dc, large.get());
    const pvw::GlyphRun largeRun = memo.Run(dc, text);
    const SIZE largeExtent = memo.Measure(dc, text);
    EXPECT_EQ(largeExtent.cx, MeasureGlyphRun(dc, text).cx);
    EXPECT_GT(largeExtent.cx, smallExtent.cx * 2);
    const auto largeInk = memo.InkOverhang(dc, text, largeRun, largeExtent);
    EXPECT_TRUE(Equal(largeInk, pvw::MeasureInkOverhang(dc, largeRun, largeExtent)));
    EXPECT_FALSE(Equal(largeInk, smallInk));
}

TEST(ShapingMemo, AFontOrTextChangedWithinAPassIsShapedAfresh) {
    pvwhost::DibCanvas canvas(40, 40);
    ShapingMemo memo;
    const ShapingMemo::Pass pass(memo);
    SIZE first{};
    {
        const pvw::unique_hfont small = MakeTestFont({kFace, -12});
        const pvw::select_scope withSmall(canvas.dc(), small.get());
        first = memo.Measure(canvas.dc(), L"CONFIDENTIAL");
        EXPECT_EQ(first.cx, MeasureGlyphRun(canvas.dc(), L"CONFIDENTIAL").cx);
        EXPECT_EQ(memo.Measure(canvas.dc(), L"CONFIDENTIAL").cx, first.cx);
        EXPECT_EQ(memo.Measure(canvas.dc(), L"COPY").cx, MeasureGlyphRun(canvas.dc(), L"COPY").cx);
    }

    // A font deleted and another made in its place may get the same handle.
    const pvw::unique_hfont large = MakeTestFont({kFace, -40});
    const pvw::select_scope withLarge(canvas.dc(), large.get());
    const SIZE second = memo.Measure(canvas.dc(), L"CONFIDENTIAL");
    EXPECT_EQ(second.cx, MeasureGlyphRun(canvas.dc(), L"CONFIDENTIAL").cx);
    EXPECT_GT(second.cx, first.cx * 2);
    EXPECT_EQ(memo.Run(canvas.dc(), L"CONFIDENTIAL").Measure(canvas.dc()).cx, second.cx);
}

TEST(ShapingMemo, NothingIsKeptOutsideAPass) {
    pvwhost::DibCanvas canvas(40, 40);
    ShapingMemo memo;
    const pvw::unique_hfont font = MakeTestFont({kFace, -12});
    const pvw::select_scope withFont(canvas.dc(), font.get());
    const std::wstring text = L"kept for the pass";
    SIZE during{};
    {
        const ShapingMemo::Pass pass(memo);
        during = memo.Measure(canvas.dc(), text);
    }
    // Same context, font and text, but spaced out: an answer kept from the pass would be
    // the old one.
    SetTextCharacterExtra(canvas.dc(), 3);
    const SIZE fresh = MeasureGlyphRun(canvas.dc(), text);
    ASSERT_GT(fresh.cx, during.cx);
    EXPECT_EQ(memo.Measure(canvas.dc(), text).cx, fresh.cx);
    {
        const ShapingMemo::Pass next(memo);
        EXPECT_EQ(memo.Measure(canvas.dc(), text).cx, fresh.cx);
    }
}

} // namespace
