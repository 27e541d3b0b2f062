/*
 * Draws the expected preview picture with plain GDI calls, so that its pixels can be compared with
 * the plug-in's, and turns the same scene into the settings a host would send. Painting goes from
 * back to front: background, shadow, framed page, optional checker fill, then text. The document
 * size fixes the page rectangle, and page and document together fix the font height and the line
 * gap. Text is shaped once with the font selected, and the resulting glyphs and extent serve the
 * drawing of every copy. Tiled layouts turn the extent and angle into an origin and steps, then
 * sweep a lattice across the page.
 */
#include "host/picture_reference.h"

#include "handles/dc_state_scopes.h"
#include "pvw_settings.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;

// An inch is 254 tenths of a millimetre. The nearest hundredth of an inch, in whole numbers:
// no size lies halfway, for 100 x tenths is even and 127 odd.
int HundredthsOfInch(int tenths) {
    // Rounding works on the magnitude and the sign comes back afterwards, so -2970 gives -1169
    // just as 2970 gives 1169 (297127 / 254, cut down). The sum is in long long because 100 times
    // a large int doesn't fit in an int.
    const long long magnitude = (100LL * std::llabs(tenths) + 127) / 254;
    return static_cast<int>(tenths < 0 ? -magnitude : magnitude);
}

// Locals are destroyed in reverse order, so both selections end before the brush and pen are
// released. Keep the handles declared first.
void Framed(HDC dc, RECT r, COLORREF fill, COLORREF frame) {
    const pvw::unique_hpen pen(CreatePen(PS_SOLID, 1, frame));
    const pvw::unique_hbrush brush(CreateSolidBrush(fill));
    const pvw::select_scope withPen(dc, pen.get());
    const pvw::select_scope withBrush(dc, brush.get());
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
}

struct Collected {
    std::wstring face;
    std::vector<BYTE> sets;
};

// EnumFontFamiliesExW passes an ENUMLOGFONTEXW behind the LOGFONTW pointer, which makes the cast
// valid. Matching the full name rather than the family keeps out styled variants such as a bold
// face. Returning 1 keeps the enumeration going.
int CALLBACK Collect(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM context) {
    auto* found = reinterpret_cast<Collected*>(context);
    const auto* full = reinterpret_cast<const ENUMLOGFONTEXW*>(font);
    if (type == TRUETYPE_FONTTYPE && found->face == full->elfFullName)
        found->sets.push_back(font->lfCharSet);
    return 1;
}

// Picks a character set the face really offers: the screen's own if found, then ANSI, then the
// first one reported. A face that isn't found gets ANSI.
BYTE Charset(const std::wstring& face) {
    const pvw::unique_screen_dc screen = pvw::screen_dc();
    const BYTE screenSet = static_cast<BYTE>(GetTextCharset(screen.get()));
    Collected found{face, {}};
    LOGFONTW query{};
    // DEFAULT_CHARSET with a zeroed face name enumerates the fonts of every character set, so one
    // face can be reported several times, once per set.
    query.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(screen.get(), &query, &Collect, reinterpret_cast<LPARAM>(&found), 0);
    for (BYTE set : found.sets)
        if (set == screenSet)
            return screenSet;
    for (BYTE set : found.sets)
        if (set == ANSI_CHARSET)
            return ANSI_CHARSET;
    return found.sets.empty() ? ANSI_CHARSET : found.sets.front();
}

