#include "floor_paint.h"

#include "floor_layout.h"
#include "host_list.h"

#include <algorithm>

namespace pvwbench {

namespace {

constexpr COLORREF kBackground = RGB(254, 254, 254);
constexpr COLORREF kShadow = RGB(127, 127, 127);
constexpr COLORREF kFrame = RGB(1, 1, 1);
constexpr COLORREF kPaper = RGB(250, 250, 250);
constexpr COLORREF kText = RGB(1, 1, 1); // black at full density, the default

// Glyph indices of the text in the font selected into dc, so the caller must select the font
// first. A failed call gives an empty vector, which leaves nothing to draw.
std::vector<WORD> Shape(HDC dc, const std::wstring& text) {
    std::vector<WORD> glyphs(text.size());
    GCP_RESULTSW record{};
    record.lStructSize = sizeof record;
    record.lpGlyphs = reinterpret_cast<LPWSTR>(glyphs.data());
    record.nGlyphs = static_cast<UINT>(glyphs.size());
    if (GetCharacterPlacementW(dc, text.c_str(), static_cast<int>(text.size()), 0, &record,
                               GCP_GLYPHSHAPE) == 0)
        return {};
    // GDI writes back how many glyphs it used, which can be fewer than the characters, for
    // instance when two of them form a ligature. The minimum keeps the count within the buffer.
    glyphs.resize(std::min<std::size_t>(record.nGlyphs, glyphs.size()));
    return glyphs;
}

// Empty or inverted strips are skipped, because PatBlt takes a negative width or height and would
// fill on the other side of the edge. A page starting at top -5 thus simply has no strip above it.
void Fill(HDC dc, LONG left, LONG top, LONG right, LONG bottom) {
    if (right > left && bottom > top)
        PatBlt(dc, left, top, right - left, bottom - top, PATCOPY);
}

// One rectangle's pen and brush. Direct colours the context's own pen and brush; Required
// makes a pen and a brush for each rectangle, as every paint of the plug-in must.
class RectangleTools {
public:
    RectangleTools(HDC dc, FloorKind kind, COLORREF frame, COLORREF fill) {
        if (kind == FloorKind::Direct) {
            SetDCPenColor(dc, frame);
            SetDCBrushColor(dc, fill);
            ready_ = true;
            return;
        }
        pen_.reset(CreatePen(PS_SOLID, 1, frame));
        brush_.reset(CreateSolidBrush(fill));
        if (!pen_ || !brush_)
            return;
        penSelection_.select(dc, pen_.get());
        brushSelection_.select(dc, brush_.get());
        ready_ = penSelection_.selected() && brushSelection_.selected();
    }
    bool ready() const noexcept { return ready_; }

private:
    // Declared so that the selections are undone before the objects go.
    pvw::unique_hpen pen_;
    pvw::unique_hbrush brush_;
    pvw::select_scope penSelection_;
    pvw::select_scope brushSelection_;
    bool ready_ = false;
};

// Background, shadow and page, each pixel written once: the background and the shadow only
// where the page does not cover them.
bool DrawBackdrop(HDC dc, FloorKind kind, int width, int height, const RECT& page) {
    const pvw::select_scope pen(dc, GetStockObject(DC_PEN));
    const pvw::select_scope brush(dc, GetStockObject(DC_BRUSH));
    const RECT& p = page;
    if (p.right - p.left < 3 || p.bottom - p.top < 3) {
        // No page to speak of: the rectangles as they come.
        {
            const RectangleTools tools(dc, kind, kBackground, kBackground);
            if (!tools.ready())
                return false;
            Rectangle(dc, 0, 0, width, height);
        }
        const RectangleTools tools(dc, kind, kShadow, kShadow);
        if (!tools.ready())
            return false;
        Rectangle(dc, p.left + 2, p.top + 2, p.right + 2, p.bottom + 2);
    } else {
        {
            const RectangleTools tools(dc, kind, kBackground, kBackground);
            if (!tools.ready())
                return false;
            Fill(dc, 0, 0, width, p.top);
            Fill(dc, 0, p.bottom + 2, width, height);
            Fill(dc, 0, p.top, p.left, p.bottom + 2);
            Fill(dc, p.right + 2, p.top, width, p.bottom + 2);
            Fill(dc, p.right, p.top, p.right + 2, p.top + 2);
            Fill(dc, p.left, p.bottom, p.left + 2, p.bottom + 2);
        }
        const RectangleTools tools(dc, kind, kShadow, kShadow);
        if (!tools.ready())
            return false;
        Fill(dc, p.right, p.top + 2, p.right + 2, p.bottom + 2);
        Fill(dc, p.left + 2, p.bottom, p.right, p.bottom + 2);
    }
    const RectangleTools tools(dc, kind, kFrame, kPaper);
    if (!tools.ready())
        return false;
    Rectangle(dc, p.left, p.top, p.right, p.bottom);
    return true;
}

// The two-colour checkerboard as a brush, straight from memory.
pvw::unique_hbrush CheckerBrush(COLORREF ink) {
    // A packed DIB: the pixels must follow the header directly, as CreateDIBPatternBrushPt gets a
    // single pointer to both.
    struct {
        BITMAPINFOHEADER header;
        DWORD pixels[4];
    } dib{};
    dib.header.biSize = sizeof dib.header;
    dib.header.biWidth = 2;
    // A negative height means top-down rows, so pixels[0] and pixels[1] are the top row.
    dib.header.biHeight = -2;
    dib.header.biPlanes = 1;
    dib.header.biBitCount = 32;
    dib.header.biCompression = BI_RGB;
    // A COLORREF holds red in its low byte, a 32-bit DIB pixel holds blue there: RGB(1, 2, 3) is
    // 0x030201 and becomes 0x010203.
    const auto packed = [](COLORREF c) {
        return DWORD(GetRValue(c)) << 16 | DWORD(GetGValue(c)) << 8 | GetBValue(c);
    };
    dib.pixels[0] = dib.pixels[3] = packed(ink);
    dib.pixels[1] = dib.pixels[2] = packed(kPaper);
    return pvw::unique_hbrush(CreateDIBPatternBrushPt(&dib, DIB_RGB_COLORS));
}

// The array holds glyph indices, not characters, hence ETO_GLYPH_INDEX and the cast. The indices
// are valid only for the face they were shaped with, which must be selected into dc.
void DrawCopies(HDC dc, const std::vector<POINT>& at, const std::vector<WORD>& glyphs) {
    for (const POINT& p : at)
        ExtTextOutW(dc, p.x, p.y, ETO_GLYPH_INDEX, nullptr,
                    reinterpret_cast<LPCWSTR>(glyphs.data()), static_cast<UINT>(glyphs.size()),
                    nullptr);
}

} // namespace

Floor::Floor(const BenchCase& shape, const PropertyNode* list, FloorKind kind, HDC target)
    : shape_(shape), list_(list), case_(shape), kind_(kind), face_(DefaultFace()),
      memory_(kind == FloorKind::Required ? CreateCompatibleDC(target) : nullptr) {
    if (kind == FloorKind::Direct) {
        const pvw::unique_screen_dc screen = pvw::screen_dc();
        faces_ = ListTrueTypeFaces(screen.get());
        screenCharset_ = static_cast<BYTE>(GetTextCharset(screen.get()));
    }
}

// Direct answers from the list taken in the constructor. Required lists the fonts again in each
// call, so a paint with turned copies pays for two listings.
BYTE Floor::Charset() {
    if (kind_ == FloorKind::Direct)
        return ChooseCharset(faces_, screenCharset_, face_);
    const pvw::unique_screen_dc screen = pvw::screen_dc();
    return ChooseCharset(ListTrueTypeFaces(screen.get()),
                         static_cast<BYTE>(GetTextCharset(screen.get())), face_);
}

bool Floor::Paint(HDC target) {
    // Starts from shape_, not from the last case_, so that a setting missing from the list now
    // does not linger from an earlier paint.
    case_ = ReadListedSettings(list_, shape_);
    if (kind_ == FloorKind::Direct)
        return DrawScene(target);
    if (!memory_)
        return false;
    // Made compatible with the target, because a fresh memory context holds a monochrome bitmap
    // and would yield another one.
    pvw::unique_hbitmap fresh(CreateCompatibleBitmap(target, case_.width, case_.height));
    if (!fresh)
        return false;
    // The new bitmap replaces the last one, which is deleted once deselected.
    SelectObject(memory_.get(), fresh.get());
    current_ = std::move(fresh);
    const bool drawn = DrawScene(memory_.get());
    // The blit runs even when the scene failed, so the target still gets the part that was drawn,
    // while the result is false.
    return BitBlt(target, 0, 0, case_.width, case_.height, memory_.get(), 0, 0, SRCCOPY) && drawn;
}

bool Floor::DrawScene(HDC dc) {
    const PageGeometry geometry = FitPage(case_);
    const RECT& page = geometry.page;
    copies_ = 0;
    if (!DrawBackdrop(dc, kind_, case_.width, case_.height, page))
        return false;
    if (page.left == 0 || page.top == 0 || page.right == 0 || page.bottom == 0)
        return true;
    return DrawPattern(dc, page, geometry.document);
}

bool Floor::DrawPattern(HDC dc, const RECT& page, const SIZE& document) {
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    const PageGeometry geometry{page, document};
    LOGFONTW logFont{};
    logFont.lfHeight = PatternFontHeight(geometry, case_.size, dpi);
    logFont.lfWeight = FW_NORMAL;
    face_.copy(logFont.lfFaceName, LF_FACESIZE - 1);
    logFont.lfCharSet = Charset();
    logFont.lfEscapement = case_.angle * 10;
    const pvw::unique_hfont font(CreateFontIndirectW(&logFont));
    const RECT clip{page.left + 1, page.top + 1, page.right - 1, page.bottom - 1};
    const pvw::unique_hrgn region(CreateRectRgn(clip.left, clip.top, clip.right, clip.bottom));
    if (!font || !region)
        return false;

    const pvw::clip_scope clipped(dc, region.get());
    if (case_.patternEffect) {
        const pvw::unique_hbrush checker = CheckerBrush(kText);
        if (!checker)
            return false;
        const pvw::select_scope brush(dc, checker.get());
        SetBrushOrgEx(dc, page.left, page.top, nullptr);
        PatBlt(dc, page.left, page.top, std::min<LONG>(document.cx, clip.right - page.left),
               std::min<LONG>(document.cy, clip.bottom - page.top), PATCOPY);
        SetBrushOrgEx(dc, 0, 0, nullptr);
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, case_.patternEffect ? kPaper : kText);

    const pvw::select_scope fontSelection(dc, font.get());
    std::vector<WORD> glyphs = Shape(dc, case_.text);
    extent_ = SIZE{0, 0};
    GetTextExtentPointI(dc, glyphs.data(), static_cast<int>(glyphs.size()), &extent_);
    // A copy whose turned cell, widened by a pixel of smoothing, misses the visible part of
    // the clip changes no pixel; the picture comparison of every run checks that.
    const RECT visible{std::max<LONG>(clip.left, 0), std::max<LONG>(clip.top, 0),
                       std::min<LONG>(clip.right, case_.width),
                       std::min<LONG>(clip.bottom, case_.height)};
    const CopyPlan plan = PlanCopies(case_, geometry, extent_, dpi, visible, 1);
    copies_ = plan.upright.size() + plan.turned.size();
    DrawCopies(dc, plan.upright, glyphs);
    if (plan.turned.empty())
        return true;
    logFont.lfCharSet = Charset();
    logFont.lfEscapement = (case_.angle + 180) * 10;
    const pvw::unique_hfont turned(CreateFontIndirectW(&logFont));
    if (!turned)
        return false;
    // Glyph indices do not depend on the escapement: the upright shaping serves.
    const pvw::select_scope turnedSelection(dc, turned.get());
    DrawCopies(dc, plan.turned, glyphs);
    return true;
}

} // namespace pvwbench
