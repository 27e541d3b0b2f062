// The list the settings page hands the plug-in for the state of its controls.
#include "host_settings.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using pvwdemo::BuildHostSettings;
using pvwdemo::DemoSettings;
using pvwdemo::Paper;

std::map<std::wstring, std::wstring> AsMap(const pvwdemo::HostSettings& settings) {
    return std::map<std::wstring, std::wstring>(settings.begin(), settings.end());
}

TEST(HostSettings, EightHostKeysUnderTheirOwnNamesTheRestUnderTheRenderersKeys) {
    const pvwdemo::HostSettings settings = BuildHostSettings(DemoSettings{});
    std::set<std::wstring> keys;
    for (const auto& [key, value] : settings)
        EXPECT_TRUE(keys.insert(key).second) << "sent twice: " << key;
    const std::set<std::wstring> expected = {L"cc_copyguard_text",
                                             L"cc_copyguard_size",
                                             L"cc_copyguard_angle",
                                             L"cc_copyguard_position",
                                             L"cc_copyguard_repeat",
                                             L"cc_copyguard_linespace",
                                             L"cc_copyguard_patterneffects",
                                             L"cc_copyguard_texttype",
                                             L"font",
                                             L"fontstyle",
                                             L"color",
                                             L"density",
                                             L"outline",
                                             L"documentsize_x",
                                             L"documentsize_y",
                                             L"orientation"};
    EXPECT_EQ(keys, expected);
}

struct ControlState {
    const char* what;
    DemoSettings settings;
    std::map<std::wstring, std::wstring> expected; // a part of the list
};

DemoSettings With(void (*change)(DemoSettings&)) {
    DemoSettings settings;
    change(settings);
    return settings;
}

TEST(HostSettings, ControlStatesBecomeTheseValues) {
    const ControlState cases[] = {
        {"defaults: A4 portrait, default face",
         DemoSettings{},
         {{L"documentsize_x", L"2100"},
          {L"documentsize_y", L"2970"},
          {L"orientation", L"portrait"},
          {L"font", L""},
          {L"outline", L"off"}}},
        {"A3 landscape keeps the portrait size and says landscape",
         With([](DemoSettings& s) {
             s.paper = Paper::A3;
             s.landscape = true;
         }),
         {{L"documentsize_x", L"2970"},
          {L"documentsize_y", L"4200"},
          {L"orientation", L"landscape"}}},
        {"A5",
         With([](DemoSettings& s) { s.paper = Paper::A5; }),
         {{L"documentsize_x", L"1480"}, {L"documentsize_y", L"2100"}}},
        {"B4 (JIS)",
         With([](DemoSettings& s) { s.paper = Paper::B4; }),
         {{L"documentsize_x", L"2570"}, {L"documentsize_y", L"3640"}}},
        {"B5 (JIS)",
         With([](DemoSettings& s) { s.paper = Paper::B5; }),
         {{L"documentsize_x", L"1820"}, {L"documentsize_y", L"2570"}}},
        {"Letter",
         With([](DemoSettings& s) { s.paper = Paper::Letter; }),
         {{L"documentsize_x", L"2159"}, {L"documentsize_y", L"2794"}}},
        {"Legal",
         With([](DemoSettings& s) { s.paper = Paper::Legal; }),
         {{L"documentsize_x", L"2159"}, {L"documentsize_y", L"3556"}}},
        {"angle as the host sends it, 0 to 359, not turned into the renderer's range",
         With([](DemoSettings& s) { s.angle = L"359"; }),
         {{L"cc_copyguard_angle", L"359"}}},
        {"angle 0", With([](DemoSettings& s) { s.angle = L"0"; }), {{L"cc_copyguard_angle", L"0"}}},
        {"numbers keep the user's decimal separator",
         With([](DemoSettings& s) {
             s.size = L"10,5";
             s.lineSpace = L"2,25";
             s.angle = L"180,5";
         }),
         {{L"cc_copyguard_size", L"10,5"},
          {L"cc_copyguard_linespace", L"2,25"},
          {L"cc_copyguard_angle", L"180,5"}}},
        {"a point stays a point",
         With([](DemoSettings& s) { s.size = L"7.5"; }),
         {{L"cc_copyguard_size", L"7.5"}}},
        {"list words pass as chosen",
         With([](DemoSettings& s) {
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
         {{L"cc_copyguard_texttype", L"loginnameandprintjobtime"},
          {L"fontstyle", L"bolditalic"},
          {L"color", L"magenta"},
          {L"density", L"verylight"},
          {L"cc_copyguard_position", L"bottomright"},
          {L"cc_copyguard_repeat", L"repeat"},
          {L"cc_copyguard_patterneffects", L"reversepatternsandbackgroundonly"},
          {L"font", L"Liberation Serif"},
          {L"outline", L"on"}}},
        {"no repeat is an empty value",
         With([](DemoSettings& s) { s.repeat = L""; }),
         {{L"cc_copyguard_repeat", L""}}},
        {"the text goes as typed, spaces and all",
         With([](DemoSettings& s) { s.text = L" Entwurf – vertraulich "; }),
         {{L"cc_copyguard_text", L" Entwurf – vertraulich "}}},
    };
    for (const ControlState& state : cases) {
        SCOPED_TRACE(state.what);
        const auto sent = AsMap(BuildHostSettings(state.settings));
        for (const auto& [key, value] : state.expected) {
            const auto found = sent.find(key);
            ASSERT_NE(found, sent.end());
            EXPECT_EQ(found->second, value);
        }
    }
}

} // namespace
