#pragma once
#include <windows.h>

namespace pvw {

// One outlined, filled rectangle; the context's pen, brush and their colours are as they were.
// Whether the bitmap selected into dc has no colour table, 16 bits a pixel or more: there a
// colour is drawn as the same pixel by every pen, brush and fill. On a bitmap with a colour
// table the system maps a colour by the kind of object that draws it.
bool DrawsColoursDirectly(HDC dc);

void DrawFramedRect(HDC dc, const RECT& rect, COLORREF fill, COLORREF frame, int frameWidth,
                    int frameStyle);

} // namespace pvw
