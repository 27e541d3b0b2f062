// Numbers as the user types them, in the user's locale.
#include "number_text.h"

#include "support/locale_expectation.h"

#include <gtest/gtest.h>

namespace {

using pvwdemo::AcceptsNumberChar;
using pvwdemo::WrapAngleText;

// Run once in a point locale and once in a comma locale.
TEST(DecimalSeparator, IsTheUsersOwn) {
    EXPECT_EQ(pvwdemo::UserDecimalSeparator(), ExpectedSeparator());
}

TEST(DecimalSeparator, NumberFieldsTakeTheUsersSeparatorAndNoOther) {
    const wchar_t separator = pvwdemo::UserDecimalSeparator();
    const wchar_t other = separator == L',' ? L'.' : L',';
    EXPECT_TRUE(AcceptsNumberChar(separator, separator));
    EXPECT_FALSE(AcceptsNumberChar(other, separator));
}

TEST(NumberChars, DigitsAndEditingKeysOnly) {
    struct Case {
        wchar_t typed;
        bool taken;
    };
    const Case cases[] = {
        {L'0', true},  {L'9', true},
        {L'\b', true}, {0x16 /* Ctrl+V */, true},
        {L'a', false}, {L'-', false},
        {L' ', false}, {L'+', false},
        {L'e', false}, {0xFF10 /* fullwidth 0 */, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AcceptsNumberChar(c.typed, L','), c.taken) << static_cast<int>(c.typed);
}

TEST(AngleText, WholeNumbersWrapIntoZeroTo359OthersPassAsTyped) {
    struct Case {
        const wchar_t* typed;
        const wchar_t* kept;
    };
    const Case cases[] = {
        {L"0", L"0"},
        {L"45", L"45"},
        {L"359", L"359"},
        {L"045", L"045"}, // inside the range: the text is not rewritten
        {L"360", L"0"},
        {L"400", L"40"},
        {L"720", L"0"},
        {L"-90", L"270"},
        {L"-360", L"0"},
        {L"-0", L"0"},
        {L"99999999999999999999", L"279"}, // no overflow: 10^20 - 1 mod 360
        {L"180,5", L"180,5"},
        {L"12.5", L"12.5"},
        {L"", L""},
        {L"-", L"-"},
        {L"abc", L"abc"},
        {L"4 5", L"4 5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapAngleText(c.typed), c.kept) << c.typed;
}

} // namespace
