// The list the settings page hands the plug-in for the state of its controls.
#include "host_settings.h"
#include "pvw_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using pvwdemo::BuildHostSettings;
using pvwdemo::DemoSettings;
using pvwdemo::Paper;

// Makes the list searchable by key. A map holds each key once, so a key sent twice would vanish
// here; the test below looks for repeats in the list itself.
std::map<std::wstring, std::wstring> AsMap(const pvwdemo::HostSettings& settings) {
    return std::map<std::wstring, std::wstring>(settings.begin(), settings.end());
}

// Compares the complete set of keys, so a missing key fails as surely as an extra one. Default
// settings must already produce all 16: a control left empty, such as the font face, still sends
// its key.
TEST(HostSettings, EightHostKeysUnderTheirOwnNamesTheRestUnderTheRenderersKeys) {
    const pvwdemo::HostSettings settings = BuildHostSettings(DemoSettings{});
    std::set<std::wstring> keys;
    for (const auto& [key, value] : settings)
        EXPECT_TRUE(keys.insert(key).second) << "sent twice: " << key;
    const std::set<std::wstring> expected = {PVW_HOST_KEY_TEXT,
                                             PVW_HOST_KEY_SIZE,
                                             PVW_HOST_KEY_ANGLE,
                                             PVW_HOST_KEY_POSITION,
                                             PVW_HOST_KEY_REPEAT,
                                             PVW_HOST_KEY_LINESPACE,
                                             PVW_HOST_KEY_PATTERNEFFECTS,
                                             PVW_HOST_KEY_TEXTTYPE,
                                             PVW_KEY_FONT,
                                             PVW_KEY_FONTSTYLE,
                                             PVW_KEY_COLOR,
                                             PVW_KEY_DENSITY,
                                             PVW_KEY_OUTLINE,
                                             PVW_KEY_DOCUMENTSIZE_X,
                                             PVW_KEY_DOCUMENTSIZE_Y,
                                             PVW_KEY_ORIENTATION};
    EXPECT_EQ(keys, expected);
}

// One row of the table: a label for failure messages, the state of the controls and the values
// that must come out.
struct ControlState {
    const char* what;
    DemoSettings settings;
    std::map<std::wstring, std::wstring> expected; // a part of the list
};

// Starts from the defaults and applies one change, so a row names only what differs. The parameter
// is a plain function pointer, so only lambdas without a capture can be passed.
DemoSettings With(void (*change)(DemoSettings&)) {
    DemoSettings settings;
    change(settings);
    return settings;
}

