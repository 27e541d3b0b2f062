// A text longer than the page is drawn only as far as each copy shows; the pixels must be
// those of drawing every copy whole, wherever the clip cuts a copy (inside a cluster or a
// ligature too), in every script, at every angle, in each layout.
#include "glyphs/copy_lattice.h"
#include "glyphs/glyph_run.h"
#include "glyphs/visible_glyphs.h"

#include "support/test_fonts.h"
#include "support/test_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace pvw;

// Faces that have the scripts: DejaVu has Arabic and Hebrew, Loma Thai. No installed face
// has Devanagari.
struct Script {
    const char* name;
    const wchar_t* face;
    const wchar_t* sample;
};

const Script kLatin{"Latin", L"Arial", L"Confidential fi ffl Wäg \x00C5ngstr\x00F6m. "};
const Script kArabic{"Arabic", L"DejaVu Sans",
                     L"\x0633\x0631\x064A \x0644\x0627 \x0645\x064F\x0628\x064E\x0627\x062D "};
const Script kHebrew{"Hebrew", L"DejaVu Sans",
                     L"\x05E1\x05D5\x05D3\x05D9 \x05E9\x05DC\x05D5\x05DD "};
const Script kThai{"Thai", L"Loma",
                   L"\x0E25\x0E31\x0E1A\x0E17\x0E35\x0E48\x0E2A\x0E38\x0E14 \x0E01\x0E49\x0E33 "};
const Script kScripts[] = {kLatin, kArabic, kHebrew, kThai};

std::wstring Repeated(const wchar_t* sample, int times) {
    std::wstring text;
    for (int i = 0; i < times; ++i)
        text += sample;
    return text;
}

int Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
    if (a.size() != b.size())
        return -1;
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        differing += a[i] != b[i] ? 1 : 0;
    return differing;
}

