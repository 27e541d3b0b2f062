/*
 * Converts between settings text and integers scaled by a power of ten, both ways through a
 * double. Parsing swaps the user's decimal separator for a point before reading, and formatting
 * swaps it back after printing. Failures end in a fallback value, not an exception.
 */
#include "plugin/settings/numeric_text.h"

#include <windows.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace pvw {

wchar_t GetDecimalSeparator() noexcept {
    wchar_t separator = L'.';
    try {
        const LCID locale = GetUserDefaultLCID();
        // This first call only asks for the length, terminator included.
        const int length = GetLocaleInfoW(locale, LOCALE_SDECIMAL, nullptr, 0);
        if (length <= 0)
            return separator;
        std::vector<wchar_t> buffer(static_cast<std::size_t>(length), L'\0');
        if (GetLocaleInfoW(locale, LOCALE_SDECIMAL, buffer.data(), length) != 0)
            separator = buffer[0];
    } catch (...) {
    }
    return separator;
}

bool TryTruncateToInt(double value, int& out) noexcept {
    // Written so that NaN fails both comparisons.
    if (!(value > static_cast<double>(INT_MIN) - 1.0 && value < static_cast<double>(INT_MAX) + 1.0))
        return false;
    out = static_cast<int>(value);
    return true;
}

int ParseScaledNumber(const std::wstring& text, unsigned scale) noexcept {
    try {
        std::wstring copy = text;
        const std::size_t at = copy.find(GetDecimalSeparator());
        if (at != std::wstring::npos)
            copy[at] = L'.';
        double value = _wtof(copy.c_str());
        for (unsigned i = 0; i < scale; ++i)
            value *= 10.0;
        // The later cast truncates, so half is added away from zero first: 2.5 becomes 3, -2.5
        // becomes -3.
        value += value > 0 ? 0.5 : -0.5;
        // Stays INT_MIN when the conversion refuses the value.
        int result = INT_MIN;
        TryTruncateToInt(value, result);
        return result;
    } catch (...) {
        return 0;
    }
}

std::wstring FormatInteger(int value, unsigned decimals) noexcept {
    std::wstring text;
    try {
        char digits[400];
        if (decimals == 0) {
            std::snprintf(digits, sizeof digits, "%d", value);
        } else {
            // For example, 125 with 2 decimals becomes 1.25, printed as "1,25" where the separator
            // is a comma.
            double quotient = value;
            for (unsigned i = 0; i < decimals; ++i)
                quotient /= 10.0;
            // More places than a double can show are printed as zeros.
            const int places = decimals > 340 ? 340 : static_cast<int>(decimals);
            std::snprintf(digits, sizeof digits, "%.*f", places, quotient);
        }
        text.assign(digits, digits + std::char_traits<char>::length(digits));
        const std::size_t point = text.find(L'.');
        if (point != std::wstring::npos)
            text.replace(point, 1, std::wstring(1, GetDecimalSeparator()));
    } catch (...) {
    }
    return text;
}

} // namespace pvw