// Paper sizes are sent in tenths of a millimetre: A4, 210 by 297 mm, becomes 2100 and 2970, and
// Letter, 215.9 mm wide, becomes 2159. Numbers, words and text must reach the list as the same
// strings the controls held.
TEST(HostSettings, ControlStatesBecomeTheseValues) {
    const ControlState cases[] = {
        {"defaults: A4 portrait, default face",
         DemoSettings{},
         {{PVW_KEY_DOCUMENTSIZE_X, L"2100"},
          {PVW_KEY_DOCUMENTSIZE_Y, L"2970"},
          {PVW_KEY_ORIENTATION, PVW_ORIENTATION_PORTRAIT},
          {PVW_KEY_FONT, L""},
          {PVW_KEY_OUTLINE, PVW_OFF}}},
        {"A3 landscape keeps the portrait size and says landscape",
         With([](DemoSettings& s) {
             // Landscape does not swap the sides. A3 still sends 2970 by 4200, and only the
             // orientation value tells the receiver to turn the page, so swapping here as well
             // would turn it twice.
             s.paper = Paper::A3;
             s.landscape = true;
         }),
         {{PVW_KEY_DOCUMENTSIZE_X, L"2970"},
          {PVW_KEY_DOCUMENTSIZE_Y, L"4200"},
          {PVW_KEY_ORIENTATION, PVW_ORIENTATION_LANDSCAPE}}},
        {"A5",
         With([](DemoSettings& s) { s.paper = Paper::A5; }),
         {{PVW_KEY_DOCUMENTSIZE_X, L"1480"}, {PVW_KEY_DOCUMENTSIZE_Y, L"2100"}}},
        {"B4 (JIS)",
         With([](DemoSettings& s) { s.paper = Paper::B4; }),
         {{PVW_KEY_DOCUMENTSIZE_X, L"2570"}, {PVW_KEY_DOCUMENTSIZE_Y, L"3640"}}},
        {"B5 (JIS)",
         With([](DemoSettings& s) { s.paper = Paper::B5; }),
         {{PVW_KEY_DOCUMENTSIZE_X, L"1820"}, {PVW_KEY_DOCUMENTSIZE_Y, L"2570"}}},
        {"Letter",
         With([](DemoSettings& s) { s.paper = Paper::Letter; }),
         {{PVW_KEY_DOCUMENTSIZE_X, L"2159"}, {PVW_KEY_DOCUMENTSIZE_Y, L"2794"}}},
        {"Legal",
         With([](DemoSettings& s) { s.paper = Paper::Legal; }),
         {{PVW_KEY_DOCUMENTSIZE_X, L"2159"}, {PVW_KEY_DOCUMENTSIZE_Y, L"3556"}}},
        {"angle as the host sends it, 0 to 359, not turned into the renderer's range",
         With([](DemoSettings& s) { s.angle = L"359"; }),
         {{PVW_HOST_KEY_ANGLE, L"359"}}},
        {"angle 0", With([](DemoSettings& s) { s.angle = L"0"; }), {{PVW_HOST_KEY_ANGLE, L"0"}}},
        {"numbers keep the user's decimal separator",
         With([](DemoSettings& s) {
             // The values stay strings all the way. Parsing and printing them again could turn the
             // comma into a point or change the digits, so 2,25 must arrive as 2,25.
             s.size = L"10,5";
             s.lineSpace = L"2,25";
             s.angle = L"180,5";
         }),
         {{PVW_HOST_KEY_SIZE, L"10,5"},
          {PVW_HOST_KEY_LINESPACE, L"2,25"},
          {PVW_HOST_KEY_ANGLE, L"180,5"}}},
        {"a point stays a point",
         With([](DemoSettings& s) { s.size = L"7.5"; }),
         {{PVW_HOST_KEY_SIZE, L"7.5"}}},
        {"list words pass as chosen",
         With([](DemoSettings& s) {
             // The input is written as literals and the expectation as the constants from
             // pvw_settings.h. The row therefore also ties the words of the page to those
             // constants: changing one side alone makes it fail.
             s.textType = L"loginnameandprintjobtime";
             s.fontStyle = L"bolditalic";
             s.colour = L"magenta";
             s.density = L"verylight";
             s.position = L"bottomright";
             s.repeat = L"repeat";
             s.patternEffects = L"reversepatternsandbackgroundonly";
             s.face = L"Liberation Serif";
             s.outline = true;
         }),
         {{PVW_HOST_KEY_TEXTTYPE, PVW_TEXTTYPE_LOGINNAME_PRINTJOBTIME},
          {PVW_KEY_FONTSTYLE, PVW_FONTSTYLE_BOLDITALIC},
          {PVW_KEY_COLOR, PVW_COLOR_MAGENTA},
          {PVW_KEY_DENSITY, PVW_DENSITY_VERYLIGHT},
          {PVW_HOST_KEY_POSITION, PVW_POSITION_BOTTOMRIGHT},
          {PVW_HOST_KEY_REPEAT, PVW_REPEAT_ROWS},
          {PVW_HOST_KEY_PATTERNEFFECTS, PVW_PATTERNEFFECTS_REVERSEPATTERNS_BACKGROUNDONLY},
          {PVW_KEY_FONT, L"Liberation Serif"},
          {PVW_KEY_OUTLINE, PVW_ON}}},
        {"no repeat is an empty value",
         With([](DemoSettings& s) { s.repeat = L""; }),
         {{PVW_HOST_KEY_REPEAT, L""}}},
        {"the text goes as typed, spaces and all",
         With([](DemoSettings& s) { s.text = L" Entwurf – vertraulich "; }),
         {{PVW_HOST_KEY_TEXT, L" Entwurf – vertraulich "}}},
    };
    for (const ControlState& state : cases) {
        // Adds the label to each failure in this round, since the checks below do not say which
        // row they belong to.
        SCOPED_TRACE(state.what);
        const auto sent = AsMap(BuildHostSettings(state.settings));
        // Only the listed keys are compared, so a new key in the list does not disturb these rows;
        // the test of the whole key set catches it.
        for (const auto& [key, value] : state.expected) {
            const auto found = sent.find(key);
            // This must be an ASSERT, because the next line reads through the iterator and end()
            // may not be dereferenced. A missing key therefore ends the test, and later rows are
            // not run.
            ASSERT_NE(found, sent.end());
            EXPECT_EQ(found->second, value);
        }
    }
}

} // namespace
