// Settings given to the render tool, applied over its defaults.
#include "settings_merge.h"

#include "pvw_host.h"
#include "pvw_settings.h"

#include <gtest/gtest.h>

namespace {

using pvwrender::ApplyOver;
using pvwrender::Settings;

// Joins the settings into one string, so a comparison covers keys, values and order together, and
// a failed one prints readable text instead of raw objects.
std::string Shown(const Settings& settings) {
    std::wstring text;
    for (const auto& setting : settings)
        text += setting.key + L"=" + setting.value + L"; ";
    return pvwhost::ToUtf8(text);
}

// Only keys the host itself defines lose their prefix. An unknown name behind the prefix, the
// prefix alone, and a prefix in another case come back unchanged, as does a key that is already a
// renderer key.
TEST(SettingName, HostKeysNameTheRendererSettingTheyStandFor) {
    const struct {
        const wchar_t* key;
        const wchar_t* name;
    } cases[] = {
        {PVW_HOST_KEY_TEXT, L"text"},
        {PVW_HOST_KEY_ANGLE, L"angle"},
        {PVW_HOST_KEY_TEXTTYPE, L"texttype"},
        {L"cc_copyguard_color", L"cc_copyguard_color"}, // not one of the host's own
        {L"cc_copyguard_", L"cc_copyguard_"},
        {L"Cc_copyguard_text", L"Cc_copyguard_text"},
        {PVW_KEY_COLOR, L"color"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pvwrender::SettingName(c.key), c.name) << pvwhost::ToUtf8(c.key);
}

// Two keys mean the same setting when SettingName gives the same name for both. A given setting
// takes over the place of its default and brings its own key along: text=DRAFT lands second, where
// the host's text key stood, and that host key is no longer sent. Defaults that nobody overrides
// keep their key, value and position.
TEST(ApplyOver, GivenSettingsReplaceTheirDefaultsInPlaceUnderEitherKey) {
    const Settings defaults{{PVW_KEY_DOCUMENTSIZE_X, L"2100"},
                            {PVW_HOST_KEY_TEXT, L"CONFIDENTIAL"},
                            {PVW_KEY_COLOR, PVW_COLOR_MAGENTA},
                            {PVW_HOST_KEY_ANGLE, L"30"}};
    // In the case with two givings, text A under the host key and text B under the renderer key
    // are one setting, so only B is sent, in the default's place. Density has no default: it is
    // added once at the end, with its later value y. An empty value also replaces its default
    // instead of bringing it back.
    const struct {
        const char* what;
        Settings given;
        Settings sent;
    } cases[] = {
        {"nothing given", {}, defaults},
        {"a renderer key",
         {{PVW_KEY_COLOR, PVW_COLOR_CYAN}},
         {{PVW_KEY_DOCUMENTSIZE_X, L"2100"},
          {PVW_HOST_KEY_TEXT, L"CONFIDENTIAL"},
          {PVW_KEY_COLOR, PVW_COLOR_CYAN},
          {PVW_HOST_KEY_ANGLE, L"30"}}},
        {"the renderer key of a host setting",
         {{PVW_KEY_TEXT, L"DRAFT"}, {PVW_KEY_ANGLE, L"-45"}},
         {{PVW_KEY_DOCUMENTSIZE_X, L"2100"},
          {PVW_KEY_TEXT, L"DRAFT"},
          {PVW_KEY_COLOR, PVW_COLOR_MAGENTA},
          {PVW_KEY_ANGLE, L"-45"}}},
        {"a new key goes last",
         {{PVW_KEY_DENSITY, PVW_DENSITY_LIGHT}},
         {{PVW_KEY_DOCUMENTSIZE_X, L"2100"},
          {PVW_HOST_KEY_TEXT, L"CONFIDENTIAL"},
          {PVW_KEY_COLOR, PVW_COLOR_MAGENTA},
          {PVW_HOST_KEY_ANGLE, L"30"},
          {PVW_KEY_DENSITY, PVW_DENSITY_LIGHT}}},
        {"the later of two givings counts, whichever its key",
         {{PVW_HOST_KEY_TEXT, L"A"},
          {PVW_KEY_DENSITY, L"x"},
          {PVW_KEY_TEXT, L"B"},
          {PVW_KEY_DENSITY, L"y"}},
         {{PVW_KEY_DOCUMENTSIZE_X, L"2100"},
          {PVW_KEY_TEXT, L"B"},
          {PVW_KEY_COLOR, PVW_COLOR_MAGENTA},
          {PVW_HOST_KEY_ANGLE, L"30"},
          {PVW_KEY_DENSITY, L"y"}}},
        {"an empty value is given like any other",
         {{PVW_KEY_DOCUMENTSIZE_X, L""}},
         {{PVW_KEY_DOCUMENTSIZE_X, L""},
          {PVW_HOST_KEY_TEXT, L"CONFIDENTIAL"},
          {PVW_KEY_COLOR, PVW_COLOR_MAGENTA},
          {PVW_HOST_KEY_ANGLE, L"30"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Shown(ApplyOver(defaults, c.given)), Shown(c.sent)) << c.what;
}

// The defaults themselves may hold one setting under both keys. Overriding it must remove both old
// entries, 28 and 12, and leave a single size=40 ahead of the color; a leftover entry would send
// two sizes.
TEST(ApplyOver, ADefaultGivenUnderBothKeysIsSentOnce) {
    const Settings defaults{
        {PVW_HOST_KEY_SIZE, L"28"}, {PVW_KEY_SIZE, L"12"}, {PVW_KEY_COLOR, PVW_COLOR_CYAN}};
    EXPECT_EQ(Shown(ApplyOver(defaults, {{PVW_KEY_SIZE, L"40"}})),
              Shown({{PVW_KEY_SIZE, L"40"}, {PVW_KEY_COLOR, PVW_COLOR_CYAN}}));
}

} // namespace
