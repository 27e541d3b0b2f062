#pragma once
// A renderer whose off-screen context a test can reach, painted into a host-like canvas.
#include "renderer/preview_renderer.h"

#include "pvw_host.h"

#include <cstdint>
#include <vector>

class TestRenderer : public pvw::PreviewRenderer {
public:
    using PreviewRenderer::MemoryDc;

    // One paint into a small canvas, so that the memory DC exists.
    void PaintOnce(int width = 64, int height = 48) {
        pvwhost::DibCanvas canvas(width, height);
        Paint(canvas.dc());
    }
};

// The pixels one paint with these settings leaves on a fresh canvas.
inline std::vector<std::uint32_t> Painted(pvw::PreviewRenderer& renderer,
                                          const pvw::PropertyMap& settings, int width = 210,
                                          int height = 300) {
    renderer.SetProperties(settings);
    pvwhost::DibCanvas canvas(width, height);
    renderer.Paint(canvas.dc());
    return canvas.Snapshot();
}
