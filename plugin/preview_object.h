#pragma once
#include "plugin/settings/preview_image.h"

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
    // A renderer whose last call did not finish may hold anything (a path bracket open, an
    // object selected): the next call starts on a fresh one.
    void RenewAfterUnfinishedCall();
    // Throws when there is no renderer to forward to.
    void RequireRenderer() const;

    boost::shared_ptr<PreviewRenderer> renderer;
    bool callUnfinished = false;
};

} // namespace pvw
