/*
 * Lays out the sections of the contact sheet on one large bitmap and fills it by painting each
 * cell through the plug-in. ContactSheetSize adds up the space the sections need;
 * RenderContactSheet walks the same sections with the same constants, so the two must change
 * together or the drawing runs off the bitmap. Each preview is painted on a small canvas, copied
 * to its place, framed and labelled before the next one starts.
 */
#include "contact_sheet.h"

#include "handles/gdi_handles.h"
#include "preview_paint.h"

#include <algorithm>

namespace pvwrender {

namespace {

constexpr int kMargin = 16;
constexpr int kColumnGap = 12;
constexpr int kTitleHeight = 28;
constexpr int kLabelHeight = 32; // two lines of the label font
constexpr int kRowGap = 6;
// One row takes 220 + 32 + 6 = 258 pixels.
constexpr int kRowHeight = kSheetCellHeight + kLabelHeight + kRowGap;
constexpr COLORREF kSheetBackground = RGB(255, 255, 255);
constexpr COLORREF kCellFrame = RGB(208, 208, 208);
constexpr COLORREF kLabelColour = RGB(40, 40, 40);

// Rounds up, so a partly filled last row counts: 15 cells in 5 columns give 19 / 5 = 3 rows, and
// 16 would give 4. A section needs at least one column, or this divides by zero.
int RowsOf(const SheetSection& section) {
    return (static_cast<int>(section.cells.size()) + section.columns - 1) / section.columns;
}

// The negative height asks GDI for a character height in pixels; a positive one would include the
// internal leading and give smaller letters.
HFONT CreateLabelFont(int pixels, int weight) {
    return CreateFontW(-pixels, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, L"Arial");
}

void DrawLabel(HDC dc, const std::wstring& text, RECT box, UINT format) {
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box, format | DT_NOPREFIX);
}

// FrameRect draws its one-pixel border inside the rectangle, so the rectangle is one pixel larger
// on each side and the frame surrounds the picture without covering its edge.
void FrameCell(HDC dc, int x, int y, HBRUSH frame) {
    const RECT around{x - 1, y - 1, x + kSheetCellWidth + 1, y + kSheetCellHeight + 1};
    FrameRect(dc, &around, frame);
}

} // namespace

// The widest section sets the width: 7 columns take 2 * 16 + 7 * 160 + 6 * 12 = 1224 pixels.
// Heights add up over all sections, each with its title.
SIZE ContactSheetSize() {
    int columns = 1;
    int height = 2 * kMargin;
    for (const SheetSection& section : ContactSheetSections()) {
        columns = std::max(columns, section.columns);
        height += kTitleHeight + RowsOf(section) * kRowHeight;
    }
    return {2 * kMargin + columns * kSheetCellWidth + (columns - 1) * kColumnGap, height};
}

std::unique_ptr<pvwhost::DibCanvas> RenderContactSheet(const pvwhost::PluginLibrary& library,
                                                       const Settings& base, std::wstring* error) {
    const std::vector<SheetSection>& sections = ContactSheetSections();
    const SIZE size = ContactSheetSize();
    auto sheet = std::make_unique<pvwhost::DibCanvas>(size.cx, size.cy);
    // This one canvas serves every cell, so its picture must be copied to the sheet before the
    // next paint.
    pvwhost::DibCanvas cell(kSheetCellWidth, kSheetCellHeight);
    pvwhost::PreviewObject object(library);
    if (!sheet->ok() || !cell.ok()) {
        *error = L"cannot create the contact sheet's bitmaps";
        return nullptr;
    }
    if (!object) {
        *error = L"the plug-in made no preview object";
        return nullptr;
    }
    sheet->Fill(kSheetBackground);

    const HDC dc = sheet->dc();
    const pvw::unique_hfont title_font(CreateLabelFont(15, FW_BOLD));
    const pvw::unique_hfont label_font(CreateLabelFont(12, FW_NORMAL));
    const pvw::unique_hbrush frame(CreateSolidBrush(kCellFrame));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kLabelColour);

    int y = kMargin;
    for (const SheetSection& section : sections) {
        {
            // The inner braces end this selection before the cells select the label font.
            const pvw::select_scope font(dc, title_font.get());
            DrawLabel(dc, section.title, RECT{kMargin, y, size.cx - kMargin, y + kTitleHeight},
                      DT_LEFT | DT_BOTTOM | DT_SINGLELINE);
        }
        y += kTitleHeight;
        for (std::size_t i = 0; i < section.cells.size(); ++i) {
            const SheetCell& entry = section.cells[i];
            const int column = static_cast<int>(i) % section.columns;
            const int row = static_cast<int>(i) / section.columns;
            const int x = kMargin + column * (kSheetCellWidth + kColumnGap);
            // The row gap sits above the picture, so the first row keeps clear of the section
            // title.
            const int top = y + row * kRowHeight + kRowGap;

            std::wstring reason;
            // One failed cell gives up the whole sheet; the partly drawn bitmap is released on
            // return.
            if (!PaintSettings(library, object, CellSettings(entry, base), cell, &reason)) {
                *error = L"contact sheet cell '" + entry.label + L"': " + reason;
                return nullptr;
            }
            BitBlt(dc, x, top, kSheetCellWidth, kSheetCellHeight, cell.dc(), 0, 0, SRCCOPY);
            FrameCell(dc, x, top, frame.get());

            // Without DT_SINGLELINE a '\n' in the label starts a second line, which kLabelHeight
            // leaves room for.
            const pvw::select_scope font(dc, label_font.get());
            DrawLabel(dc, entry.label,
                      RECT{x, top + kSheetCellHeight + 3, x + kSheetCellWidth,
                           top + kSheetCellHeight + kLabelHeight},
                      DT_CENTER);
        }
        y += RowsOf(section) * kRowHeight;
    }
    // GDI may still hold batched drawing calls; flushing them completes the bitmap before a caller
    // reads its pixels directly.
    GdiFlush();
    return sheet;
}

} // namespace pvwrender
