// The text drawn once, at one of seven places.
#include "glyphs/angles.h"
#include "glyphs/glyph_run.h"
#include "glyphs/visible_glyphs.h"
#include "handles/dc_state_scopes.h"
#include "layout/placement_geometry.h"
#include "plugin/settings/vocabulary.h"
#include "renderer/preview_renderer.h"

namespace pvw {

double PreviewRenderer::DegreesToRadians(int degrees) {
    return RadiansFromDegrees(degrees);
}

POINT PreviewRenderer::GetSinglePosition(const RECT& page, const SIZE&, const std::wstring& text,
                                         int angle) {
    // Measured in the memory DC's font, which must therefore match the one the text is drawn with
    // for the position to fit.
    const SIZE extent = Shaping().Measure(MemoryDc(), text);
    const std::wstring position = GetProperty(vocab::kPosition);
    return SinglePosition(page, extent, position, DegreesToRadians(angle));
}

void PreviewRenderer::DrawSingle(HDC dc, const std::wstring& text, int angle, const RECT& page,
                                 const SIZE& document) {
    const POINT at = GetSinglePosition(page, document, text, angle);
    const GlyphRun run = Shaping().Run(dc, text);
    RECT visible{};
    // When the clip box can't be had, visible means nothing and the whole run is drawn. Otherwise
    // a text for which it is worthwhile is drawn only where its glyphs can show.
    if (GetClipBox(dc, &visible) != ERROR &&
        VisibleGlyphs::Worthwhile(Shaping().Measure(dc, text), visible)) {
        VisibleGlyphs(dc, run).Draw(dc, at.x, at.y, visible);
        return;
    }
    run.Draw(dc, at.x, at.y);
}

BOOL PreviewRenderer::DrawSingleOutlined(HDC dc, const std::wstring& text, int angle,
                                         const RECT& page, const SIZE& document) {
    return StrokeRecordedPath(dc, [&] { DrawSingle(dc, text, angle, page, document); });
}

} // namespace pvw
