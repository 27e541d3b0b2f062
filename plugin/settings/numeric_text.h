#pragma once
// Numbers in settings travel as text in the user's locale.
#include <string>

namespace pvw {

// The user's decimal separator, asked afresh each call; "." when the locale can't say.
wchar_t GetDecimalSeparator() noexcept;

// The number in text times 10^scale, rounded half away from zero. 0 for text without a
// leading number; -2147483648 for a value outside the 32-bit range (NaN included).
int ParseScaledNumber(const std::wstring& text, unsigned scale) noexcept;

// value / 10^decimals written with exactly `decimals` places after the user's separator.
std::wstring FormatInteger(int value, unsigned decimals) noexcept;

// Defined conversions from double; false (and `out` unchanged) when the truncated value
// would not fit in an int.
bool TryTruncateToInt(double value, int& out) noexcept;

} // namespace pvw
