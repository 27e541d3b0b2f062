/*
 * Draws one rectangle, or nothing when its pen or brush can't be created.
 */
#include "renderer/framed_rect.h"

#include "handles/gdi_handles.h"

namespace pvw {

void DrawFramedRect(HDC dc, const RECT& rect, COLORREF fill, COLORREF frame, int frameWidth,
                    int frameStyle) {
    unique_hpen pen(CreatePen(frameStyle, frameWidth, frame));
    unique_hbrush brush(CreateSolidBrush(fill));
    if (!pen || !brush)
        return;
    // Destroyed before the pen and brush, so neither is deleted while still selected.
    select_scope penSelection(dc, pen.get());
    select_scope brushSelection(dc, brush.get());
    Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
}

} // namespace pvw
