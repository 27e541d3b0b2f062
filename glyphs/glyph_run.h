#pragma once
// Text is measured and drawn as glyph indices shaped in the selected font, so that what
// is measured is exactly what is drawn.
#include <windows.h>

#include <boost/shared_array.hpp>

#include <string>

namespace pvw {

// Shapes `length` code units into `glyphs` (room for `length`); the number of glyphs made.
int GetGlyphIndices(HDC dc, const wchar_t* text, int length, WORD* glyphs);

// Draws the text at (x, y), the top-left of its cell; true when it was drawn.
bool DrawGlyphRun(HDC dc, int x, int y, const std::wstring& text);

// The extent of the text in the selected font; (0, 0) when there is nothing to measure.
SIZE MeasureGlyphRun(HDC dc, const std::wstring& text);

// A text shaped once, for drawing many copies with the same font selected.
class GlyphRun {
public:
    GlyphRun(HDC dc, const std::wstring& text);
    bool Draw(HDC dc, int x, int y) const;
    SIZE Measure(HDC dc) const;
    int count() const noexcept { return count_; }
    const WORD* glyphs() const noexcept { return glyphs_.get(); }

private:
    boost::shared_array<WORD> glyphs_;
    int count_ = 0;
};

} // namespace pvw
