// Settings given to the render tool, applied over its defaults.
#include "settings_merge.h"

#include "pvw_host.h"

#include <gtest/gtest.h>

namespace {

using pvwrender::ApplyOver;
using pvwrender::Settings;

std::string Shown(const Settings& settings) {
    std::wstring text;
    for (const auto& setting : settings)
        text += setting.key + L"=" + setting.value + L"; ";
    return pvwhost::ToUtf8(text);
}

TEST(SettingName, HostKeysNameTheRendererSettingTheyStandFor) {
    const struct {
        const wchar_t* key;
        const wchar_t* name;
    } cases[] = {
        {L"cc_copyguard_text", L"text"},
        {L"cc_copyguard_angle", L"angle"},
        {L"cc_copyguard_texttype", L"texttype"},
        {L"cc_copyguard_color", L"cc_copyguard_color"}, // not one of the host's own
        {L"cc_copyguard_", L"cc_copyguard_"},
        {L"Cc_copyguard_text", L"Cc_copyguard_text"},
        {L"color", L"color"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pvwrender::SettingName(c.key), c.name) << pvwhost::ToUtf8(c.key);
}

TEST(ApplyOver, GivenSettingsReplaceTheirDefaultsInPlaceUnderEitherKey) {
    const Settings defaults{{L"documentsize_x", L"2100"},
                            {L"cc_copyguard_text", L"CONFIDENTIAL"},
                            {L"color", L"magenta"},
                            {L"cc_copyguard_angle", L"30"}};
    const struct {
        const char* what;
        Settings given;
        Settings sent;
    } cases[] = {
        {"nothing given", {}, defaults},
        {"a renderer key",
         {{L"color", L"cyan"}},
         {{L"documentsize_x", L"2100"},
          {L"cc_copyguard_text", L"CONFIDENTIAL"},
          {L"color", L"cyan"},
          {L"cc_copyguard_angle", L"30"}}},
        {"the renderer key of a host setting",
         {{L"text", L"DRAFT"}, {L"angle", L"-45"}},
         {{L"documentsize_x", L"2100"},
          {L"text", L"DRAFT"},
          {L"color", L"magenta"},
          {L"angle", L"-45"}}},
        {"a new key goes last",
         {{L"density", L"light"}},
         {{L"documentsize_x", L"2100"},
          {L"cc_copyguard_text", L"CONFIDENTIAL"},
          {L"color", L"magenta"},
          {L"cc_copyguard_angle", L"30"},
          {L"density", L"light"}}},
        {"the later of two givings counts, whichever its key",
         {{L"cc_copyguard_text", L"A"}, {L"density", L"x"}, {L"text", L"B"}, {L"density", L"y"}},
         {{L"documentsize_x", L"2100"},
          {L"text", L"B"},
          {L"color", L"magenta"},
          {L"cc_copyguard_angle", L"30"},
          {L"density", L"y"}}},
        {"an empty value is given like any other",
         {{L"documentsize_x", L""}},
         {{L"documentsize_x", L""},
          {L"cc_copyguard_text", L"CONFIDENTIAL"},
          {L"color", L"magenta"},
          {L"cc_copyguard_angle", L"30"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shown(ApplyOver(defaults, c.given)), Shown(c.sent)) << c.what;
}

TEST(ApplyOver, ADefaultGivenUnderBothKeysIsSentOnce) {
    const Settings defaults{{L"cc_copyguard_size", L"28"}, {L"size", L"12"}, {L"color", L"cyan"}};
    EXPECT_EQ(Shown(ApplyOver(defaults, {{L"size", L"40"}})),
              Shown({{L"size", L"40"}, {L"color", L"cyan"}}));
}

} // namespace
