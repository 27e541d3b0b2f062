/*
 * Implements the preview window class and the source it draws from. Each paint makes a bitmap as
 * large as the client area, has the PreviewSource kept in the window's extra bytes call the
 * plug-in on it, and copies the result to the window. Without a source or a successful plug-in
 * paint, a notice is drawn instead. SetSettings only swaps the property list, so the caller has to
 * invalidate the control to show the change.
 */
#include "preview_control.h"

#include "handles/gdi_handles.h"
#include "handles/window_handles.h"
#include "resource.h"

namespace pvwdemo {

// The new list is complete before it replaces the old one, so an exception while adding leaves the
// previous settings in place.
void PreviewSource::SetSettings(const HostSettings& settings) {
    auto list = std::make_unique<pvwhost::PropertyList>();
    for (const auto& [key, value] : settings)
        list->Add(key, value);
    list_ = std::move(list);
}

bool PreviewSource::Paint(HDC memoryDc) {
    // Only a return of exactly 1 counts as painted.
    painted_ =
        library_.ok() && object_ && library_.paint(object_.get(), list_->head(), memoryDc) == 1;
    return painted_;
}

namespace {

PreviewSource* SourceOf(HWND control) {
    return reinterpret_cast<PreviewSource*>(GetWindowLongPtrW(control, 0));
}

void DrawNotice(HWND control, HDC dc, RECT area) {
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
    // This window class does not store a font, so the notice borrows the parent dialog's.
    const auto font = reinterpret_cast<HFONT>(SendMessageW(GetParent(control), WM_GETFONT, 0, 0));
    const pvw::select_scope withFont(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawTextW(dc, L"No preview: pvw.dll is missing or painted nothing.", -1, &area,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

void PaintPreview(HWND control) {
    pvw::paint_scope window(control);
    RECT client{};
    GetClientRect(control, &client);
    if (window.get() == nullptr || client.right <= 0 || client.bottom <= 0)
        return;
    // The host's side of the contract: a memory DC with a bitmap of the preview's size.
    const pvw::unique_hdc memory = pvw::compatible_dc(window.get());
    const pvw::unique_hbitmap bitmap(
        CreateCompatibleBitmap(window.get(), client.right, client.bottom));
    // With no off-screen surface, the notice goes straight to the window.
    if (!memory || !bitmap) {
        DrawNotice(control, window.get(), client);
        return;
    }
    const pvw::select_scope selected(memory.get(), bitmap.get());
    PreviewSource* source = SourceOf(control);
    // DrawNotice fills the whole area first, which covers anything a failed paint left in the
    // bitmap.
    if (source == nullptr || !source->Paint(memory.get()))
        DrawNotice(control, memory.get(), client);
    BitBlt(window.get(), 0, 0, client.right, client.bottom, memory.get(), 0, 0, SRCCOPY);
}

LRESULT CALLBACK PreviewProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        PaintPreview(control);
        return 0;
    case WM_ERASEBKGND:
        return 1; // the paint covers every pixel
    case WM_SIZE:
        InvalidateRect(control, nullptr, FALSE);
        return 0;
    default:
        return DefWindowProcW(control, message, wParam, lParam);
    }
}

} // namespace

bool RegisterPreviewClass(HINSTANCE instance) {
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.style = CS_HREDRAW | CS_VREDRAW;
    type.lpfnWndProc = &PreviewProc;
    // Room for the one pointer at offset 0. Windows zeroes these bytes, so SourceOf gives null
    // until a source is attached.
    type.cbWndExtra = sizeof(PreviewSource*);
    type.hInstance = instance;
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    type.lpszClassName = PVW_PREVIEW_CLASS;
    return RegisterClassExW(&type) != 0;
}

// The source must outlive the control or be replaced with null first, since later paints follow
// the stored pointer.
void AttachPreviewSource(HWND control, PreviewSource* source) {
    SetWindowLongPtrW(control, 0, reinterpret_cast<LONG_PTR>(source));
    InvalidateRect(control, nullptr, FALSE);
}

} // namespace pvwdemo
