#pragma once
// Owners of the window manager's objects: windows, desktops, a window's device context and
// a paint.
#include "handles/unique_handle.h"

#include <windows.h>

namespace pvw {

using unique_hwnd = unique_handle<null_none_traits<HWND, &DestroyWindow>>;
using unique_hdesk = unique_handle<null_none_traits<HDESK, &CloseDesktop>>;

// A window's device context: its client area, or the whole window with frame and caption.
// A null window is the screen. Released to the window it came from.
class window_dc {
public:
    enum class area { client, whole };
    explicit window_dc(HWND window, area part = area::client) noexcept
        : window_(window), dc_(part == area::whole ? GetWindowDC(window) : GetDC(window)) {}
    ~window_dc() {
        if (dc_ != nullptr)
            ReleaseDC(window_, dc_);
    }
    window_dc(const window_dc&) = delete;
    window_dc& operator=(const window_dc&) = delete;
    HDC get() const noexcept { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// BeginPaint ... EndPaint.
class paint_scope {
public:
    explicit paint_scope(HWND window) noexcept : window_(window) {
        dc_ = BeginPaint(window, &paint_);
    }
    ~paint_scope() { EndPaint(window_, &paint_); }
    paint_scope(const paint_scope&) = delete;
    paint_scope& operator=(const paint_scope&) = delete;
    HDC get() const noexcept { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_ = nullptr;
};

} // namespace pvw
