/*
 * Checks the LOGFONTW the renderer builds for a page and the charset FontCatalog picks for a face.
 * The fixture paints once before each of its tests, then Build passes a page, a document and the
 * font settings to the renderer. The catalogue tests at the end need no renderer, because they
 * feed FontCatalog a fixed list. Expectations that depend on the interface language follow the
 * environment variable PVW_EXPECT_UI, and some tests need the Liberation fonts to be installed.
 */
#include "appearance/font_catalog.h"

#include "support/test_renderer.h"

#include "handles/gdi_handles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using pvw::FontCatalog;
using pvw::FontCatalogEntry;

// An unset variable, or a value other than exactly "japanese", selects the expectations for the
// other languages.
bool JapaneseRun() {
    const char* ui = std::getenv("PVW_EXPECT_UI");
    return ui != nullptr && std::strcmp(ui, "japanese") == 0;
}

class BuildLogFont : public testing::Test {
protected:
    void SetUp() override { renderer.PaintOnce(); }
    LOGFONTW Build(int pageHeight, int documentHeight, int size,
                   const std::wstring& font = L"Arial", const std::wstring& style = L"",
                   int angle = 0) {
        // The top edge is 10, so the bottom is moved by 10 as well to make the page exactly
        // pageHeight high.
        const RECT page{10, 10, 200, 10 + pageHeight};
        const SIZE document{827, documentHeight};
        return renderer.BuildLogFont(page, document, font, style, size, angle);
    }
    TestRenderer renderer;
};

