#include "plugin/property_adapter.h"

#include "support/locale_expectation.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using pvw::PropertyMap;
using pvw::TranslateHostProperties;

std::optional<std::wstring> AngleFor(const std::wstring& hostAngle) {
    const PropertyMap out = TranslateHostProperties({{L"cc_copyguard_angle", hostAngle}});
    const auto found = out.find(L"angle");
    if (found == out.end())
        return std::nullopt;
    return found->second;
}

struct AngleCase {
    const wchar_t* host;
    const wchar_t* renderer; // null: no "angle" at all
};

TEST(HostAngle, AnySeparator) {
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
    const PropertyMap host = {{L"cc_copyguard_text", L"Secret"},
                              {L"cc_copyguard_size", L"24"},
                              {L"cc_copyguard_position", L"topleft"},
                              {L"cc_copyguard_repeat", L"repeat"},
                              {L"cc_copyguard_linespace", L"12"},
                              {L"cc_copyguard_patterneffects", L"backgroundonly"},
                              {L"cc_copyguard_texttype", L"loginname"},
                              {L"color", L"cyan"},
                              {L"unknown_key", L"kept"},
                              {L"CC_COPYGUARD_TEXT", L"not a host key"}};
    const PropertyMap expected = {
        {L"text", L"Secret"},        {L"size", L"24"},
        {L"position", L"topleft"},   {L"repeat", L"repeat"},
        {L"linespace", L"12"},       {L"patterneffects", L"backgroundonly"},
        {L"texttype", L"loginname"}, {L"color", L"cyan"},
        {L"unknown_key", L"kept"},   {L"CC_COPYGUARD_TEXT", L"not a host key"}};
    EXPECT_EQ(TranslateHostProperties(host), expected);
}

TEST(HostKeys, OfTwoEntriesForOneKeyTheFirstInKeyOrderWins) {
    EXPECT_EQ(TranslateHostProperties({{L"text", L"renderer"}, {L"cc_copyguard_text", L"host"}}),
              (PropertyMap{{L"text", L"host"}}));
    EXPECT_EQ(TranslateHostProperties({{L"angle", L"10"}, {L"cc_copyguard_angle", L"20"}}),
              (PropertyMap{{L"angle", L"10"}}));
    EXPECT_EQ(TranslateHostProperties({{L"angle", L"10"}, {L"cc_copyguard_angle", L"400"}}),
              (PropertyMap{{L"angle", L"10"}}));
    EXPECT_TRUE(TranslateHostProperties({}).empty());
}

} // namespace
