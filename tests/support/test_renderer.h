#pragma once
// A renderer whose off-screen context a test can reach, painted into a host-like canvas.
#include "renderer/preview_renderer.h"

#include "pvw_host.h"

class TestRenderer : public pvw::PreviewRenderer {
public:
    using PreviewRenderer::MemoryDc;

    // One paint into a small canvas, so that the memory DC exists.
    void PaintOnce(int width = 64, int height = 48) {
        pvwhost::DibCanvas canvas(width, height);
        Paint(canvas.dc());
    }
};