// The rows fit size * 100 / 72 * page height / document height, with the document in hundredths of
// an inch. Size 36 is 50 hundredths, and 50 * 561 / 1169 = 23.99 becomes 23, where rounding would
// give 24. The result is negated because GDI reads a negative lfHeight as character height. A
// result of 0 becomes -1, since a zero lfHeight would let GDI choose its own default height.
TEST_F(BuildLogFont, HeightIsThePaperSizeScaledToThePageAndTruncated) {
    struct Case {
        int size, pageHeight, documentHeight, height;
    };
    const Case cases[] = {
        {48, 400, 1169, -22},
        {36, 561, 1169, -23},
        {0, 400, 1169, -1},
        {1, 100, 1169, -1},
        {-48, 400, 1169, 22},
        {24, 530, 1169, -15},
        {12, 300, 1100, -4},
        // Beyond int, or no number at all, counts as no size.
        {2000000000, 1000, 1, -1},
        {24, 400, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Build(c.pageHeight, c.documentHeight, c.size).lfHeight, c.height) << c.size;
}

TEST_F(BuildLogFont, StyleWordsSetWeightAndItalic) {
    struct Case {
        const wchar_t* style;
        LONG weight;
        BYTE italic;
    };
    // Style words must match exactly: a capital or a trailing space falls back to regular, as the
    // empty style does.
    const Case cases[] = {{L"regular", 400, 0},    {L"bold", 700, 0}, {L"italic", 400, 1},
                          {L"bolditalic", 700, 1}, {L"Bold", 400, 0}, {L"", 400, 0},
                          {L"bold ", 400, 0}};
    for (const Case& c : cases) {
        const LOGFONTW font = Build(400, 1169, 24, L"Arial", c.style);
        EXPECT_EQ(font.lfWeight, c.weight) << c.style;
        EXPECT_EQ(font.lfItalic, c.italic) << c.style;
        EXPECT_EQ(font.lfWidth, 0);
        EXPECT_EQ(font.lfOrientation, 0);
        // OR-ing the fields lets one check prove that all four are zero.
        EXPECT_EQ(font.lfUnderline | font.lfStrikeOut | font.lfQuality | font.lfPitchAndFamily, 0);
    }
}

// lfEscapement counts tenths of a degree. Angles outside one turn are not wrapped, so 370 gives
// 3700.
TEST_F(BuildLogFont, EscapementIsTheAngleInTenths) {
    for (int angle : {0, -45, 30, 370, -179, 180})
        EXPECT_EQ(Build(400, 1169, 24, L"Arial", L"", angle).lfEscapement, angle * 10);
}

// lfFaceName holds 32 units including the terminator, which leaves 31 for the name. Percent signs
// must come through untouched, so the name may not be used as a format string.
TEST_F(BuildLogFont, FaceIsCopiedLiterallyAndCutTo31Units) {
    const std::wstring longName(40, L'x');
    EXPECT_EQ(std::wstring(Build(400, 1169, 24, longName).lfFaceName), longName.substr(0, 31));
    EXPECT_EQ(std::wstring(Build(400, 1169, 24, L"100% %s %n Face").lfFaceName),
              L"100% %s %n Face");
    EXPECT_EQ(std::wstring(Build(400, 1169, 24, L"Liberation Serif").lfFaceName),
              L"Liberation Serif");
}

TEST_F(BuildLogFont, AnEmptyFaceIsTheDefaultOfTheInterfaceLanguage) {
    const std::wstring face = Build(400, 1169, 24, L"").lfFaceName;
    if (JapaneseRun()) {
        const std::wstring expected = L"\xFF2D\xFF33\x0020\xFF30\x30B4\x30B7\x30C3\x30AF";
        EXPECT_EQ(face, expected);
        EXPECT_EQ(face.size(), 8u);
    } else {
        EXPECT_EQ(face, L"Arial");
    }
}

TEST_F(BuildLogFont, TheDefaultFaceHasTheGlyphsOfTheInterfaceLanguage) {
    // Kanji, hiragana and katakana for a Japanese interface; Latin, Cyrillic and Greek for
    // any other.
    const std::wstring text =
        JapaneseRun() ? L"\x793E\x5916\x79D8\x3067\x3059 \x30B3\x30D4\x30FC\x7981\x6B62"
                      : L"COPY \x041A\x043E\x043F\x0438\x044F \x0391\x03BD\x03C4\x03AF\x03B3\x03C1"
                        L"\x03B1\x03C6\x03BF";
    const LOGFONTW description = Build(400, 1169, 24, L"");
    const pvw::unique_hfont font(CreateFontIndirectW(&description));
    // Declared after the font, the selection is destroyed before it; GDI must not be asked to
    // delete a font that is still selected.
    const pvw::select_scope selected(renderer.MemoryDc(), font.get());
    std::vector<WORD> glyphs(text.size());
    // With this flag GDI writes 0xFFFF for each character the font lacks, so a count of zero below
    // means the face covers the whole text.
    ASSERT_EQ(GetGlyphIndicesW(renderer.MemoryDc(), text.c_str(), static_cast<int>(text.size()),
                               glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS),
              text.size());
    EXPECT_EQ(std::count(glyphs.begin(), glyphs.end(), 0xFFFF), 0);
}

TEST_F(BuildLogFont, AnInstalledFaceGetsACharsetItIsListedWith) {
    FontCatalog catalog;
    ASSERT_TRUE(catalog.Build());
    ASSERT_FALSE(catalog.entries().empty());
    const LOGFONTW font = Build(400, 1169, 24, L"Liberation Sans");
    bool listed = false;
    // A face can be listed under several charsets, so a match with one of its entries is enough.
    for (const FontCatalogEntry& entry : catalog.entries())
        listed =
            listed || (entry.fullName == L"Liberation Sans" && entry.charSet == font.lfCharSet);
    EXPECT_TRUE(listed);
    // Lookup is case-sensitive: the lower-case name counts as unknown and gets ANSI_CHARSET, like
    // a face that does not exist.
    EXPECT_EQ(Build(400, 1169, 24, L"liberation sans").lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(Build(400, 1169, 24, L"No Such Face").lfCharSet, ANSI_CHARSET);
}

// Eastern and Cyrillic hold the same two charsets in opposite order, and neither is the screen's
// or ANSI, so only the listing order can explain their different answers.
TEST(FontCatalog, ChoosesScreenCharsetThenAnsiThenTheFirstListed) {
    const FontCatalog catalog({{L"Both", SHIFTJIS_CHARSET},
                               {L"Both", ANSI_CHARSET},
                               {L"Western", ANSI_CHARSET},
                               {L"Western", EASTEUROPE_CHARSET},
                               {L"Eastern", EASTEUROPE_CHARSET},
                               {L"Eastern", RUSSIAN_CHARSET},
                               {L"Cyrillic", RUSSIAN_CHARSET},
                               {L"Cyrillic", EASTEUROPE_CHARSET}},
                              SHIFTJIS_CHARSET);
    EXPECT_EQ(catalog.CharsetForFace(L"Both"), SHIFTJIS_CHARSET);
    EXPECT_EQ(catalog.CharsetForFace(L"Western"), ANSI_CHARSET);
    EXPECT_EQ(catalog.CharsetForFace(L"Eastern"), EASTEUROPE_CHARSET);
    EXPECT_EQ(catalog.CharsetForFace(L"Cyrillic"), RUSSIAN_CHARSET);
    EXPECT_EQ(catalog.CharsetForFace(L"both"), ANSI_CHARSET);
    EXPECT_EQ(catalog.CharsetForFace(L"Missing"), ANSI_CHARSET);
}

TEST(FontCatalog, NotReadyOrEmptyAnswersAnsi) {
    const FontCatalog unbuilt;
    EXPECT_EQ(unbuilt.CharsetForFace(L"Liberation Sans"), ANSI_CHARSET);
    // The fallback for an unlisted face is ANSI_CHARSET, even when the screen charset is another
    // one.
    const FontCatalog empty({}, SHIFTJIS_CHARSET);
    EXPECT_EQ(empty.CharsetForFace(L"Anything"), ANSI_CHARSET);
}

} // namespace
