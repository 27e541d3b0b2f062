// The pass that puts the text onto the page: font, clip, colour or pattern, text, layout.
#include "glyphs/saturating_arithmetic.h"
#include "handles/dc_state_scopes.h"
#include "handles/gdi_handles.h"
#include "plugin/settings/numeric_text.h"
#include "plugin/settings/vocabulary.h"
#include "renderer/preview_renderer.h"

namespace pvw {

void PreviewRenderer::DrawPattern(HDC dc, const RECT& page, const SIZE& document) {
    if (dc == nullptr || page.left == 0 || page.top == 0 || page.right == 0 || page.bottom == 0 ||
        document.cx == 0 || document.cy == 0)
        return;
    const int angle = ParseScaledNumber(GetProperty(vocab::kAngle), 0);
    const std::wstring sizeText = GetProperty(vocab::kSize);
    const std::wstring fontStyle = GetProperty(vocab::kFontStyle);
    const std::wstring font = GetProperty(vocab::kFont);
    const int size = ParseScaledNumber(sizeText, 0);
    const LOGFONTW logFont = BuildLogFont(page, document, font, fontStyle, size, angle);

    // Declared so that they are released as the pass ends: font first, then region.
    unique_hrgn region;
    unique_hfont patternFont(CreateFontIndirectW(&logFont));
    region.reset(CreateRectRgn(OffsetPixel(page.left, 1), OffsetPixel(page.top, 1),
                               OffsetPixel(page.right, -1), OffsetPixel(page.bottom, -1)));
    if (!patternFont || !region)
        return;

    const HDC memoryDc = MemoryDc();
    select_scope fontSelection(memoryDc, patternFont.get());
    SetBkMode(memoryDc, TRANSPARENT);
    // No clipping is left behind, whichever way the pass ends; without its clip or its font
    // the pattern would land off the page or in another face, so then none is drawn.
    const clip_scope clip(memoryDc, region.get());
    if (!fontSelection.selected() || !clip.selected())
        return;

    const COLORREF colour = GetTextColor();
    if (IsPatternEffect())
        FillPattern(dc, page, document, colour);
    else
        SetTextColor(memoryDc, colour);

    const std::wstring text = GetDisplayText();
    if (text.empty())
        return;
    const std::wstring repeat = GetProperty(vocab::kRepeat);
    if (repeat == vocab::kRepeatRows)
        DrawRepeat(memoryDc, text, angle, page, document);
    else if (repeat == vocab::kRepeatRotated)
        DrawRepeatRotated(memoryDc, text, angle, page, document);
    else
        DrawSingle(memoryDc, text, angle, page, document);
}

std::wstring PreviewRenderer::GetDisplayText() {
    // A text type found in the table shows its sample and the user's own text is ignored; an
    // unlisted or absent type falls through to that text.
    const auto sample = vocab::kSampleTexts.find(GetProperty(vocab::kTextType));
    if (sample != vocab::kSampleTexts.end())
        return sample->second;
    return GetProperty(vocab::kText);
}

} // namespace pvw
