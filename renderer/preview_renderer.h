#pragma once
#include "layout/shaping_memo.h"
#include "plugin/settings/preview_image.h"
#include "plugin/settings/property_map.h"

#include <windows.h>

#include <string>

namespace pvw {

// Paints the whole preview. Every step is virtual and reaches the others only through the
// virtual table, so that a derived renderer can replace any one of them; the declaration
// order is the slot order.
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
    HDC MemoryDc() const noexcept { return memoryDc_; }
    // Shaping and measuring for the steps: each text is shaped once per font in a pass.
    ShapingMemo& Shaping() noexcept { return shaping_; }

private:
    HDC memoryDc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    PropertyMap settings_;
    ShapingMemo shaping_;
};

} // namespace pvw
