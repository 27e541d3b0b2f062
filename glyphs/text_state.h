#pragma once
// The state of a context that decides what drawing text does to its pixels.
#include <windows.h>

namespace pvw {

// Transparent text in device units with no world transform, onto pixels rather than into
// an open path bracket (whoever opened it).
bool PlainTextState(HDC dc);

// The text state that decides what a copy does to the pixels, from one context to another.
void CopyTextState(HDC from, HDC to);

} // namespace pvw
