#include "renderer/preview_renderer.h"

#include "renderer/gdi_objects.h"

namespace pvw {

PreviewRenderer::~PreviewRenderer() {
    // Deleting the context first releases the selection, so the bitmap can go after it.
    if (memoryDc_ != nullptr)
        DeleteDC(memoryDc_);
    if (bitmap_ != nullptr)
        DeleteObject(bitmap_);
}

bool PreviewRenderer::Initialize() {
    return true;
}

void PreviewRenderer::SetProperties(const PropertyMap& settings) {
    if (&settings != &settings_)
        settings_ = settings;
}

std::wstring PreviewRenderer::GetProperty(const std::wstring& key) {
    const auto found = settings_.find(key);
    return found != settings_.end() ? found->second : std::wstring();
}

void PreviewRenderer::Paint(HDC target) {
    if (target == nullptr)
        return;
    if (memoryDc_ == nullptr)
        memoryDc_ = CreateCompatibleDC(target);

    SIZE size{0, 0};
    GetBitmapSize(target, size);
    // A failed creation keeps the previous bitmap stored and selected; it is drawn again.
    const HBITMAP fresh = CreateCompatibleBitmap(target, size.cx, size.cy);
    unique_hgdiobj previous;
    if (fresh != nullptr) {
        if (bitmap_ != nullptr)
            DeleteObject(bitmap_); // only succeeds for a bitmap that never got selected
        bitmap_ = fresh;
        const HGDIOBJ deselected = memoryDc_ != nullptr ? SelectObject(memoryDc_, fresh) : nullptr;
        if (deselected != HGDI_ERROR)
            previous.reset(deselected); // the last paint's bitmap, or the stock one (kept by GDI)
    }

    DrawPreview(memoryDc_);
    BitBlt(target, 0, 0, size.cx, size.cy, memoryDc_, 0, 0, SRCCOPY);
}

} // namespace pvw
