#pragma once
// The colours of the preview and a few references the picture tests compare with.
#include <windows.h>

constexpr COLORREF kBackground = RGB(254, 254, 254);
constexpr COLORREF kShadow = RGB(127, 127, 127);
constexpr COLORREF kFrame = RGB(1, 1, 1);
constexpr COLORREF kPaper = RGB(250, 250, 250);
