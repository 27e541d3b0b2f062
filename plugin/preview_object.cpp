#include "plugin/preview_object.h"

#include "plugin/property_adapter.h"
#include "renderer/preview_renderer.h"

#include <stdexcept>

namespace pvw {

boost::shared_ptr<PreviewRenderer> CreatePreviewRenderer() noexcept {
    boost::shared_ptr<PreviewRenderer> result;
    try {
        // shared_ptr's constructor deletes the renderer itself when its count can't be made.
        boost::shared_ptr<PreviewRenderer> made(new PreviewRenderer());
        result = made;
        result->Initialize();
    } catch (...) {
    }
    return result;
}

PreviewObject::~PreviewObject() = default;

void PreviewObject::RequireRenderer() const {
    // Only an object that was never initialised, or whose initialisation failed, has none;
    // the export then gives its failure result.
    if (!renderer)
        throw std::logic_error("the preview object has no renderer");
}

void PreviewObject::RenewAfterUnfinishedCall() {
    if (!callUnfinished)
        return;
    boost::shared_ptr<PreviewRenderer> fresh = CreatePreviewRenderer();
    if (fresh)
        renderer = fresh;
    callUnfinished = false;
}

void PreviewObject::Paint(HDC target) {
    if (target == nullptr)
        return;
    RequireRenderer();
    callUnfinished = true;
    renderer->Paint(target);
    callUnfinished = false;
}

void PreviewObject::SetProperties(const PropertyMap& settings) {
    RenewAfterUnfinishedCall();
    RequireRenderer();
    callUnfinished = true;
    renderer->SetProperties(TranslateHostProperties(settings));
    callUnfinished = false;
}

bool PreviewObject::Initialize() {
    renderer = CreatePreviewRenderer();
    return static_cast<bool>(renderer);
}

} // namespace pvw
