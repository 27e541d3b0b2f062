#pragma once
#include <windows.h>

namespace pvw {

// One outlined, filled rectangle with a pen and a brush made for this call.
void DrawFramedRect(HDC dc, const RECT& rect, COLORREF fill, COLORREF frame, int frameWidth,
                    int frameStyle);

} // namespace pvw
