#pragma once
// One owner per kind of GDI resource, and scopes that undo a selection; each releases on
// every way out, exceptions included.
#include <windows.h>

#include <utility>

namespace pvw {

template <class Handle> class unique_gdi_object {
public:
    unique_gdi_object() = default;
    explicit unique_gdi_object(Handle handle) noexcept : handle_(handle) {}
    ~unique_gdi_object() { reset(); }
    unique_gdi_object(unique_gdi_object&& other) noexcept : handle_(other.release()) {}
    unique_gdi_object& operator=(unique_gdi_object&& other) noexcept {
        reset(other.release());
        return *this;
    }
    unique_gdi_object(const unique_gdi_object&) = delete;
    unique_gdi_object& operator=(const unique_gdi_object&) = delete;

    Handle get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != nullptr; }
    Handle release() noexcept { return std::exchange(handle_, nullptr); }
    void reset(Handle handle = nullptr) noexcept {
        if (handle_ != nullptr)
            DeleteObject(handle_);
        handle_ = handle;
    }

private:
    Handle handle_ = nullptr;
};

using unique_hfont = unique_gdi_object<HFONT>;
using unique_hrgn = unique_gdi_object<HRGN>;
using unique_hpen = unique_gdi_object<HPEN>;
using unique_hbrush = unique_gdi_object<HBRUSH>;
using unique_hbitmap = unique_gdi_object<HBITMAP>;
using unique_hgdiobj = unique_gdi_object<HGDIOBJ>;

// A device context made by CreateCompatibleDC.
class unique_hdc {
public:
    explicit unique_hdc(HDC dc) noexcept : dc_(dc) {}
    ~unique_hdc() {
        if (dc_ != nullptr)
            DeleteDC(dc_);
    }
    unique_hdc(const unique_hdc&) = delete;
    unique_hdc& operator=(const unique_hdc&) = delete;
    HDC get() const noexcept { return dc_; }
    explicit operator bool() const noexcept { return dc_ != nullptr; }

private:
    HDC dc_;
};

// The screen's device context from GetDC(nullptr).
class unique_screen_dc {
public:
    unique_screen_dc() noexcept : dc_(GetDC(nullptr)) {}
    ~unique_screen_dc() {
        if (dc_ != nullptr)
            ReleaseDC(nullptr, dc_);
    }
    unique_screen_dc(const unique_screen_dc&) = delete;
    unique_screen_dc& operator=(const unique_screen_dc&) = delete;
    HDC get() const noexcept { return dc_; }

private:
    HDC dc_;
};

// Selects an object and puts the previous one back when the scope ends.
class select_scope {
public:
    select_scope(HDC dc, HGDIOBJ object) noexcept : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~select_scope() {
        if (previous_ != nullptr && previous_ != HGDI_ERROR)
            SelectObject(dc_, previous_);
    }
    select_scope(const select_scope&) = delete;
    select_scope& operator=(const select_scope&) = delete;
    bool selected() const noexcept { return previous_ != nullptr && previous_ != HGDI_ERROR; }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// Clips to a region and removes clipping altogether when the scope ends.
class clip_scope {
public:
    explicit clip_scope(HDC dc) noexcept : dc_(dc) {}
    ~clip_scope() {
        if (active_)
            SelectClipRgn(dc_, nullptr);
    }
    clip_scope(const clip_scope&) = delete;
    clip_scope& operator=(const clip_scope&) = delete;
    void clip_to(HRGN region) noexcept {
        SelectClipRgn(dc_, region);
        active_ = true;
    }
    // Clipping set on the context by other means, to be removed as well.
    void keep() noexcept { active_ = true; }

private:
    HDC dc_;
    bool active_ = false;
};

} // namespace pvw
