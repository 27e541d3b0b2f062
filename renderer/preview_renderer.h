#pragma once
#include "handles/gdi_handles.h"
#include "glyphs/shaping_memo.h"
#include "plugin/settings/preview_image.h"
#include "plugin/settings/property_map.h"

#include <windows.h>

#include <string>

namespace pvw {

// Paints the whole preview. Every step is virtual and reaches the others only through the
// virtual table, so that a derived renderer can replace any one of them; the declaration
// order is the slot order.
//
// The paint, from the host's call to the pixels. PVW_PaintImage (plugin/exports.cpp) reaches
// PaintImage (plugin/entry_points.cpp), which turns the host's list into a PropertyMap and,
// contained, calls the PreviewObject (plugin/preview_object.cpp); it renames the host's keys
// (plugin/property_adapter.cpp) and forwards to the renderer's 26 operations, in the order a
// paint meets them:
//
//    1 Initialize          renderer/preview_renderer.cpp  once, by the factory; does nothing
//    2 SetProperties       renderer/preview_renderer.cpp  keeps a copy of the settings
//    3 Paint               renderer/preview_renderer.cpp  memory DC, bitmap, at the end one BitBlt
//    4 GetBitmapSize       renderer/page_geometry.cpp     the target's bitmap, then the memory DC's
//    5 DrawPreview         renderer/preview_background.cpp background, shadow, page, the pattern
//    6 GetDocumentSize     renderer/page_geometry.cpp     the document in 1/100 inch
//    7 FitPageRect         renderer/page_geometry.cpp     the page inside the preview
//    8 DrawPattern         appearance/pattern_pass.cpp    font, clip, colour, then one layout
//    9 GetProperty         renderer/preview_renderer.cpp  every setting, empty when absent
//   10 BuildLogFont        appearance/font_selection.cpp  the pattern's font
//   11 GetTextColor        appearance/colour_effects.cpp  the colour toward paper by density
//   12 IsPatternEffect     appearance/colour_effects.cpp  the cut-out or plain text
//   13 FillPattern         appearance/colour_effects.cpp  the cut-out's checkerboard
//   14 GetDisplayText      appearance/pattern_pass.cpp    the user's text or a sample
//   then the layout the "repeat" setting names:
//   15 DrawSingle          layout/single_placement.cpp    once, at
//   16 GetSinglePosition   layout/single_placement.cpp    one of the seven places
//   17 DegreesToRadians    layout/single_placement.cpp    every layout's trigonometry
//   18 DrawRepeat          layout/repeat_rows.cpp         rows, from
//   19 GetRepeatOrigin     layout/repeat_rows.cpp         the first copy,
//   20 GetRepeatAdvance    layout/repeat_rows.cpp         the step along a row,
//   21 GetRepeatLineFeed   layout/repeat_rows.cpp         the step to the next row,
//   22 DrawRepeatRow       layout/repeat_rows.cpp         drawing the copies that reach the page
//   23 DrawRepeatRotated   layout/repeat_rotated.cpp      rows, every second one upside down
//   24 DrawSingleOutlined  layout/single_placement.cpp    not called by the paint
//   25 DrawRepeatOutlined  layout/repeat_rows.cpp         not called by the paint
//   26 ~PreviewRenderer    renderer/preview_renderer.cpp  with the last PreviewObject
//
// The layouts draw every copy as a glyph run (glyphs/glyph_run.cpp), shaped once per text and
// font in a pass (glyphs/shaping_memo.cpp); many equal copies are stamped from one drawn copy
// (glyphs/stamped_copies.cpp). The page's arithmetic is in renderer/pixel_arithmetic.h,
// layout/placement_geometry.h and glyphs/copy_lattice.h.
class PreviewRenderer : public PreviewImage {
public:
    PreviewRenderer() = default;
    ~PreviewRenderer() override;

    void Paint(HDC target) override;
    void SetProperties(const PropertyMap& settings) override;
    bool Initialize() override;

    virtual void DrawPreview(HDC dc);
    virtual void DrawPattern(HDC dc, const RECT& page, const SIZE& document);
    virtual void GetBitmapSize(HDC dc, SIZE& size);
    virtual void GetDocumentSize(SIZE& document);
    virtual void FitPageRect(const SIZE& bitmap, const SIZE& document, RECT& page);
    virtual LOGFONTW BuildLogFont(const RECT& page, const SIZE& document, const std::wstring& font,
                                  const std::wstring& fontStyle, int size, int angle);
    virtual POINT GetSinglePosition(const RECT& page, const SIZE& document,
                                    const std::wstring& text, int angle);
    virtual POINT GetRepeatOrigin(const RECT& page, const SIZE& document, const std::wstring& text,
                                  int angle);
    virtual POINT GetRepeatAdvance(const RECT& page, const SIZE& document, const std::wstring& text,
                                   int angle);
    virtual COLORREF GetTextColor();
    virtual std::wstring GetProperty(const std::wstring& key);
    virtual BOOL DrawSingleOutlined(HDC dc, const std::wstring& text, int angle, const RECT& page,
                                    const SIZE& document);
    virtual void DrawSingle(HDC dc, const std::wstring& text, int angle, const RECT& page,
                            const SIZE& document);
    virtual BOOL DrawRepeatOutlined(HDC dc, const std::wstring& text, int angle, const RECT& page,
                                    const SIZE& document);
    virtual void DrawRepeat(HDC dc, const std::wstring& text, int angle, const RECT& page,
                            const SIZE& document);
    virtual POINT GetRepeatLineFeed(const RECT& page, const SIZE& document,
                                    const std::wstring& text, int angle);
    virtual void DrawRepeatRow(HDC dc, const std::wstring& text, const SIZE& extent,
                               const RECT& page, const SIZE& document, const POINT& start,
                               const POINT& lineFeed, const POINT& advance);
    virtual void DrawRepeatRotated(HDC dc, const std::wstring& text, int angle, const RECT& page,
                                   const SIZE& document);
    virtual double DegreesToRadians(int degrees);
    virtual std::wstring GetDisplayText();
    virtual void FillPattern(HDC dc, const RECT& page, const SIZE& document, COLORREF colour);
    virtual bool IsPatternEffect();

protected:
    // The off-screen context every step draws and measures in.
    HDC MemoryDc() const noexcept { return memoryDc_.get(); }
    // Shaping and measuring for the steps: each text is shaped once per font in a pass.
    ShapingMemo& Shaping() noexcept { return shaping_; }

private:
    // Destroyed from the bottom up: the context first, which releases the bitmap's selection,
    // then the bitmap, then the settings.
    PropertyMap settings_;
    ShapingMemo shaping_;
    unique_hbitmap bitmap_;
    unique_hdc memoryDc_;
};

} // namespace pvw
