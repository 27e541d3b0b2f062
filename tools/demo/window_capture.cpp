/*
 * Copies a window's pixels through its whole-window device context into a DIB canvas of the same
 * size, then hands the canvas to the PNG writer. Each failing stage sets its own reason, so
 * `reason` must not be null here.
 */
#include "window_capture.h"

#include "handles/gdi_handles.h"
#include "handles/window_handles.h"
#include "pvw_host.h"

namespace pvwdemo {

bool SaveWindowPng(HWND window, const std::wstring& path, std::string* reason) {
    RECT frame{};
    if (!GetWindowRect(window, &frame) || frame.right <= frame.left || frame.bottom <= frame.top) {
        *reason = "the window has no size";
        return false;
    }
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    pvwhost::DibCanvas canvas(width, height);
    // The whole-window context has its origin at the frame's corner, so the copy below starts at
    // 0, 0 although the rectangle is in screen coordinates.
    pvw::window_dc source(window, pvw::window_dc::area::whole);
    if (!canvas.ok() || source.get() == nullptr) {
        *reason = "no device context for the picture";
        return false;
    }
    if (!BitBlt(canvas.dc(), 0, 0, width, height, source.get(), 0, 0, SRCCOPY)) {
        *reason = "the window could not be read";
        return false;
    }
    return pvwhost::WritePng(path, canvas, reason);
}

} // namespace pvwdemo
