#include "glyphs/ink_overhang.h"

#include "pvw_host.h"
#include "support/test_fonts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr COLORREF kWhite = RGB(255, 255, 255);

struct InkText {
    const wchar_t* text;
    bool italicBold;
};

// Texts whose ink leaves their cell on some side, and one (capitals) that stays inside it.
const InkText kTexts[] = {{L"CONFIDENTIAL", false},
                          {L"\x00C5\x00C9gjpq", false},
                          {L"fjfjWAVE", true},
                          {L"\x0301W\x0301", false}};
const int kAngles[] = {0, 1, 30, 90, 135, 200, -45};

class InkOverhangs : public testing::Test {
protected:
    InkOverhangs() : InkOverhangs(400) {}
    explicit InkOverhangs(int side) : canvas_(side, side) {
        SetBkMode(canvas_.dc(), TRANSPARENT);
        SetTextColor(canvas_.dc(), RGB(0, 0, 0));
    }

    // The text in the face the plug-in uses by default, turned by `angle` degrees.
    std::optional<pvw::CellOverhang> Measure(const InkText& t, int angle, LONG height,
                                             BYTE quality) {
        // The last font is deleted only once the new one has taken its place.
        pvw::unique_hfont font =
            MakeTestFont({L"Arial", height, angle * 10, quality, t.italicBold});
        selection_.select(canvas_.dc(), font.get());
        font_ = std::move(font);
        run_.emplace(canvas_.dc(), t.text);
        extent_ = run_->Measure(canvas_.dc());
        return pvw::MeasureInkOverhang(canvas_.dc(), *run_, extent_);
    }

    // Draws the measured run with its cell's top-left at `at` and checks every inked pixel
    // against its turned cell widened by `overhang`.
    void ExpectInkInside(const pvw::CellOverhang& overhang, int angle, POINT at = {200, 200}) {
        canvas_.Fill(kWhite);
        ASSERT_TRUE(run_->Draw(canvas_.dc(), at.x, at.y));
        const double theta = angle * kPi / 180.0;
        const double c = std::cos(theta), s = std::sin(theta);
        // A pixel is inked when its square meets the ink: its centre lies within half a
        // diagonal of it.
        const double half = std::sqrt(0.5);
        int inked = 0;
        for (int y = 0; y < canvas_.height(); ++y)
            for (int x = 0; x < canvas_.width(); ++x) {
                if (canvas_.Pixel(x, y) == kWhite)
                    continue;
                ++inked;
                const double dx = x + 0.5 - at.x, dy = y + 0.5 - at.y;
                const double along = dx * c - dy * s, across = dx * s + dy * c;
                EXPECT_GE(along, -overhang.before - half) << x << "," << y;
                EXPECT_LE(along, extent_.cx + overhang.after + half) << x << "," << y;
                EXPECT_GE(across, -overhang.above - half) << x << "," << y;
                EXPECT_LE(across, extent_.cy + overhang.below + half) << x << "," << y;
            }
        EXPECT_GT(inked, 0);
    }

    pvwhost::DibCanvas canvas_{400, 400};
    // Made in this order, released in the reverse one.
    pvw::unique_hfont font_;
    pvw::select_scope selection_;
    std::optional<pvw::GlyphRun> run_;
    SIZE extent_{};
};

TEST_F(InkOverhangs, EveryInkedPixelLiesInTheWidenedTurnedCell) {
    for (const InkText& t : kTexts)
        for (int angle : kAngles)
            for (LONG height : {-9, -40})
                for (BYTE quality : {BYTE(DEFAULT_QUALITY), BYTE(ANTIALIASED_QUALITY)}) {
                    SCOPED_TRACE(testing::Message() << "text " << (&t - kTexts) << ", angle "
                                                    << angle << ", height " << height);
                    const auto overhang = Measure(t, angle, height, quality);
                    ASSERT_TRUE(overhang);
                    ExpectInkInside(*overhang, angle);
                }
}

