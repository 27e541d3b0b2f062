#pragma once
// Numbers as the user types them: digits and the user's own decimal separator.
#include <string>

namespace pvwdemo {

// The decimal separator of the user's locale (LOCALE_SDECIMAL), '.' if it cannot be read.
wchar_t UserDecimalSeparator();

// Whether a number field takes the typed character: digits, the separator, and the control
// characters that editing and the clipboard keys send.
bool AcceptsNumberChar(wchar_t typed, wchar_t separator);

// A whole number outside 0 to 359 turned into the same direction inside it ("360" is "0",
// "-90" is "270"). Any other text, decimals included, is returned as it is.
std::wstring WrapAngleText(const std::wstring& text);

} // namespace pvwdemo
