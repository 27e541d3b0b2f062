#pragma once
// The owners of every GDI handle the code makes (and of the kernel handles of the tools and
// tests), one template for all kinds, a scope that undoes a selection and a scope guard; each
// releases on every way out, exceptions included. The plug-in, the tools and the tests all
// use these.
#include <windows.h>

#include <utility>

namespace pvw {

// How each kind of handle is given back.
struct delete_gdi_object {
    static void close(HGDIOBJ handle) noexcept { DeleteObject(handle); }
};
struct delete_dc {
    static void close(HDC dc) noexcept { DeleteDC(dc); }
};
struct release_screen_dc {
    static void close(HDC dc) noexcept { ReleaseDC(nullptr, dc); }
};
// CreateFileW fails with INVALID_HANDLE_VALUE, which is then no handle to close either.
struct close_kernel_handle {
    static void close(HANDLE handle) noexcept {
        if (handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
    }
};

// Owns one handle, or none, and closes it when reset or destroyed; it moves, never copies.
template <class Handle, class Closer> class unique_handle {
public:
    unique_handle() = default;
    explicit unique_handle(Handle handle) noexcept : handle_(handle) {}
    ~unique_handle() { reset(); }
    unique_handle(unique_handle&& other) noexcept : handle_(other.release()) {}
    unique_handle& operator=(unique_handle&& other) noexcept {
        reset(other.release());
        return *this;
    }
    unique_handle(const unique_handle&) = delete;
    unique_handle& operator=(const unique_handle&) = delete;

    Handle get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != nullptr; }
    Handle release() noexcept { return std::exchange(handle_, nullptr); }
    void reset(Handle handle = nullptr) noexcept {
        if (handle_ != nullptr)
            Closer::close(handle_);
        handle_ = handle;
    }

private:
    Handle handle_ = nullptr;
};

template <class Handle> using unique_gdi_object = unique_handle<Handle, delete_gdi_object>;
using unique_hfont = unique_gdi_object<HFONT>;
using unique_hrgn = unique_gdi_object<HRGN>;
using unique_hpen = unique_gdi_object<HPEN>;
using unique_hbrush = unique_gdi_object<HBRUSH>;
using unique_hbitmap = unique_gdi_object<HBITMAP>;
using unique_hgdiobj = unique_gdi_object<HGDIOBJ>;
// A device context made by CreateCompatibleDC.
using unique_hdc = unique_handle<HDC, delete_dc>;
// The screen's device context from GetDC(nullptr).
using unique_screen_dc = unique_handle<HDC, release_screen_dc>;
// A file, process or thread.
using unique_kernel_handle = unique_handle<HANDLE, close_kernel_handle>;

inline unique_hdc compatible_dc(HDC like) noexcept {
    return unique_hdc(CreateCompatibleDC(like));
}
inline unique_screen_dc screen_dc() noexcept {
    return unique_screen_dc(GetDC(nullptr));
}

// Selects an object and puts the previous one back when the scope ends. A scope made empty
// selects later, for an owner whose object is made in its constructor's body.
class select_scope {
public:
    select_scope() = default;
    select_scope(HDC dc, HGDIOBJ object) noexcept { select(dc, object); }
    ~select_scope() { restore(); }
    select_scope(const select_scope&) = delete;
    select_scope& operator=(const select_scope&) = delete;
    void select(HDC dc, HGDIOBJ object) noexcept {
        restore();
        dc_ = dc;
        previous_ = SelectObject(dc, object);
    }
    bool selected() const noexcept { return previous_ != nullptr && previous_ != HGDI_ERROR; }

private:
    void restore() noexcept {
        if (selected())
            SelectObject(dc_, previous_);
        previous_ = nullptr;
    }

    HDC dc_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

// Runs a function when the scope ends, unless dismissed.
template <class Function> class scope_exit {
public:
    explicit scope_exit(Function function) noexcept : function_(std::move(function)) {}
    ~scope_exit() {
        if (armed_)
            function_();
    }
    scope_exit(const scope_exit&) = delete;
    scope_exit& operator=(const scope_exit&) = delete;
    void dismiss() noexcept { armed_ = false; }

private:
    Function function_;
    bool armed_ = true;
};

} // namespace pvw