int Inked(const std::vector<std::uint32_t>& pixels) {
    int inked = 0;
    for (std::uint32_t p : pixels)
        inked += (p & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
    return inked;
}

// Copies of `text` in `font` from each start, all drawn whole in one picture and cut to
// `clip` in the other.
std::vector<std::vector<std::uint32_t>> WholeAndCut(HFONT font, const std::wstring& text,
                                                    const RECT& clip,
                                                    const std::vector<POINT>& starts,
                                                    COLORREF colour, SIZE canvasSize = {400, 560}) {
    pvwhost::DibCanvas whole(canvasSize.cx, canvasSize.cy), cut(canvasSize.cx, canvasSize.cy);
    std::vector<std::vector<std::uint32_t>> pictures;
    for (pvwhost::DibCanvas* canvas : {&whole, &cut}) {
        canvas->Fill(RGB(255, 255, 255));
        const HDC dc = canvas->dc();
        const select_scope selection(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, colour);
        const GlyphRun run(dc, text);
        const unique_hrgn region(CreateRectRgnIndirect(&clip));
        SelectClipRgn(dc, region.get());
        VisibleGlyphs glyphs(dc, run);
        EXPECT_TRUE(glyphs.partial());
        for (const POINT& start : starts) {
            if (canvas == &whole)
                run.Draw(dc, start.x, start.y);
            else
                glyphs.Draw(dc, start.x, start.y, clip);
        }
        SelectClipRgn(dc, nullptr);
        pictures.push_back(canvas->Snapshot());
    }
    return pictures;
}

// The whole copies show, and the cut ones show the same.
void ExpectCutShowsTheWhole(const std::vector<std::vector<std::uint32_t>>& pictures) {
    EXPECT_GT(Inked(pictures[0]), 0);
    EXPECT_EQ(Differing(pictures[0], pictures[1]), 0);
}

// Starts a step apart along a line turned by `angle` tenths, and `across` or `across` plus
// `stagger` from the point (200, 280) the clips lie around.
std::vector<POINT> Starts(int angle, int count, int step, int first, int across, int stagger,
                          int period) {
    std::vector<POINT> starts;
    const double theta = angle * 3.14159265358979 / 1800.0;
    for (int k = 0; k < count; ++k) {
        const int along = step * k + first, side = across + stagger * (k % period);
        starts.push_back(
            {200 - static_cast<LONG>(along * std::cos(theta) + side * std::sin(theta)),
             280 + static_cast<LONG>(along * std::sin(theta) - side * std::cos(theta))});
    }
    return starts;
}

// Copies of one long run drawn across a clip box, each pen start a few pixels from the
// last, so that the clip's edges fall at every place of the text: whole, then partially.
TEST(VisibleGlyphs, EveryCutOfACopyShowsWhatTheWholeRunShows) {
    const int angles[] = {0, 900, 1800, 2700, 300, 1234};
    const int heights[] = {-2, -96};
    const RECT clip{40, 30, 200, 170};
    for (const Script& script : kScripts)
        for (const int angle : angles)
            for (const int height : heights)
                for (const bool slanted : {false, true}) {
                    SCOPED_TRACE(std::string(script.name) + " at " + std::to_string(angle) +
                                 " tenths, height " + std::to_string(height) +
                                 (slanted ? ", bold italic" : ""));
                    const unique_hfont font =
                        MakeTestFont({script.face, height, angle, DEFAULT_QUALITY, slanted});
                    // Starts along a line through the clip's centre, moved back along the
                    // baseline so that a later part of the text shows each time.
                    std::vector<POINT> starts;
                    const double theta = angle * 3.14159265358979 / 1800.0;
                    for (int k = 0; k < 14; ++k) {
                        const int x = 120 + k % 5 - 2, y = 100 + k % 7 - 3;
                        const int along = 37 * k + (k * k) % 11;
                        starts.push_back({x - static_cast<LONG>(along * std::cos(theta)),
                                          y + static_cast<LONG>(along * std::sin(theta))});
                    }
                    ExpectCutShowsTheWhole(
                        WholeAndCut(font.get(), Repeated(script.sample, height < -50 ? 12 : 200),
                                    clip, starts, RGB(0, 0, 0), SIZE{240, 200}));
                }
}

// A font too large to probe in a scratch is placed by the same rules; a huge glyph whose
// box meets the clip but whose ink doesn't is left out by its outline.
TEST(VisibleGlyphs, HugeGlyphsShowWhatTheWholeRunShows) {
    const RECT clip{170, 250, 230, 310};
    for (const int angle : {0, 300, 1800, 2700}) {
        SCOPED_TRACE(std::to_string(angle) + " tenths");
        const unique_hfont font = MakeTestFont({L"Arial", -2600, angle});
        // Starts that put the clip inside strokes, in counters and between glyphs.
        ExpectCutShowsTheWhole(WholeAndCut(font.get(), L"BOOM lo O8 WAVE", clip,
                                           Starts(angle, 90, 37, -400, 1400, 300, 2),
                                           RGB(0, 0, 0)));
    }
}

// A clip wholly inside a huge glyph's stroke: the partial copy covers it as the whole run does.
TEST(VisibleGlyphs, AClipInsideAHugeStrokeIsCoveredAsTheGlyphCoversIt) {
    const RECT clip{170, 250, 230, 310};
    const unique_hfont font = MakeTestFont({L"Arial", -2600});
    pvwhost::DibCanvas measuring(1, 1);
    const select_scope selection(measuring.dc(), font.get());
    const GlyphRun run(measuring.dc(), L"lIl");
    ASSERT_EQ(run.count(), 3);
    GLYPHMETRICS metrics{};
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    ASSERT_NE(GetGlyphOutlineW(measuring.dc(), run.glyphs()[0], GGO_METRICS | GGO_GLYPH_INDEX,
                               &metrics, 0, nullptr, &identity),
              GDI_ERROR);
    TEXTMETRICW text{};
    ASSERT_TRUE(GetTextMetricsW(measuring.dc(), &text));
    // The stem's middle on the clip's centre.
    const LONG x = 200 - metrics.gmptGlyphOrigin.x - static_cast<LONG>(metrics.gmBlackBoxX) / 2;
    const LONG baseline =
        280 + metrics.gmptGlyphOrigin.y - static_cast<LONG>(metrics.gmBlackBoxY) / 2;
    const auto pictures =
        WholeAndCut(font.get(), L"lIl", clip, {{x, baseline - text.tmAscent}}, RGB(200, 30, 250));
    EXPECT_EQ(Inked(pictures[0]), 60 * 60);
    EXPECT_EQ(Differing(pictures[0], pictures[1]), 0);
}

// Ink a glyph's edge only partly covers: neither the page nor the text colour.
bool PartlyCovered(std::uint32_t pixel, COLORREF text) {
    const std::uint32_t rgb = pixel & 0xFFFFFF;
    const std::uint32_t textRgb =
        (GetRValue(text) << 16) | (GetGValue(text) << 8) | GetBValue(text);
    return rgb != 0xFFFFFF && rgb != textRgb;
}

// Whether a pixel of the picture at (x, y) or beside it is partly covered.
bool NextToPartlyCovered(const std::vector<std::uint32_t>& picture, int width, int height, int x,
                         int y, COLORREF text) {
    for (int ny = std::max(0, y - 1); ny <= std::min(height - 1, y + 1); ++ny)
        for (int nx = std::max(0, x - 1); nx <= std::min(width - 1, x + 1); ++nx)
            if (PartlyCovered(picture[std::size_t(ny) * width + nx], text))
                return true;
    return false;
}

// A glyph too large for the system to rasterise in bounded time is filled from its outline:
// where the system draws it unsmoothed the pixels are the whole run's; where it smooths, they
// may differ only at the edges.
TEST(VisibleGlyphs, GlyphsTooLargeToRasteriseShowTheWholeRunButForSmoothedEdges) {
    const COLORREF text = RGB(200, 30, 250);
    const int width = 400, height = 560;
    const RECT clip{100, 120, 300, 440};
    for (const BYTE quality : {BYTE(DEFAULT_QUALITY), BYTE(ANTIALIASED_QUALITY)}) {
        for (const int angle : {0, 300, 1800, 2700}) {
            SCOPED_TRACE(std::to_string(angle) + " tenths, quality " + std::to_string(quality));
            const unique_hfont font = MakeTestFont({L"Arial", -5000, angle, quality});
            // Starts that put the clip on curves, in counters, inside strokes, between glyphs.
            const auto pictures = WholeAndCut(font.get(), L"BOOM O8", clip,
                                              Starts(angle, 6, 2900, -1800, 2700, 400, 3), text);
            int full = 0, edge = 0, offEdge = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    const std::uint32_t system = pictures[0][std::size_t(y) * width + x];
                    const bool partly = PartlyCovered(system, text);
                    full += (system & 0xFFFFFF) != 0xFFFFFF && !partly;
                    edge += partly;
                    if (system != pictures[1][std::size_t(y) * width + x] &&
                        !NextToPartlyCovered(pictures[0], width, height, x, y, text))
                        ++offEdge;
                }
            EXPECT_GT(full, 1000);
            if (edge == 0) {
                EXPECT_EQ(Differing(pictures[0], pictures[1]), 0);
            }
            EXPECT_EQ(offEdge, 0);
        }
    }
}

} // namespace

