/*
 * Keeps a dialog's controls in place while its window is resized. Capture records the client size
 * and each child's rectangle and anchor; Apply then moves the children by the difference between
 * the present and the recorded size. Capture has to run first, at the size the template gave.
 */
#include "dialog_layout.h"

namespace pvwdemo {

// Following shifts both edges, growing moves only the far one: with dx = 20, a control from 10 to
// 60 ends at 30 to 80 or at 10 to 80.
RECT AnchoredRect(const RECT& initial, unsigned anchor, int dx, int dy) {
    RECT moved = initial;
    if ((anchor & kFollowRight) != 0)
        OffsetRect(&moved, dx, 0);
    if ((anchor & kFollowBottom) != 0)
        OffsetRect(&moved, 0, dy);
    if ((anchor & kGrowWidth) != 0)
        moved.right += dx;
    if ((anchor & kGrowHeight) != 0)
        moved.bottom += dy;
    return moved;
}

void AnchorLayout::Capture(HWND dialog, AnchorOf anchorOf) {
    RECT client{}, window{};
    GetClientRect(dialog, &client);
    GetWindowRect(dialog, &window);
    client_ = {client.right, client.bottom};
    minimum_ = {window.right - window.left, window.bottom - window.top};
    controls_.clear();
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        RECT rect{};
        GetWindowRect(child, &rect);
        // Converts both corners from screen to client coordinates, which the positioning calls
        // expect.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        controls_.push_back({child, rect, anchorOf(GetDlgCtrlID(child))});
    }
    captured_ = true;
}

void AnchorLayout::Apply(HWND dialog) const {
    if (!captured_)
        return;
    RECT client{};
    GetClientRect(dialog, &client);
    // Measured from the captured size, not the previous one, so repeated resizing adds up no
    // error.
    const int dx = client.right - client_.cx;
    const int dy = client.bottom - client_.cy;
    HDWP batch = BeginDeferWindowPos(static_cast<int>(controls_.size()));
    for (const Placed& placed : controls_) {
        const RECT rect = AnchoredRect(placed.initial, placed.anchor, dx, dy);
        // Lists keep the drop-down height they were given; only growing controls change size.
        const UINT keepSize = (placed.anchor & (kGrowWidth | kGrowHeight)) == 0 ? SWP_NOSIZE : 0;
        const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | keepSize;
        const int width = rect.right - rect.left, height = rect.bottom - rect.top;
        if (batch != nullptr)
            batch = DeferWindowPos(batch, placed.control, nullptr, rect.left, rect.top, width,
                                   height, flags);
        else
            SetWindowPos(placed.control, nullptr, rect.left, rect.top, width, height, flags);
    }
    if (batch != nullptr)
        EndDeferWindowPos(batch);
    InvalidateRect(dialog, nullptr, TRUE);
}

} // namespace pvwdemo