HFONT MakeFont(HDC dc, const ReferenceScene& scene, RECT page, SIZE document, int angle) {
    const double lpy = GetDeviceCaps(dc, LOGPIXELSY);
    // Page height in pixels over the document's height in pixels at this resolution. For a page
    // 120 pixels high and a document of 1169 hundredths, 24 points become 24 / 72 x 120 / 11.69 =
    // 3.42, so the height is -3. document.cy must not be 0; PaintReference returns before this for
    // such a document.
    const double scale = (page.bottom - page.top) / (document.cy / 100.0 * lpy);
    int height = static_cast<int>(-(lpy * scene.size / 72.0) * scale);
    // A height of 0 would make GDI choose its default size, so tiny text is held at one pixel.
    if (height == 0)
        height = -1;
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = scene.bold ? 700 : 400;
    font.lfItalic = scene.italic ? 1 : 0;
    // GDI counts escapement in tenths of a degree, counterclockwise.
    font.lfEscapement = angle * 10;
    font.lfCharSet = Charset(scene.face);
    // The face name field holds 32 characters. Copying at most 31 leaves the last zero from the
    // initialisation as the terminator.
    scene.face.substr(0, 31).copy(font.lfFaceName, 31);
    return CreateFontIndirectW(&font);
}

struct Shaped {
    std::vector<WORD> glyphs;
    SIZE extent{0, 0};
};

// The font must already be selected in dc, since glyph indices mean nothing without their font.
// The buffer has one slot per UTF-16 unit; nGlyphs goes in as its capacity and comes back as the
// number used. If placement fails, the glyphs are empty and the extent stays 0 x 0, so Draw does
// nothing.
Shaped Shape(HDC dc, const std::wstring& text) {
    Shaped shaped;
    shaped.glyphs.resize(text.size());
    GCP_RESULTSW results{};
    results.lStructSize = sizeof results;
    results.lpGlyphs = reinterpret_cast<LPWSTR>(shaped.glyphs.data());
    results.nGlyphs = static_cast<UINT>(text.size());
    if (GetCharacterPlacementW(dc, text.c_str(), static_cast<int>(text.size()), 0, &results,
                               GCP_GLYPHSHAPE) == 0)
        results.nGlyphs = 0;
    shaped.glyphs.resize(results.nGlyphs);
    if (!shaped.glyphs.empty())
        GetTextExtentPointI(dc, shaped.glyphs.data(), static_cast<int>(shaped.glyphs.size()),
                            &shaped.extent);
    return shaped;
}

void Draw(HDC dc, const Shaped& shaped, int x, int y) {
    if (!shaped.glyphs.empty())
        ExtTextOutW(dc, x, y, ETO_GLYPH_INDEX, nullptr,
                    reinterpret_cast<LPCWSTR>(shaped.glyphs.data()),
                    static_cast<UINT>(shaped.glyphs.size()), nullptr);
}

// The named positions place the unrotated extent against the page edges and ignore t. Any other
// value centres the rotated text: half the extent, turned by t, is taken off the page centre. With
// a 60 x 20 extent, 0 degrees starts at (cx - 30, cy - 10), and 90 degrees at (cx - 10, cy + 30),
// from where the text runs upwards.
POINT Single(RECT page, SIZE extent, const std::wstring& position, double t) {
    const int W = extent.cx, H = extent.cy, hw = W / 2, hh = H / 2;
    const int cx = page.left + (page.right - page.left) / 2;
    const int cy = page.top + (page.bottom - page.top) / 2;
    if (position == PVW_POSITION_TOPLEFT)
        return {page.left, page.top};
    if (position == PVW_POSITION_CENTERTOP)
        return {cx - hw, page.top};
    if (position == PVW_POSITION_TOPRIGHT)
        return {page.right - W, page.top};
    if (position == PVW_POSITION_BOTTOMLEFT)
        return {page.left, page.bottom - H};
    if (position == PVW_POSITION_CENTERBOTTOM)
        return {cx - hw, page.bottom - H};
    if (position == PVW_POSITION_BOTTOMRIGHT)
        return {page.right - W, page.bottom - H};
    return {static_cast<LONG>((-(hw * std::cos(t)) - hh * std::sin(t)) + cx),
            static_cast<LONG>(cy - (hh * std::cos(t) - std::sin(t) * hw))};
}

struct Steps {
    POINT origin, advance, lineFeed;
};

