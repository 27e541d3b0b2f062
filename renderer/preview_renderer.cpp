#include "renderer/preview_renderer.h"

#include <utility>

namespace pvw {

// The members release the context, then the bitmap, then the settings.
PreviewRenderer::~PreviewRenderer() = default;

bool PreviewRenderer::Initialize() {
    return true;
}

void PreviewRenderer::SetProperties(const PropertyMap& settings) {
    // A host paints again and again with the settings it gave last: nothing to copy then.
    if (&settings != &settings_ && settings != settings_)
        settings_ = settings;
}

std::wstring PreviewRenderer::GetProperty(const std::wstring& key) {
    const auto found = settings_.find(key);
    return found != settings_.end() ? found->second : std::wstring();
}

void PreviewRenderer::Paint(HDC target) {
    if (target == nullptr)
        return;
    if (!memoryDc_)
        memoryDc_ = compatible_dc(target);

    SIZE size{0, 0};
    GetBitmapSize(target, size);
    // A failed creation keeps the previous bitmap stored and selected; it is drawn again.
    unique_hbitmap fresh(CreateCompatibleBitmap(target, size.cx, size.cy));
    unique_hgdiobj previous;
    if (fresh) {
        bitmap_ = std::move(fresh); // deletes only a bitmap that never got selected
        const HGDIOBJ deselected =
            memoryDc_ ? SelectObject(memoryDc_.get(), bitmap_.get()) : nullptr;
        if (deselected != HGDI_ERROR)
            previous.reset(deselected); // the last paint's bitmap, or the stock one (kept by GDI)
    }

    DrawPreview(memoryDc_.get());
    BitBlt(target, 0, 0, size.cx, size.cy, memoryDc_.get(), 0, 0, SRCCOPY);
}

} // namespace pvw