TEST_F(InkOverhangs, CapitalsStayInsideTheirCellAcrossAtEveryTurn) {
    // What leaves more copies out: the ink of the text's own glyphs, not the tallest glyph of
    // the font, bounds the copies across their line, the same at every turn.
    for (LONG height : {-15, -40}) {
        const auto upright = Measure(kTexts[0], 0, height, DEFAULT_QUALITY);
        ASSERT_TRUE(upright);
        EXPECT_LT(upright->above, 0);
        EXPECT_LE(upright->below, 0);
        const auto marked = Measure(kTexts[1], 0, height, DEFAULT_QUALITY);
        ASSERT_TRUE(marked);
        EXPECT_GT(marked->above, upright->above);
        EXPECT_GT(marked->below, upright->below);
        for (int angle : kAngles) {
            SCOPED_TRACE(testing::Message() << "angle " << angle << ", height " << height);
            const auto turned = Measure(kTexts[0], angle, height, DEFAULT_QUALITY);
            ASSERT_TRUE(turned);
            EXPECT_EQ(turned->above, upright->above);
            EXPECT_EQ(turned->below, upright->below);
        }
    }
}

// A text of more glyphs than one call asks about: each distinct glyph is asked about once,
// and the bound is the one of the same glyphs in a short text, at its start and at its end.
TEST_F(InkOverhangs, ALongTextsInkLiesInTheWidenedTurnedCellAtBothEnds) {
    // It starts and ends with glyphs whose ink leaves the cell: j before, an italic f after.
    const std::wstring unit = L"fjWAVE\x00C5\x0301g ";
    std::wstring text = L"j";
    while (text.size() < 6000)
        text += unit;
    text += L"f";
    const std::wstring shortText = L"j" + unit + L"f";
    const InkText longText{text.c_str(), true};
    const InkText once{shortText.c_str(), true};
    for (int angle : {0, 30, 135, -45})
        for (LONG height : {-9, -40}) {
            SCOPED_TRACE(testing::Message() << "angle " << angle << ", height " << height);
            const auto short_ = Measure(once, angle, height, ANTIALIASED_QUALITY);
            ASSERT_TRUE(short_);
            const auto overhang = Measure(longText, angle, height, ANTIALIASED_QUALITY);
            ASSERT_TRUE(overhang);
            ASSERT_GT(run_->count(), 4096);
            EXPECT_EQ(overhang->before, short_->before);
            EXPECT_EQ(overhang->after, short_->after);
            EXPECT_EQ(overhang->above, short_->above);
            EXPECT_EQ(overhang->below, short_->below);
            ExpectInkInside(*overhang, angle);
            // The end of the text at the middle of the canvas.
            const double theta = angle * kPi / 180.0;
            ExpectInkInside(
                *overhang, angle,
                POINT{200 - static_cast<LONG>(std::lround(std::cos(theta) * extent_.cx)),
                      200 + static_cast<LONG>(std::lround(std::sin(theta) * extent_.cx))});
        }
}

class HugeInkOverhangs : public InkOverhangs {
protected:
    HugeInkOverhangs() : InkOverhangs(3400) {}
};

// Above a cell of 1,024 pixels the font's box bounds the ink across the line.
TEST_F(HugeInkOverhangs, TheInkOfACellOf2000PixelsLiesInTheWidenedTurnedCell) {
    const InkText marked{L"\x00C5j", true};
    const std::pair<int, POINT> turns[] = {{0, {150, 150}}, {30, {150, 1400}}};
    for (const auto& [angle, at] : turns) {
        SCOPED_TRACE(testing::Message() << "angle " << angle);
        const auto overhang = Measure(marked, angle, -1750, DEFAULT_QUALITY);
        ASSERT_TRUE(overhang);
        ASSERT_GT(extent_.cy, 1900);
        ExpectInkInside(*overhang, angle, at);
        // Not the text's own glyphs: lower ones are bounded as far.
        const auto low = Measure(InkText{L"ace", true}, angle, -1750, DEFAULT_QUALITY);
        ASSERT_TRUE(low);
        EXPECT_EQ(low->above, overhang->above);
        EXPECT_EQ(low->below, overhang->below);
    }
}

} // namespace
