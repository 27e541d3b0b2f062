#include "renderer/framed_rect.h"

#include "handles/gdi_handles.h"

namespace pvw {

void DrawFramedRect(HDC dc, const RECT& rect, COLORREF fill, COLORREF frame, int frameWidth,
                    int frameStyle) {
    unique_hpen pen(CreatePen(frameStyle, frameWidth, frame));
    unique_hbrush brush(CreateSolidBrush(fill));
    if (!pen || !brush)
        return;
    // Drawn with the DC's own pen or brush, the rectangle would have another colour.
    const select_scope penSelection(dc, pen.get());
    const select_scope brushSelection(dc, brush.get());
    if (penSelection.selected() && brushSelection.selected())
        Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
}

} // namespace pvw
