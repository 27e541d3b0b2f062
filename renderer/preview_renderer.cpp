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
    bool selected = false;
    if (fresh) {
        bitmap_ = std::move(fresh); // deletes only a bitmap that never got selected
        const HGDIOBJ deselected =
            memoryDc_ ? SelectObject(memoryDc_.get(), bitmap_.get()) : nullptr;
        if (deselected != HGDI_ERROR)
            previous.reset(deselected); // the last paint's bitmap, or the stock one (kept by GDI)
        selected = deselected != nullptr && deselected != HGDI_ERROR;
    }
    // Only a kept bitmap of the target's size gives its picture: one of another size (the
    // last paint's, or the DC's stock one) would reach the target as a wrong one, which then
    // keeps its pixels.
    if (!selected) {
        SIZE kept{0, 0};
        GetBitmapSize(memoryDc_.get(), kept);
        if (!memoryDc_ || kept.cx != size.cx || kept.cy != size.cy)
            return;
    }

    DrawPreview(memoryDc_.get());
    BitBlt(target, 0, 0, size.cx, size.cy, memoryDc_.get(), 0, 0, SRCCOPY);
}

} // namespace pvw
