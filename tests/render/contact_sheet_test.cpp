// The contact sheet's cells, painted through the real pvw.dll.
#include "contact_sheet.h"
#include "default_settings.h"
#include "preview_paint.h"

#include "pvw_host.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using pvwhost::DibCanvas;
using pvwhost::PluginLibrary;
using pvwhost::PreviewObject;
using pvwrender::Settings;

const wchar_t kHostPrefix[] = L"cc_copyguard_";

std::wstring RendererKey(const std::wstring& key) {
    return key.rfind(kHostPrefix, 0) == 0 ? key.substr(wcslen(kHostPrefix)) : key;
}

bool HasHostKey(const std::wstring& renderer_key) {
    static const std::set<std::wstring> keys{L"text",           L"size",    L"angle",
                                             L"position",       L"repeat",  L"linespace",
                                             L"patterneffects", L"texttype"};
    return keys.count(renderer_key) != 0;
}

bool IsEffectKey(const std::wstring& key) {
    return key == L"patterneffects" || key == L"outline" || key == L"reversepatterns";
}

// Whether the three effect settings of a cell turn the pattern effect on.
bool ShowsPatternEffect(const Settings& overrides) {
    for (const auto& [key, value] : overrides) {
        const std::wstring name = RendererKey(key);
        if ((name == L"outline" || name == L"reversepatterns") && value == L"on")
            return true;
        if (name == L"patterneffects" &&
            (value == L"reversepatterns" || value == L"backgroundonly" ||
             value == L"reversepatternsandbackgroundonly"))
            return true;
    }
    return false;
}

// A value of the same setting that paints something else. The effect settings act together,
// so they are turned the other way together.
std::wstring Contrary(const std::wstring& key, const std::wstring& value, bool effect) {
    if (IsEffectKey(key)) {
        if (key == L"patterneffects")
            return effect ? L"textonly" : L"backgroundonly";
        return effect ? L"off" : L"on";
    }
    if (key == L"angle")
        return L"90";
    if (key == L"position")
        return value == L"topleft" ? L"bottomright" : L"topleft";
    if (key == L"repeat")
        return value.empty() ? L"repeat" : L"";
    if (key == L"color")
        return value == L"black" ? L"magenta" : L"black";
    if (key == L"density")
        return value == L"verylight" ? L"verydark" : L"verylight";
    if (key == L"orientation")
        return value == L"landscape" ? L"portrait" : L"landscape";
    if (key == L"font")
        return value == L"Liberation Serif" ? L"Liberation Mono" : L"Liberation Serif";
    if (key == L"fontstyle")
        return value == L"regular" ? L"bold" : L"regular";
    if (key == L"size")
        return value == L"12" ? L"60" : L"12";
    if (key == L"text")
        return value == L"x" ? L"y" : L"x";
    if (key == L"texttype")
        return value == L"loginname" ? L"userdefined" : L"loginname";
    ADD_FAILURE() << "no contrary value for " << pvwhost::ToUtf8(key);
    return value;
}

// The default base with every setting a cell varies sent first, under both of its keys,
// with a value that paints something else.
Settings ContraryBase(const pvwrender::SheetCell& cell) {
    const bool effect = ShowsPatternEffect(cell.overrides);
    Settings base;
    for (const auto& [key, value] : cell.overrides) {
        const std::wstring renderer_key = RendererKey(key);
        const std::wstring other = Contrary(renderer_key, value, effect);
        base.push_back({renderer_key, other});
        if (HasHostKey(renderer_key))
            base.push_back({kHostPrefix + renderer_key, other});
    }
    const Settings& defaults = pvwrender::DefaultSettings();
    base.insert(base.end(), defaults.begin(), defaults.end());
    return base;
}

class ContactSheetTest : public testing::Test {
protected:
    std::vector<std::uint32_t> Paint(const Settings& settings) {
        DibCanvas canvas(pvwrender::kSheetCellWidth, pvwrender::kSheetCellHeight);
        std::wstring error;
        EXPECT_TRUE(pvwrender::PaintSettings(library_, object_, settings, canvas, &error));
        return canvas.Snapshot();
    }

    PluginLibrary library_;
    PreviewObject object_{library_};
};

TEST_F(ContactSheetTest, EveryCellShowsItsVariationWhateverTheBaseSays) {
    ASSERT_TRUE(library_.ok());
    for (const auto& section : pvwrender::ContactSheetSections()) {
        for (const auto& cell : section.cells) {
            const Settings contrary = ContraryBase(cell);
            const auto expected =
                Paint(pvwrender::CellSettings(cell, pvwrender::DefaultSettings()));
            // The contrary values alone paint something else, and sent after the cell's
            // they change nothing. (Pixels compared as a whole: a failure names the cell.)
            EXPECT_TRUE(Paint(contrary) != expected) << pvwhost::ToUtf8(cell.label);
            EXPECT_TRUE(Paint(pvwrender::CellSettings(cell, contrary)) == expected)
                << pvwhost::ToUtf8(cell.label);
        }
    }
}

TEST_F(ContactSheetTest, CellsOfASectionDifferFromEachOther) {
    // Not every section: placed once at 45 degrees, the three top positions turn the text off
    // the page (the edge points are those of angle 0), and the pattern effects show as one
    // picture with the effect and one without.
    std::set<std::wstring> distinct{L"Positions at 0\u00B0, placed once", L"Colour \u00D7 density",
                                    L"Repeat modes", L"Orientation"};
    for (const auto& sample : pvwrender::ScriptSamples())
        distinct.insert(pvwrender::ScriptSection(sample).title);
    int checked = 0;
    for (const auto& section : pvwrender::ContactSheetSections()) {
        if (distinct.count(section.title) == 0)
            continue;
        ++checked;
        std::set<std::vector<std::uint32_t>> pictures;
        for (const auto& cell : section.cells)
            pictures.insert(Paint(pvwrender::CellSettings(cell, pvwrender::DefaultSettings())));
        EXPECT_EQ(pictures.size(), section.cells.size()) << pvwhost::ToUtf8(section.title);
    }
    EXPECT_EQ(checked, static_cast<int>(distinct.size()));
}

TEST_F(ContactSheetTest, TheSheetHoldsEachCellAsPainted) {
    std::wstring error;
    const auto sheet =
        pvwrender::RenderContactSheet(library_, pvwrender::DefaultSettings(), &error);
    ASSERT_TRUE(sheet) << pvwhost::ToUtf8(error);
    const SIZE size = pvwrender::ContactSheetSize();
    EXPECT_EQ(sheet->width(), size.cx);
    EXPECT_EQ(sheet->height(), size.cy);

    // The first cell's picture appears somewhere in the first rows, pixel for pixel.
    const auto& first = pvwrender::ContactSheetSections().front().cells.front();
    const auto cell = Paint(pvwrender::CellSettings(first, pvwrender::DefaultSettings()));
    const int w = pvwrender::kSheetCellWidth, h = pvwrender::kSheetCellHeight;
    bool found = false;
    for (int top = 0; top < 100 && !found; ++top) {
        for (int left = 0; left < 100 && !found; ++left) {
            bool same = true;
            for (int y = 0; y < h && same; y += 7)
                for (int x = 0; x < w && same; x += 5)
                    same = (sheet->bits()[(top + y) * sheet->width() + left + x] & 0xFFFFFF) ==
                           cell[y * w + x];
            found = same;
        }
    }
    EXPECT_TRUE(found);
}

} // namespace
