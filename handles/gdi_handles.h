#pragma once
// Owners of the GDI objects and device contexts the code makes, and the scope that undoes a
// selection.
#include "handles/unique_handle.h"

#include <windows.h>

namespace pvw {

namespace handle_traits {
inline void ReleaseScreenDc(HDC dc) noexcept {
    ReleaseDC(nullptr, dc);
}
} // namespace handle_traits

template <class Object>
using unique_gdi_object = unique_handle<null_none_traits<Object, &DeleteObject>>;
using unique_hfont = unique_gdi_object<HFONT>;
using unique_hrgn = unique_gdi_object<HRGN>;
using unique_hpen = unique_gdi_object<HPEN>;
using unique_hbrush = unique_gdi_object<HBRUSH>;
using unique_hbitmap = unique_gdi_object<HBITMAP>;
using unique_hgdiobj = unique_gdi_object<HGDIOBJ>;
// A device context made by CreateCompatibleDC.
using unique_hdc = unique_handle<null_none_traits<HDC, &DeleteDC>>;
// The screen's device context from GetDC(nullptr).
using unique_screen_dc = unique_handle<null_none_traits<HDC, &handle_traits::ReleaseScreenDc>>;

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

} // namespace pvw