Steps RepeatSteps(HDC dc, RECT page, SIZE document, SIZE extent, int angle, int lineSpace) {
    const double t = angle * kPi / 180.0;
    const double W = extent.cx, H = extent.cy;
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    // Integer division counts whole inches, unlike the scale in MakeFont: 1169 gives 11, or 1056
    // pixels at 96 dpi. On a page 120 pixels high, a line space of 36 is then 48 x 120 / 1056, a
    // gap of 5. A document under one inch high gives divisor 0 and no gap.
    const int divisor = document.cy / 100 * dpi;
    const int gap = divisor == 0 ? 0
                                 : static_cast<int>(lineSpace / 72.0 * dpi *
                                                    ((page.bottom - page.top) / double(divisor)));
    Steps s{};
    // wx and wy are the spans of the rotated text's width, hx and hy those of its height. Together
    // they make the bounding box.
    const int wx = static_cast<int>(std::ceil(std::fabs(W * std::cos(t))));
    const int wy = static_cast<int>(std::ceil(std::fabs(W * std::sin(t))));
    const int hx = static_cast<int>(std::ceil(std::fabs(H * std::sin(t))));
    const int hy = static_cast<int>(std::ceil(std::fabs(H * std::cos(t))));
    const int m = (wy + hy) / 2;
    // Within -180 to 180, each branch finds the text's starting corner so that the rotated box
    // touches the left or right page edge and its middle lies on page.top. The edge chosen is the
    // one where the slanted line is lowest, so columns climb as they cross the page.
    if (angle <= -91)
        s.origin = {page.left + wx + hx, page.top - m + hy};
    else if (angle <= -1)
        s.origin = {page.right - wx, page.top - m};
    else if (angle <= 89)
        s.origin = {page.left, page.top + m - hy};
    else
        s.origin = {page.right - hx, page.top + m};
    // At a right angle the cosine is almost 0 and the row step below would be enormous. Width and
    // height swap roles instead: a 60 x 20 extent with gap 5 advances 25 across and feeds 65 down.
    if (angle == 90 || angle == -90) {
        s.advance = {extent.cy + gap, 0};
        s.lineFeed = {0, extent.cx + gap};
    } else {
        const double d = W + gap;
        const int x = static_cast<int>(std::ceil(std::fabs(std::cos(t) * d)));
        const int y = static_cast<int>(std::ceil(std::fabs(std::sin(t) * d)));
        // Rising means that y falls as x grows along the line. For 60 x 20, gap 5 and 30 degrees,
        // the advance is (57, -33) and the line feed 29.
        const bool rising = (angle >= 0 && angle <= 89) || angle <= -91;
        s.advance = {x, rising ? -y : y};
        s.lineFeed = {0, static_cast<int>(std::ceil(std::fabs((H + gap) / std::cos(t))))};
    }
    return s;
}

// The second sweep begins one advance to the left, so the starting column isn't drawn twice. The
// margin of W + 20 keeps copies that start outside the page but reach into it. lineFeedY and
// advance.x must be positive, or the loops don't end.
void Lattice(HDC dc, const Shaped& shaped, RECT page, POINT start, int lineFeedY, POINT advance) {
    const int W = shaped.extent.cx;
    const auto column = [&](int x, int y0) {
        for (int y = y0; y < page.bottom + W + 20; y += lineFeedY)
            Draw(dc, shaped, x, y);
    };
    for (int x = start.x, y0 = start.y; x < page.right + W + 20; x += advance.x, y0 += advance.y)
        column(x, y0);
    for (int x = start.x - advance.x, y0 = start.y - advance.y; x > page.left - W - 20;
         x -= advance.x, y0 -= advance.y)
        column(x, y0);
}

