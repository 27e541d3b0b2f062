/*
 * Supports the number fields: reads the locale's separator, filters single typed characters and
 * folds whole-number angles into one turn.
 */
#include "number_text.h"

#include <windows.h>

namespace pvwdemo {

wchar_t UserDecimalSeparator() {
    wchar_t separator[4] = {};
    // The returned length counts the terminating null, so less than 2 means failure or an empty
    // separator.
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, 4) < 2)
        return L'.';
    return separator[0];
}

bool AcceptsNumberChar(wchar_t typed, wchar_t separator) {
    return (typed >= L'0' && typed <= L'9') || typed == separator || typed < L' ';
}

std::wstring WrapAngleText(const std::wstring& text) {
    const bool negative = !text.empty() && text[0] == L'-';
    const std::size_t first = negative ? 1 : 0;
    if (text.size() == first)
        return text;
    int remainder = 0; // digit by digit, so that no length of text can overflow
    bool large = false;
    for (std::size_t i = first; i < text.size(); ++i) {
        if (text[i] < L'0' || text[i] > L'9')
            return text;
        const int whole = remainder * 10 + (text[i] - L'0');
        // Stays set once reached: "725" runs through 7, 72 and 725, leaving 5.
        large = large || whole >= 360;
        remainder = whole % 360;
    }
    if (!negative && !large)
        return text;
    // "-90" gives 360 - 90 = 270; the outer modulo makes "-360" 0 instead of 360.
    return std::to_wstring(negative ? (360 - remainder) % 360 : remainder);
}

} // namespace pvwdemo
