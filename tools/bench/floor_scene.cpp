/*
 * Draws the preview from parts prepared once, so that a paint is left with little more than fills,
 * text output and a blit. The constructor's steps build on each other: the fonts need the page
 * geometry, the shaping needs the fonts, and the copy plan needs the measured extent. ok_ turns
 * true only at its end, and Draw does not look at it, so a caller has to ask ok() first. Draw is
 * const but works in the one memory context, so two calls on the same scene must not overlap.
 */
#include "floor_scene.h"

#include "font_cost.h"

#include <algorithm>

namespace pvwbench {

namespace {

constexpr COLORREF kBackground = RGB(254, 254, 254);
constexpr COLORREF kShadow = RGB(127, 127, 127);
constexpr COLORREF kFrame = RGB(1, 1, 1);
constexpr COLORREF kPaper = RGB(250, 250, 250);
constexpr COLORREF kText = RGB(1, 1, 1); // black at full density, the default

// Works with whatever font is selected into dc at the time. The result is empty when the call
// fails, and is otherwise cut to the number of glyphs GDI reports.
std::vector<WORD> Shape(HDC dc, const std::wstring& text) {
    std::vector<WORD> glyphs(text.size());
    GCP_RESULTSW record{};
    record.lStructSize = sizeof record;
    record.lpGlyphs = reinterpret_cast<LPWSTR>(glyphs.data());
    record.nGlyphs = static_cast<UINT>(glyphs.size());
    if (GetCharacterPlacementW(dc, text.c_str(), static_cast<int>(text.size()), 0, &record,
                               GCP_GLYPHSHAPE) == 0)
        return {};
    glyphs.resize(std::min<std::size_t>(record.nGlyphs, glyphs.size()));
    return glyphs;
}

// Relies on the caller having selected DC_PEN and DC_BRUSH; with other objects selected the two
// colours would have no effect. Rectangle leaves out the right and bottom coordinates, so the
// frame lies inside r.
void FramedRect(HDC dc, const RECT& r, COLORREF fill, COLORREF frame) {
    SetDCPenColor(dc, frame);
    SetDCBrushColor(dc, fill);
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
}

void DrawRun(HDC dc, const std::vector<POINT>& at, const std::vector<WORD>& glyphs) {
    for (const POINT& p : at)
        ExtTextOutW(dc, p.x, p.y, ETO_GLYPH_INDEX, nullptr,
                    reinterpret_cast<LPCWSTR>(glyphs.data()), static_cast<UINT>(glyphs.size()),
                    nullptr);
}

} // namespace

FloorScene::FloorScene(const BenchCase& c, HDC target)
    : case_(c), geometry_(FitPage(c)), memory_(CreateCompatibleDC(target)) {
    // Each early return leaves ok_ false.
    if (!memory_)
        return;
    const RECT& page = geometry_.page;
    // Keeps the one-pixel page frame out of reach of pattern and text.
    clip_ = {page.left + 1, page.top + 1, page.right - 1, page.bottom - 1};
    const int dpi = GetDeviceCaps(memory_.get(), LOGPIXELSY);

    LOGFONTW logFont{};
    logFont.lfHeight = PatternFontHeight(geometry_, c.size, dpi);
    logFont.lfWeight = FW_NORMAL;
    const std::wstring face = DefaultFace();
    face.copy(logFont.lfFaceName, LF_FACESIZE - 1);
    {
        const pvw::unique_screen_dc screen;
        // The listing of the installed fonts is paid for here, once, and both fonts share the
        // character set it leads to.
        logFont.lfCharSet = ChooseCharset(ListTrueTypeFaces(screen.get()),
                                          static_cast<BYTE>(GetTextCharset(screen.get())), face);
    }
    logFont.lfEscapement = c.angle * 10;
    font_.reset(CreateFontIndirectW(&logFont));
    // Only the escapement differs from the upright font. At an angle of 30 degrees the two values
    // are 300 and 2100, in tenths of a degree.
    logFont.lfEscapement = (c.angle + 180) * 10;
    turnedFont_.reset(CreateFontIndirectW(&logFont));
    clipRegion_.reset(CreateRectRgn(clip_.left, clip_.top, clip_.right, clip_.bottom));
    if (!font_ || !turnedFont_ || !clipRegion_)
        return;
    {
        // The selection is confined to this block because the fonts, declared after memory_, are
        // destroyed before it, and GDI does not delete a font that is still selected.
        const pvw::select_scope selection(memory_.get(), turnedFont_.get());
        turnedGlyphs_ = Shape(memory_.get(), c.text);
    }
    {
        const pvw::select_scope selection(memory_.get(), font_.get());
        glyphs_ = Shape(memory_.get(), c.text);
        // Measured from the glyphs with the upright font still selected; PlanCopies uses this one
        // extent for both directions.
        GetTextExtentPointI(memory_.get(), glyphs_.data(), static_cast<int>(glyphs_.size()),
                            &extent_);
    }

    // A copy whose cell (plus a pixel of antialiasing) misses the visible clip changes no
    // pixel; the picture comparison of every run checks that this holds.
    const RECT visible{std::max<LONG>(clip_.left, 0), std::max<LONG>(clip_.top, 0),
                       std::min<LONG>(clip_.right, c.width),
                       std::min<LONG>(clip_.bottom, c.height)};
    plan_ = PlanCopies(c, geometry_, extent_, dpi, visible, 1);

    // The pattern tile must be made on a colour bitmap: the target's, not the fresh
    // context's monochrome one.
    tile_.reset(CreateCompatibleBitmap(target, 2, 2));
    const pvw::unique_hdc work(CreateCompatibleDC(target));
    if (!tile_ || !work)
        return;
    {
        // The block ends before CreatePatternBrush, so that the tile is no longer selected into a
        // context when the brush is made from it.
        const pvw::select_scope selection(work.get(), tile_.get());
        // Text colour on one diagonal and paper colour on the other make the checkerboard.
        SetPixelV(work.get(), 0, 0, kText);
        SetPixelV(work.get(), 1, 1, kText);
        SetPixelV(work.get(), 1, 0, kPaper);
        SetPixelV(work.get(), 0, 1, kPaper);
    }
    patternBrush_.reset(CreatePatternBrush(tile_.get()));
    // Stands for the GDI objects only; a failed shaping just leaves the glyphs empty.
    ok_ = static_cast<bool>(patternBrush_);
}

bool FloorScene::Draw(HDC target) const {
    const HDC dc = memory_.get();
    const pvw::unique_hbitmap bitmap(CreateCompatibleBitmap(target, case_.width, case_.height));
    if (!bitmap)
        return false;
    // Declared after the bitmap, so that the selection ends before the bitmap is deleted.
    const pvw::select_scope bitmapSelection(dc, bitmap.get());
    {
        const pvw::select_scope pen(dc, GetStockObject(DC_PEN));
        const pvw::select_scope brush(dc, GetStockObject(DC_BRUSH));
        const RECT& page = geometry_.page;
        // Painted from back to front, each rectangle over the last. For a page {67,10,328,540} the
        // shadow is {69,12,330,542}, of which columns 328 and 329 and rows 540 and 541 stay
        // visible.
        FramedRect(dc, {0, 0, case_.width, case_.height}, kBackground, kBackground);
        FramedRect(dc, {page.left + 2, page.top + 2, page.right + 2, page.bottom + 2}, kShadow,
                   kShadow);
        FramedRect(dc, page, kPaper, kFrame);
    }
    DrawCopies(dc);
    // The result tells of the bitmap and the blit; the drawing calls in between are not checked.
    return BitBlt(target, 0, 0, case_.width, case_.height, dc, 0, 0, SRCCOPY) != 0;
}

void FloorScene::DrawCopies(HDC dc) const {
    const RECT& page = geometry_.page;
    pvw::clip_scope clipping(dc);
    clipping.clip_to(clipRegion_.get());
    if (case_.patternEffect) {
        const pvw::select_scope brush(dc, patternBrush_.get());
        SetBrushOrgEx(dc, page.left, page.top, nullptr);
        // The fill starts on the frame's own row and column, which the clip region protects.
        PatBlt(dc, page.left, page.top,
               std::min<LONG>(geometry_.document.cx, clip_.right - page.left),
               std::min<LONG>(geometry_.document.cy, clip_.bottom - page.top), PATCOPY);
        // The context serves the next Draw as well, so the origin is put back.
        SetBrushOrgEx(dc, 0, 0, nullptr);
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, case_.patternEffect ? kPaper : kText);
    {
        const pvw::select_scope font(dc, font_.get());
        DrawRun(dc, plan_.upright, glyphs_);
    }
    if (!plan_.turned.empty()) {
        // Each direction has its own glyphs, shaped with its own font.
        const pvw::select_scope font(dc, turnedFont_.get());
        DrawRun(dc, plan_.turned, turnedGlyphs_);
    }
}

} // namespace pvwbench
