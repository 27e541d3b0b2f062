// The text tiled over the page in rows at its angle.
#include "glyphs/angles.h"
#include "glyphs/copy_lattice.h"
#include "glyphs/glyph_run.h"
#include "glyphs/stamped_copies.h"
#include "glyphs/visible_glyphs.h"
#include "handles/dc_state_scopes.h"
#include "layout/placement_geometry.h"
#include "plugin/settings/numeric_text.h"
#include "plugin/settings/vocabulary.h"
#include "renderer/preview_renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace pvw {

POINT PreviewRenderer::GetRepeatOrigin(const RECT& page, const SIZE&, const std::wstring& text,
                                       int angle) {
    const SIZE extent = Shaping().Measure(MemoryDc(), text);
    return RepeatOrigin(page, extent, angle, DegreesToRadians(angle));
}

namespace {

// The "linespace" setting in preview pixels of the context.
std::optional<int> GapIn(HDC dc, const std::wstring& lineSpace, const RECT& page,
                         const SIZE& document) {
    return RepeatGap(ParseScaledNumber(lineSpace, 0), GetDeviceCaps(dc, LOGPIXELSY), page,
                     document);
}

} // namespace

POINT PreviewRenderer::GetRepeatAdvance(const RECT& page, const SIZE& document,
                                        const std::wstring& text, int angle) {
    const SIZE extent = Shaping().Measure(MemoryDc(), text);
    const auto gap = GapIn(MemoryDc(), GetProperty(vocab::kLineSpace), page, document);
    return gap ? RepeatAdvance(extent, *gap, angle, DegreesToRadians(angle)) : POINT{0, 0};
}

POINT PreviewRenderer::GetRepeatLineFeed(const RECT& page, const SIZE& document,
                                         const std::wstring& text, int angle) {
    const SIZE extent = Shaping().Measure(MemoryDc(), text);
    const auto gap = GapIn(MemoryDc(), GetProperty(vocab::kLineSpace), page, document);
    return gap ? RepeatLineFeed(extent, *gap, angle, DegreesToRadians(angle)) : POINT{0, 0};
}

void PreviewRenderer::DrawRepeat(HDC dc, const std::wstring& text, int angle, const RECT& page,
                                 const SIZE& document) {
    const POINT origin = GetRepeatOrigin(page, document, text, angle);
    const POINT advance = GetRepeatAdvance(page, document, text, angle);
    const POINT lineFeed = GetRepeatLineFeed(page, document, text, angle);
    const SIZE extent = Shaping().Measure(MemoryDc(), text);
    POINT start = origin;
    if (!LiftRepeatStart(start, page.top, extent.cx, lineFeed.y))
        return;
    DrawRepeatRow(dc, text, extent, page, document, start, lineFeed, advance);
}

void PreviewRenderer::DrawRepeatRow(HDC dc, const std::wstring& text, const SIZE& extent,
                                    const RECT& page, const SIZE&, const POINT& start,
                                    const POINT& lineFeed, const POINT& advance) {
    if (lineFeed.y <= 0 || advance.x <= 0)
        return;
    // Every copy is the same text in the same font: one shaping serves them all.
    const GlyphRun run = Shaping().Run(dc, text);
    if (run.count() == 0)
        return;

    LatticeWalk walk{page, static_cast<int>(extent.cx), start, lineFeed, advance};
    // Copies whose ink can't reach the visible part of the context change no pixel.
    RECT visible{};
    const int clipKind = GetClipBox(dc, &visible);
    if (clipKind == NULLREGION)
        return;
    const bool clipKnown = clipKind != ERROR;
    if (!clipKnown)
        visible = page;
    walk.clip = &visible;
    // A text longer than the page shows a part of each copy; only that part is drawn.
    std::optional<VisibleGlyphs> glyphs;
    if (clipKnown && VisibleGlyphs::Worthwhile(extent, visible))
        glyphs.emplace(dc, run);
    const bool partial = glyphs && glyphs->partial();
    LOGFONTW font{};
    const HGDIOBJ selected = GetCurrentObject(dc, OBJ_FONT);
    const bool knownFont = selected != nullptr && GetObjectW(selected, sizeof font, &font) != 0;
    TurnedFrame frame;
    if (knownFont) {
        const double escapement = font.lfEscapement / 10.0;
        CellOverhang overhang = Shaping()
                                    .InkOverhang(dc, text, run, extent)
                                    .value_or(UniformOverhang(CellMargin(extent)));
        // The pens the system draws by may run past the measured extent.
        if (partial) {
            overhang.before = std::max(overhang.before, -glyphs->inkStart());
            overhang.after = std::max(overhang.after, glyphs->inkEnd() - extent.cx);
        }
        walk.reach = TurnedCell(extent, escapement, overhang);
        const double theta = RadiansFromDegrees(escapement);
        frame = TurnedFrame{std::cos(theta), std::sin(theta), double(extent.cx), double(extent.cy),
                            overhang};
        walk.frame = &frame;
    } else {
        // Direction unknown: whatever a turn of the cell can cover.
        const long long radius = static_cast<long long>(
            std::ceil(std::hypot(double(extent.cx), double(extent.cy)) * 3.0) + 8.0);
        walk.reach = CopyReach{-radius, -radius, radius, radius};
    }
    // A tiny text can make hundreds of thousands of copies; drawn in one go when that is
    // provably the same picture.
    long long copies = 0;
    WalkRepeatLattice(walk, [&copies](int, int) { ++copies; });
    // Copies drawn whole are costly by their glyphs too.
    const bool many = copies >= kStampedCopiesThreshold ||
                      (!partial && copies * run.count() >= kStampedGlyphsThreshold);
    if (knownFont && many &&
        DrawStampedCopies(dc, run, walk, TurnedCell(extent, font.lfEscapement / 10.0), copies))
        return;
    if (partial) {
        WalkRepeatLattice(walk, [&](int x, int y) { glyphs->Draw(dc, x, y, visible); });
        return;
    }
    WalkRepeatLattice(walk, [&](int x, int y) { run.Draw(dc, x, y); });
}

BOOL PreviewRenderer::DrawRepeatOutlined(HDC dc, const std::wstring& text, int angle,
                                         const RECT& page, const SIZE& document) {
    return StrokeRecordedPath(dc, [&] { DrawRepeat(dc, text, angle, page, document); });
}

} // namespace pvw
