// The memo of a pass answers like fresh shaping whatever font and text a step asks about.
#include "glyphs/shaping_memo.h"

#include "pvw_host.h"

#include <gtest/gtest.h>

namespace {

using pvw::MeasureGlyphRun;
using pvw::ShapingMemo;

HFONT MakeFont(int height) {
    LOGFONTW description{};
    description.lfHeight = height;
    wcscpy(description.lfFaceName, L"Liberation Sans");
    return CreateFontIndirectW(&description);
}

TEST(ShapingMemo, AFontOrTextChangedWithinAPassIsShapedAfresh) {
    pvwhost::DibCanvas canvas(40, 40);
    ShapingMemo memo;
    const ShapingMemo::Pass pass(memo);
    SIZE first{};
    {
        const pvw::unique_hfont small(MakeFont(-12));
        const pvw::select_scope withSmall(canvas.dc(), small.get());
        first = memo.Measure(canvas.dc(), L"CONFIDENTIAL");
        EXPECT_EQ(first.cx, MeasureGlyphRun(canvas.dc(), L"CONFIDENTIAL").cx);
        EXPECT_EQ(memo.Measure(canvas.dc(), L"CONFIDENTIAL").cx, first.cx);
        EXPECT_EQ(memo.Measure(canvas.dc(), L"COPY").cx, MeasureGlyphRun(canvas.dc(), L"COPY").cx);
    }

    // A font deleted and another made in its place may get the same handle.
    const pvw::unique_hfont large(MakeFont(-40));
    const pvw::select_scope withLarge(canvas.dc(), large.get());
    const SIZE second = memo.Measure(canvas.dc(), L"CONFIDENTIAL");
    EXPECT_EQ(second.cx, MeasureGlyphRun(canvas.dc(), L"CONFIDENTIAL").cx);
    EXPECT_GT(second.cx, first.cx * 2);
    EXPECT_EQ(memo.Run(canvas.dc(), L"CONFIDENTIAL").Measure(canvas.dc()).cx, second.cx);
}

TEST(ShapingMemo, NothingIsKeptOutsideAPass) {
    pvwhost::DibCanvas canvas(40, 40);
    ShapingMemo memo;
    const pvw::unique_hfont font(MakeFont(-12));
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
