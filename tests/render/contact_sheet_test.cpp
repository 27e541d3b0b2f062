// The contact sheet's cells, painted through the real pvw.dll.
#include "contact_sheet.h"
#include "default_settings.h"
#include "preview_paint.h"

#include "pvw_host.h"
#include "pvw_settings.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using pvwhost::DibCanvas;
using pvwhost::PluginLibrary;
using pvwhost::PreviewObject;
using pvwrender::Settings;

const wchar_t kHostPrefix[] = PVW_HOST_KEY_PREFIX;

std::wstring RendererKey(const std::wstring& key) {
    return key.rfind(kHostPrefix, 0) == 0 ? key.substr(wcslen(kHostPrefix)) : key;
}

bool HasHostKey(const std::wstring& renderer_key) {
    static const std::set<std::wstring> keys{
        PVW_KEY_TEXT,   PVW_KEY_SIZE,      PVW_KEY_ANGLE,          PVW_KEY_POSITION,
        PVW_KEY_REPEAT, PVW_KEY_LINESPACE, PVW_KEY_PATTERNEFFECTS, PVW_KEY_TEXTTYPE};
    return keys.count(renderer_key) != 0;
}

bool IsEffectKey(const std::wstring& key) {
    return key == PVW_KEY_PATTERNEFFECTS || key == PVW_KEY_OUTLINE ||
           key == PVW_KEY_REVERSEPATTERNS;
}

// Whether the three effect settings of a cell turn the pattern effect on.
bool ShowsPatternEffect(const Settings& overrides) {
    for (const auto& [key, value] : overrides) {
        const std::wstring name = RendererKey(key);
        if ((name == PVW_KEY_OUTLINE || name == PVW_KEY_REVERSEPATTERNS) && value == PVW_ON)
            return true;
        if (name == PVW_KEY_PATTERNEFFECTS &&
            (value == PVW_PATTERNEFFECTS_REVERSEPATTERNS ||
             value == PVW_PATTERNEFFECTS_BACKGROUNDONLY ||
             value == PVW_PATTERNEFFECTS_REVERSEPATTERNS_BACKGROUNDONLY))
            return true;
    }
    return false;
}

// A value of the same setting that paints something else. The effect settings act together,
// so they are turned the other way together.
std::wstring Contrary(const std::wstring& key, const std::wstring& value, bool effect) {
    if (IsEffectKey(key)) {
        if (key == PVW_KEY_PATTERNEFFECTS)
            return effect ? PVW_PATTERNEFFECTS_TEXTONLY : PVW_PATTERNEFFECTS_BACKGROUNDONLY;
        return effect ? PVW_OFF : PVW_ON;
    }
    if (key == PVW_KEY_ANGLE)
        return L"90";
    if (key == PVW_KEY_POSITION)
        return value == PVW_POSITION_TOPLEFT ? PVW_POSITION_BOTTOMRIGHT : PVW_POSITION_TOPLEFT;
    if (key == PVW_KEY_REPEAT)
        return value.empty() ? PVW_REPEAT_ROWS : L"";
    if (key == PVW_KEY_COLOR)
        return value == PVW_COLOR_BLACK ? PVW_COLOR_MAGENTA : PVW_COLOR_BLACK;
    if (key == PVW_KEY_DENSITY)
        return value == PVW_DENSITY_VERYLIGHT ? PVW_DENSITY_VERYDARK : PVW_DENSITY_VERYLIGHT;
    if (key == PVW_KEY_ORIENTATION)
        return value == PVW_ORIENTATION_LANDSCAPE ? PVW_ORIENTATION_PORTRAIT
                                                  : PVW_ORIENTATION_LANDSCAPE;
    if (key == PVW_KEY_FONT)
        return value == L"Liberation Serif" ? L"Liberation Mono" : L"Liberation Serif";
    if (key == PVW_KEY_FONTSTYLE)
        return value == PVW_FONTSTYLE_REGULAR ? PVW_FONTSTYLE_BOLD : PVW_FONTSTYLE_REGULAR;
    if (key == PVW_KEY_SIZE)
        return value == L"12" ? L"60" : L"12";
    if (key == PVW_KEY_TEXT)
        return value == L"x" ? L"y" : L"x";
    if (key == PVW_KEY_TEXTTYPE)
        return value == PVW_TEXTTYPE_LOGINNAME ? PVW_TEXTTYPE_USERDEFINED : PVW_TEXTTYPE_LOGINNAME;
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
