#pragma once
#include "plugin/preview_image.h"

#include <boost/shared_ptr.hpp>

namespace pvw {

class PreviewRenderer;

// A new renderer that has been initialised, or empty; never throws.
boost::shared_ptr<PreviewRenderer> CreatePreviewRenderer() noexcept;

// The object a host holds: it translates the host's settings and forwards to its renderer.
class PreviewObject final : public PreviewImage {
public:
    PreviewObject() = default;
    ~PreviewObject() override;
    void Paint(HDC target) override;
    void SetProperties(const PropertyMap& settings) override;
    bool Initialize() override;

private:
    boost::shared_ptr<PreviewRenderer> renderer;
};

} // namespace pvw
