#include "renderer/framed_rect.h"

#include "handles/gdi_handles.h"

namespace pvw {

bool DrawsColoursDirectly(HDC dc) {
    BITMAP bitmap{};
    const HGDIOBJ selected = GetCurrentObject(dc, OBJ_BITMAP);
    return selected != nullptr && GetObjectW(selected, sizeof bitmap, &bitmap) != 0 &&
           bitmap.bmBitsPixel >= 16;
}

void DrawFramedRect(HDC dc, const RECT& rect, COLORREF fill, COLORREF frame, int frameWidth,
                    int frameStyle) {
    // A one-pixel solid frame is what the context's own pen draws: nothing to make.
    if (frameWidth <= 1 && frameStyle == PS_SOLID && DrawsColoursDirectly(dc)) {
        const select_scope penSelection(dc, GetStockObject(DC_PEN));
        const select_scope brushSelection(dc, GetStockObject(DC_BRUSH));
        if (!penSelection.selected() || !brushSelection.selected())
            return;
        const COLORREF penColour = SetDCPenColor(dc, frame);
        const COLORREF brushColour = SetDCBrushColor(dc, fill);
        Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
        SetDCBrushColor(dc, brushColour);
        SetDCPenColor(dc, penColour);
        return;
    }
    unique_hpen pen(CreatePen(frameStyle, frameWidth, frame));
    unique_hbrush brush(CreateSolidBrush(fill));
    if (!pen || !brush)
        return;
    select_scope penSelection(dc, pen.get());
    select_scope brushSelection(dc, brush.get());
    Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
}

} // namespace pvw