void FillChecker(HDC dc, RECT page, SIZE document, COLORREF colour) {
    // The whole document's size in pixels, as the picture is defined.
    const pvw::unique_hbitmap tile(CreateCompatibleBitmap(dc, 2, 2));
    // Both bitmaps are made compatible with dc, not with this one: a new memory context holds a
    // monochrome bitmap, and the colours would be lost.
    const pvw::unique_hdc work = pvw::compatible_dc(dc);
    {
        const pvw::select_scope withTile(work.get(), tile.get());
        SetPixelV(work.get(), 0, 0, colour);
        SetPixelV(work.get(), 1, 1, colour);
        SetPixelV(work.get(), 1, 0, kPaper);
        SetPixelV(work.get(), 0, 1, kPaper);
    }
    // No fill bitmap (a negative width makes none), no fill: the tile stays out of it.
    const pvw::unique_hbitmap fill(CreateCompatibleBitmap(dc, document.cx, document.cy));
    if (!fill)
        return;
    const pvw::select_scope withFill(work.get(), fill.get());
    const pvw::unique_hbrush brush(CreatePatternBrush(tile.get()));
    const pvw::select_scope withBrush(work.get(), brush.get());
    PatBlt(work.get(), 0, 0, document.cx, document.cy, PATCOPY);
    // The copy is as large as the document, not the page, so it relies on the caller's clip region
    // to stay inside the frame. Where the page is larger, the rest stays paper.
    BitBlt(dc, page.left, page.top, document.cx, document.cy, work.get(), 0, 0, SRCCOPY);
}

} // namespace

void AddScene(pvwhost::PropertyList& list, const ReferenceScene& scene) {
    const auto number = [](int value) { return std::to_wstring(value); };
    const wchar_t* layout = scene.layout == Layout::Repeat    ? PVW_REPEAT_ROWS
                            : scene.layout == Layout::Rotated ? PVW_REPEAT_ROTATED
                                                              : L"";
    list.Add(PVW_KEY_DOCUMENTSIZE_X, number(scene.docX))
        .Add(PVW_KEY_DOCUMENTSIZE_Y, number(scene.docY));
    // The sizes go out unswapped with the orientation beside them, while ReferenceDocument does
    // the swap for the reference picture.
    if (scene.landscape)
        list.Add(PVW_KEY_ORIENTATION, PVW_ORIENTATION_LANDSCAPE);
    // The host's angle runs from 0 to 359, so a scene's -30 is sent as 330.
    list.Add(PVW_HOST_KEY_TEXT, scene.text)
        .Add(PVW_HOST_KEY_SIZE, number(scene.size))
        .Add(PVW_HOST_KEY_ANGLE, number(scene.angle < 0 ? scene.angle + 360 : scene.angle))
        .Add(PVW_KEY_FONT, scene.face == L"Arial" ? L"" : scene.face)
        .Add(PVW_KEY_FONTSTYLE, scene.bold
                                    ? (scene.italic ? PVW_FONTSTYLE_BOLDITALIC : PVW_FONTSTYLE_BOLD)
                                    : (scene.italic ? PVW_FONTSTYLE_ITALIC : PVW_FONTSTYLE_REGULAR))
        .Add(PVW_HOST_KEY_REPEAT, layout)
        .Add(PVW_HOST_KEY_POSITION, scene.position)
        .Add(PVW_HOST_KEY_LINESPACE, number(scene.lineSpace));
    if (scene.pattern)
        list.Add(PVW_HOST_KEY_PATTERNEFFECTS, PVW_PATTERNEFFECTS_REVERSEPATTERNS);
}

SIZE ReferenceDocument(const ReferenceScene& scene) {
    SIZE document{HundredthsOfInch(scene.docX), HundredthsOfInch(scene.docY)};
    if (scene.landscape)
        std::swap(document.cx, document.cy);
    return document;
}

RECT ReferencePage(int W, int H, SIZE document) {
    RECT page{0, 0, 0, 0};
    if (W == 0 || H == 0 || document.cx == 0 || document.cy == 0)
        return page;
    const double ratio = double(document.cx) / document.cy;
    // A portrait document fills the height, from 10 to H - 20, and is centred across: 827 x 1169
    // on 200 x 150 gives (57, 10) to (142, 130). Other documents fill the width, and their height
    // isn't limited: a square one on the same bitmap runs from -10 to 160.
    if (document.cy > document.cx) {
        const double w = ratio * (H - 30);
        page = {static_cast<LONG>((W - w) * 0.5), 10, static_cast<LONG>(w + (W - w) * 0.5), H - 20};
    } else {
        const double h = (W - 30) / ratio;
        page = {10, static_cast<LONG>((H - h) * 0.5), W - 20, static_cast<LONG>(h + (H - h) * 0.5)};
    }
    return page;
}

