#pragma once
// The few GDI resources the render tool makes itself, each released on every way out.
#include <windows.h>

namespace pvwrender {

class FontHandle {
public:
    explicit FontHandle(HFONT font) noexcept : font_(font) {}
    ~FontHandle() {
        if (font_ != nullptr)
            DeleteObject(font_);
    }
    FontHandle(const FontHandle&) = delete;
    FontHandle& operator=(const FontHandle&) = delete;
    HFONT get() const noexcept { return font_; }

private:
    HFONT font_;
};

class BrushHandle {
public:
    explicit BrushHandle(HBRUSH brush) noexcept : brush_(brush) {}
    ~BrushHandle() {
        if (brush_ != nullptr)
            DeleteObject(brush_);
    }
    BrushHandle(const BrushHandle&) = delete;
    BrushHandle& operator=(const BrushHandle&) = delete;
    HBRUSH get() const noexcept { return brush_; }

private:
    HBRUSH brush_;
};

// Selects an object and puts the previous one back when the scope ends.
class SelectScope {
public:
    SelectScope(HDC dc, HGDIOBJ object) noexcept
        : dc_(dc), previous_(object != nullptr ? SelectObject(dc, object) : nullptr) {}
    ~SelectScope() {
        if (previous_ != nullptr)
            SelectObject(dc_, previous_);
    }
    SelectScope(const SelectScope&) = delete;
    SelectScope& operator=(const SelectScope&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

} // namespace pvwrender
