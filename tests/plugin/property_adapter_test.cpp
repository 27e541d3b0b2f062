/*
 * Checks how a map of host settings becomes a map under the renderer's own keys. Each test hands
 * TranslateHostProperties a map and looks at the one it returns; the angle tests go through
 * AngleFor, which sends a single host angle and picks out the renderer's. The angle is the one
 * value here that may be rewritten or dropped, while the other entries change at most their key.
 * The decimal comma test depends on the locale and skips itself where the separator is another
 * one.
 */
#include "plugin/property_adapter.h"

#include "pvw_settings.h"
#include "support/locale_expectation.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using pvw::PropertyMap;
using pvw::TranslateHostProperties;

// An empty result means the output has no angle key, which differs from an angle whose text is
// empty.
std::optional<std::wstring> AngleFor(const std::wstring& hostAngle) {
    const PropertyMap out = TranslateHostProperties({{PVW_HOST_KEY_ANGLE, hostAngle}});
    const auto found = out.find(PVW_KEY_ANGLE);
    if (found == out.end())
        return std::nullopt;
    return found->second;
}

struct AngleCase {
    const wchar_t* host;
    const wchar_t* renderer; // null: no "angle" at all
};

TEST(HostAngle, AnySeparator) {
    // Whole degrees from 0 to 180 keep their text, and 181 to 359 lose a full turn: 270 - 360 =
    // -90. Numbers outside 0 to 359 drop the key, but text that is no number is passed on.
    const AngleCase cases[] = {{L"45", L"45"},    {L"0", L"0"},      {L"180", L"180"},
                               {L"181", L"-179"}, {L"270", L"-90"},  {L"359", L"-1"},
                               {L"360", nullptr}, {L"400", nullptr}, {L"-10", nullptr},
                               {L"abc", L"abc"},  {L"", L""}};
    for (const AngleCase& c : cases) {
        const auto got = AngleFor(c.host);
        if (c.renderer == nullptr)
            EXPECT_FALSE(got.has_value()) << c.host;
        else
            EXPECT_EQ(got.value_or(L"<none>"), c.renderer) << c.host;
    }
}

// Rounding only picks the rule. 180,4 rounds to 180 and keeps its text; 180,5 rounds to 181 and
// gives 181 - 360 = -179; 359,5 rounds to 360 and is dropped.
TEST(HostAngle, DecimalCommaRoundsButPassesTheTextUnchanged) {
    if (ExpectedSeparator() != L',')
        GTEST_SKIP() << "runs in the comma locale";
    EXPECT_EQ(AngleFor(L"180,4").value_or(L"<none>"), L"180,4");
    EXPECT_EQ(AngleFor(L"180,5").value_or(L"<none>"), L"-179");
    EXPECT_FALSE(AngleFor(L"359,5").has_value());
}

TEST(HostAngle, DecimalPointRounds) {
    EXPECT_EQ(AngleFor(L"180.5").value_or(L"<none>"), L"-179");
    EXPECT_FALSE(AngleFor(L"359.5").has_value());
}

TEST(HostKeys, AreRenamedAndEverythingElsePassesUnchanged) {
    const PropertyMap host = {{PVW_HOST_KEY_TEXT, L"Secret"},
                              {PVW_HOST_KEY_SIZE, L"24"},
                              {PVW_HOST_KEY_POSITION, PVW_POSITION_TOPLEFT},
                              {PVW_HOST_KEY_REPEAT, PVW_REPEAT_ROWS},
                              {PVW_HOST_KEY_LINESPACE, L"12"},
                              {PVW_HOST_KEY_PATTERNEFFECTS, PVW_PATTERNEFFECTS_BACKGROUNDONLY},
                              {PVW_HOST_KEY_TEXTTYPE, PVW_TEXTTYPE_LOGINNAME},
                              {PVW_KEY_COLOR, PVW_COLOR_CYAN},
                              {L"unknown_key", L"kept"},
                              {L"CC_COPYGUARD_TEXT", L"not a host key"}};
    const PropertyMap expected = {{PVW_KEY_TEXT, L"Secret"},
                                  {PVW_KEY_SIZE, L"24"},
                                  {PVW_KEY_POSITION, PVW_POSITION_TOPLEFT},
                                  {PVW_KEY_REPEAT, PVW_REPEAT_ROWS},
                                  {PVW_KEY_LINESPACE, L"12"},
                                  {PVW_KEY_PATTERNEFFECTS, PVW_PATTERNEFFECTS_BACKGROUNDONLY},
                                  {PVW_KEY_TEXTTYPE, PVW_TEXTTYPE_LOGINNAME},
                                  {PVW_KEY_COLOR, PVW_COLOR_CYAN},
                                  {L"unknown_key", L"kept"},
                                  {L"CC_COPYGUARD_TEXT", L"not a host key"}};
    EXPECT_EQ(TranslateHostProperties(host), expected);
}

// The prefix cc_copyguard_ sorts after angle but before text, so the host's text wins while the
// renderer's angle wins. The order inside the braces plays no part.
TEST(HostKeys, OfTwoEntriesForOneKeyTheFirstInKeyOrderWins) {
    EXPECT_EQ(TranslateHostProperties({{PVW_KEY_TEXT, L"renderer"}, {PVW_HOST_KEY_TEXT, L"host"}}),
              (PropertyMap{{PVW_KEY_TEXT, L"host"}}));
    EXPECT_EQ(TranslateHostProperties({{PVW_KEY_ANGLE, L"10"}, {PVW_HOST_KEY_ANGLE, L"20"}}),
              (PropertyMap{{PVW_KEY_ANGLE, L"10"}}));
    EXPECT_EQ(TranslateHostProperties({{PVW_KEY_ANGLE, L"10"}, {PVW_HOST_KEY_ANGLE, L"400"}}),
              (PropertyMap{{PVW_KEY_ANGLE, L"10"}}));
    EXPECT_TRUE(TranslateHostProperties({}).empty());
}

} // namespace
