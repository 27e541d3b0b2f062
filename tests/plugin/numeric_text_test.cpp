/*
 * Checks how text from settings becomes an integer and how an integer becomes text again, under
 * whatever locale the test runs in. ExpectedSeparator supplies the locale's decimal sign, and the
 * tests that depend on it choose their expected values by it.
 */
#include "plugin/settings/numeric_text.h"

#include "support/locale_expectation.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using pvw::FormatInteger;
using pvw::GetDecimalSeparator;
using pvw::ParseScaledNumber;

TEST(DecimalSeparator, IsTheLocalesOwn) {
    EXPECT_EQ(GetDecimalSeparator(), ExpectedSeparator());
}

struct ParseCase {
    const wchar_t* text;
    int expected;
};

TEST(ParseScaledNumber, AnySeparator) {
    // Halves round away from zero: 12.5 gives 13 and -0.5 gives -1. Reading stops at the first
    // character that does not fit, so 45x gives 45. A result outside int gives INT_MIN for either
    // sign: 2147483647.4 still rounds to INT_MAX, 2147483647.5 does not fit.
    const ParseCase cases[] = {
        {L"12.5", 13},
        {L"-12.5", -13},
        {L"3.5", 4},
        {L"-3.5", -4},
        {L"2.4", 2},
        {L"", 0},
        {L"abc", 0},
        {L"45x", 45},
        {L" 7", 7},
        {L"1e2", 100},
        {L"+8", 8},
        {L"0", 0},
        {L"-0", 0},
        {L"99999999999", INT_MIN},
        {L"-99999999999", INT_MIN},
        {L"1e308", INT_MIN},
        {L"-1e308", INT_MIN},
        {L"2147483647", INT_MAX},
        {L"2147483647.4", INT_MAX},
        {L"2147483647.5", INT_MIN},
        {L"-2147483648", INT_MIN},
        {L"-2147483647.5", INT_MIN},
        {L"0.49999", 0},
        {L"-0.5", -1},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(ParseScaledNumber(c.text, 0), c.expected) << c.text;
}

TEST(ParseScaledNumber, NotANumberAndInfinityAreOutOfRange) {
    // Whatever the runtime reads from these texts, the result is defined: 0 when it reads
    // no number, the out-of-range value when it reads NaN or infinity.
    for (const wchar_t* text : {L"nan", L"inf", L"-inf", L"infinity", L"1e999"}) {
        const int value = ParseScaledNumber(text, 0);
        EXPECT_TRUE(value == 0 || value == INT_MIN) << text;
    }
    EXPECT_EQ(ParseScaledNumber(L"1e999", 0), INT_MIN);
}

TEST(ParseScaledNumber, ScalesByPowersOfTen) {
    EXPECT_EQ(ParseScaledNumber(L"12", 2), 1200);
    // Scaled by 100 this is -0.5, which rounds to -1; rounding before scaling would give 0.
    EXPECT_EQ(ParseScaledNumber(L"-0.005", 2), -1);
    EXPECT_EQ(ParseScaledNumber(L"1", 12), INT_MIN);
}

TEST(ParseScaledNumber, HonoursTheLocaleSeparator) {
    if (ExpectedSeparator() == L',') {
        // The point counts as a decimal sign here too: 12.5 gives 13, and 1.234,5 gives 1 rather
        // than 1235.
        const ParseCase cases[] = {{L"12,5", 13}, {L"-12,5", -13}, {L"3,5", 4},  {L"-3,5", -4},
                                   {L"2,4", 2},   {L"1.234,5", 1}, {L"12.5", 13}};
        for (const ParseCase& c : cases)
            EXPECT_EQ(ParseScaledNumber(c.text, 0), c.expected) << c.text;
    } else {
        EXPECT_EQ(ParseScaledNumber(L"3,5", 0), 3); // the comma ends the number
        EXPECT_EQ(ParseScaledNumber(L"3.5", 0), 4);
    }
}

// The value counts units of the last decimal place, so 1234 with 2 decimals is 12.34.
struct FormatCase {
    int value;
    unsigned decimals;
    const wchar_t* point;
    const wchar_t* comma;
};

TEST(FormatInteger, WritesWithTheLocaleSeparator) {
    // Small values are filled up with zeros, as 7 with 3 decimals gives 0.007. INT_MIN is here
    // because its positive counterpart does not fit an int.
    const FormatCase cases[] = {
        {-90, 0, L"-90", L"-90"},
        {270, 0, L"270", L"270"},
        {-179, 0, L"-179", L"-179"},
        {0, 0, L"0", L"0"},
        {1234, 2, L"12.34", L"12,34"},
        {-5, 1, L"-0.5", L"-0,5"},
        {7, 3, L"0.007", L"0,007"},
        {5, 2, L"0.05", L"0,05"},
        {INT_MIN, 0, L"-2147483648", L"-2147483648"},
    };
    const bool comma = ExpectedSeparator() == L',';
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatInteger(c.value, c.decimals), comma ? c.comma : c.point) << c.value;
}

TEST(FormatInteger, AbsurdPlacesStayBounded) {
    // Only asks for some text to come back, not for 100000 places.
    EXPECT_FALSE(FormatInteger(1, 100000).empty());
}

} // namespace