namespace {

// Draws every copy of the layouts whole, one by one, as the reference picture.
class WholeCopies : public TestRenderer {
public:
    void DrawRepeatRow(HDC dc, const std::wstring& text, const SIZE& extent, const RECT& page,
                       const SIZE&, const POINT& start, const POINT& lineFeed,
                       const POINT& advance) override {
        const GlyphRun run(dc, text);
        const LatticeWalk walk{page, static_cast<int>(extent.cx), start, lineFeed, advance};
        WalkRepeatLattice(walk, [&](int x, int y) {
            run.Draw(dc, x, y);
            ++copies;
        });
    }
    void DrawSingle(HDC dc, const std::wstring& text, int angle, const RECT& page,
                    const SIZE& document) override {
        const POINT at = GetSinglePosition(page, document, text, angle);
        GlyphRun(dc, text).Draw(dc, at.x, at.y);
        ++copies;
    }
    long long copies = 0;
};

struct Layout {
    const char* name;
    const wchar_t* repeat;
};
const Layout kRows{"rows", L"repeat"};
const Layout kRotatedRows{"rotated rows", L"repeatandrotatecarriagereturn"};
const Layout kSingle{"single", L"single"};

struct PageCase {
    Layout layout;
    const Script* script;
    const wchar_t* angle;
    const wchar_t* size;
    int repeats;
    bool patternEffect;
};

TEST(VisibleGlyphs, LongTextsPaintAsEveryCopyDrawnWhole) {
    const PageCase cases[] = {
        {kRows, &kLatin, L"0", L"24", 40, false},
        {kRows, &kLatin, L"90", L"24", 40, false},
        {kRows, &kLatin, L"180", L"24", 40, false},
        {kRows, &kLatin, L"-90", L"24", 40, false},
        {kRows, &kLatin, L"-37", L"24", 40, true},
        {kRows, &kArabic, L"30", L"72", 20, false},
        {kRows, &kHebrew, L"-150", L"24", 40, false},
        {kRows, &kThai, L"61", L"1", 120, false},
        {kRotatedRows, &kLatin, L"0", L"72", 20, false},
        {kRotatedRows, &kArabic, L"90", L"24", 40, true},
        {kRotatedRows, &kHebrew, L"180", L"1", 120, false},
        {kRotatedRows, &kThai, L"-90", L"24", 40, false},
        {kRotatedRows, &kLatin, L"45", L"1", 120, false},
        {kSingle, &kLatin, L"0", L"72", 20, true},
        {kSingle, &kArabic, L"180", L"24", 40, false},
        {kSingle, &kHebrew, L"270", L"72", 20, false},
        {kSingle, &kThai, L"90", L"24", 40, false},
        {kSingle, &kLatin, L"23", L"1", 300, false},
    };
    for (const PageCase& c : cases) {
        const std::wstring text = Repeated(c.script->sample, c.repeats);
        SCOPED_TRACE(std::string(c.layout.name) + ", " + c.script->name + ", angle " +
                     std::string(c.angle, c.angle + wcslen(c.angle)) + ", size " +
                     std::string(c.size, c.size + wcslen(c.size)));
        PropertyMap settings{{L"documentsize_x", L"2100"},
                             {L"documentsize_y", L"2970"},
                             {L"text", text},
                             {L"font", c.script->face},
                             {L"size", c.size},
                             {L"linespace", L"12"},
                             {L"repeat", c.layout.repeat},
                             {L"angle", c.angle},
                             {L"position", L"center"}};
        if (c.patternEffect)
            settings[L"patterneffects"] = L"reversepatterns";
        TestRenderer subject;
        WholeCopies reference;
        const auto painted = Painted(subject, settings, 300, 420);
        const auto expected = Painted(reference, settings, 300, 420);
        EXPECT_GT(reference.copies, 0);
        EXPECT_EQ(Differing(painted, expected), 0);
    }
}

// Draws the copies of the rows one by one, each as far as it shows.
class OneByOne : public TestRenderer {
public:
    void DrawRepeatRow(HDC dc, const std::wstring& text, const SIZE& extent, const RECT& page,
                       const SIZE&, const POINT& start, const POINT& lineFeed,
                       const POINT& advance) override {
        const GlyphRun run(dc, text);
        RECT clip{};
        GetClipBox(dc, &clip);
        VisibleGlyphs glyphs(dc, run);
        EXPECT_TRUE(glyphs.partial());
        const long long radius = 2LL * (extent.cx + extent.cy) + 64;
        const LatticeWalk walk{page,
                               static_cast<int>(extent.cx),
                               start,
                               lineFeed,
                               advance,
                               &clip,
                               CopyReach{-radius, -radius, radius, radius}};
        WalkRepeatLattice(walk, [&](int x, int y) {
            glyphs.Draw(dc, x, y, clip);
            ++copies;
        });
    }
    long long copies = 0;
};

// Copies that reach 4096 pixels or more are too large to stamp; drawn one by one, they
// must still show (a stamp learnt in a scratch too small for their ink left a blank page).
TEST(VisibleGlyphs, ManyCopiesReachingFarStillShow) {
    const PropertyMap settings{{L"documentsize_x", L"2100"},
                               {L"documentsize_y", L"2970"},
                               {L"text", Repeated(L"W", 100000)},
                               {L"size", L"1"},
                               {L"linespace", L"0"},
                               {L"repeat", L"repeat"},
                               {L"angle", L"30"}};
    TestRenderer subject;
    OneByOne reference;
    const auto painted = Painted(subject, settings, 400, 560);
    const auto expected = Painted(reference, settings, 400, 560);
    EXPECT_GE(reference.copies, 512);
    TestRenderer empty;
    const auto page = Painted(
        empty,
        PropertyMap{{L"documentsize_x", L"2100"}, {L"documentsize_y", L"2970"}, {L"text", L""}},
        400, 560);
    EXPECT_GT(Differing(painted, page), 1000);
    EXPECT_EQ(Differing(painted, expected), 0);
}

} // namespace