void PaintReference(const ReferenceScene& scene, pvwhost::DibCanvas& canvas) {
    PaintReference(scene, canvas.dc(), canvas.width(), canvas.height());
}

void PaintReference(const ReferenceScene& scene, HDC dc, int width, int height) {
    Framed(dc, {0, 0, width, height}, kBackground, kBackground);
    const SIZE document = ReferenceDocument(scene);
    const RECT page = ReferencePage(width, height, document);
    // Drawn before the page, which then covers it except for two pixels at the right and bottom.
    Framed(dc, {page.left + 2, page.top + 2, page.right + 2, page.bottom + 2}, kShadow, kShadow);
    Framed(dc, page, kPaper, kFrame);
    // An edge at exactly 0 counts as no page, so painting stops here for a real page that touches
    // 0 as well as for the empty rectangle.
    if (page.left == 0 || page.top == 0 || page.right == 0 || page.bottom == 0)
        return;

    const pvw::unique_hfont font(MakeFont(dc, scene, page, document, scene.angle));
    const pvw::unique_hrgn clip(
        CreateRectRgn(page.left + 1, page.top + 1, page.right - 1, page.bottom - 1));
    const pvw::select_scope withFont(dc, font.get());
    const pvw::clip_scope clipped(dc, clip.get());
    SetBkMode(dc, TRANSPARENT);
    if (scene.pattern) {
        // With a pattern the colours are reversed: the letters are paper-coloured and the scene's
        // colour goes into the checker behind them.
        SetTextColor(dc, kPaper);
        FillChecker(dc, page, document, scene.colour);
    } else {
        SetTextColor(dc, scene.colour);
    }

    const Shaped shaped = Shape(dc, scene.text);
    const double t = scene.angle * kPi / 180.0;
    if (!scene.text.empty() && scene.layout == Layout::Single) {
        const POINT at = Single(page, shaped.extent, scene.position, t);
        Draw(dc, shaped, at.x, at.y);
    } else if (!scene.text.empty() && shaped.extent.cx > 0) {
        const Steps s =
            RepeatSteps(dc, page, document, shaped.extent, scene.angle, scene.lineSpace);
        const int W = shaped.extent.cx, H = shaped.extent.cy;
        // The rotated layout interleaves two lattices, upright and turned, so each one moves down
        // by two lines at a time.
        const int feed = scene.layout == Layout::Rotated ? 2 * s.lineFeed.y : s.lineFeed.y;
        POINT start = s.origin;
        // Backs up by whole feeds to at least one text width above the page, which keeps the rows
        // in phase with the origin.
        while (start.y > page.top - W)
            start.y -= feed;
        Lattice(dc, shaped, page, start, feed, s.advance);
        if (scene.layout == Layout::Rotated) {
            const pvw::unique_hfont turned(MakeFont(dc, scene, page, document, scene.angle + 180));
            const pvw::select_scope withTurned(dc, turned.get());
            // Text turned by 180 degrees runs back from its starting point, so it starts at the
            // opposite corner of the box, one line further down. With 60 x 20, 30 degrees and a
            // line feed of 29, that is start plus (61, 17).
            const POINT second{start.x + static_cast<LONG>(W * std::cos(t) + H * std::sin(t)),
                               start.y + static_cast<LONG>(H * std::cos(t) - W * std::sin(t)) +
                                   s.lineFeed.y};
            // The turned font shapes the same text to the same glyphs.
            Lattice(dc, shaped, page, second, feed, s.advance);
        }
    }
}
