// The contact sheet's script samples in the font the plug-in makes for them: every character
// has a glyph in every style, so no preview of them shows missing-glyph boxes.
#include "contact_sheet.h"
#include "glyphs/glyph_run.h"
#include "support/test_renderer.h"

#include "handles/gdi_handles.h"
#include "pvw_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using pvwrender::ScriptSample;

const wchar_t* const kStyles[] = {L"regular", L"bold", L"italic", L"bolditalic"};

struct Glyphs {
    int missing = 0; // characters the font has no glyph for
    int shaped = 0;  // glyphs of the plug-in's own shaping
    int notdef = 0;  // of those, the missing glyph
};

class ScriptGlyphs : public testing::Test {
protected:
    void SetUp() override { renderer_.PaintOnce(); }

    // The text in the font the plug-in builds for the face and style, in its own context.
    Glyphs Check(const std::wstring& face, const wchar_t* style, const std::wstring& text) {
        const RECT page{0, 0, 300, 420};
        const SIZE document{827, 1169};
        const LOGFONTW description = renderer_.BuildLogFont(page, document, face, style, 40, 0);
        const pvw::unique_hfont font(CreateFontIndirectW(&description));
        const HDC dc = renderer_.MemoryDc();
        const pvw::select_scope selected(dc, font.get());
        const int length = static_cast<int>(text.size());
        std::vector<WORD> marked(text.size()), shaped(text.size());
        Glyphs glyphs;
        if (GetGlyphIndicesW(dc, text.c_str(), length, marked.data(),
                             GGI_MARK_NONEXISTING_GLYPHS) != static_cast<DWORD>(length)) {
            ADD_FAILURE() << "no glyph indices";
            return glyphs;
        }
        glyphs.missing = static_cast<int>(std::count(marked.begin(), marked.end(), 0xFFFF));
        glyphs.shaped = pvw::GetGlyphIndices(dc, text.c_str(), length, shaped.data());
        glyphs.notdef =
            static_cast<int>(std::count(shaped.begin(), shaped.begin() + glyphs.shaped, 0));
        return glyphs;
    }

    TestRenderer renderer_;
};

TEST_F(ScriptGlyphs, EverySampleHasAGlyphForEachCharacterInEveryStyle) {
    for (const ScriptSample& sample : pvwrender::ScriptSamples()) {
        for (const wchar_t* style : kStyles) {
            const Glyphs glyphs = Check(sample.face, style, sample.text);
            const std::string what =
                pvwhost::ToUtf8(sample.script + L" in '" + sample.face + L"', " + style);
            EXPECT_EQ(glyphs.missing, 0) << what;
            EXPECT_GT(glyphs.shaped, 0) << what;
            EXPECT_EQ(glyphs.notdef, 0) << what;
        }
    }
}

TEST_F(ScriptGlyphs, AFaceWithoutTheScriptShowsBoxes) {
    // What the check above would see if a script's font were missing: Liberation Sans has no
    // glyphs for Japanese, Hangul or Thai, and the plug-in's shaping gives the missing glyph.
    for (const ScriptSample& sample : pvwrender::ScriptSamples()) {
        if (sample.script != L"Japanese" && sample.script != L"Korean" && sample.script != L"Thai")
            continue;
        const Glyphs glyphs = Check(L"Liberation Sans", L"regular", sample.text);
        EXPECT_GT(glyphs.missing, 0) << pvwhost::ToUtf8(sample.script);
        EXPECT_GT(glyphs.notdef, 0) << pvwhost::ToUtf8(sample.script);
    }
}

} // namespace
