#pragma once
// The numbers that more than one step of the paint uses, each defined here once.
#include <windows.h>

namespace pvw {

// The paper inside the page: densities blend toward it, and the pattern effect's checkerboard
// pairs it with the text colour.
constexpr int kNearWhiteLevel = 250;
constexpr COLORREF kNearWhite = RGB(kNearWhiteLevel, kNearWhiteLevel, kNearWhiteLevel);

} // namespace pvw
