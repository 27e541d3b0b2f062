/*
 * Turns a text into glyph indices once, so that it can be measured and drawn from the same
 * indices. The constructor fills the buffer through GetGlyphIndices, and Draw and Measure then
 * read it. Indices belong to one font, so the font selected when the run is built must also be
 * selected when it is used.
 */
#include "glyphs/glyph_run.h"

#include <climits>
#include <exception>

namespace pvw {

namespace {

class bad_allocation : public std::exception {
public:
    const char* what() const noexcept override { return "Bad Allocation"; }
};

boost::shared_array<WORD> AllocateGlyphs(std::size_t units) {
    // new[] throws std::bad_alloc (bad_array_new_length) for a count beyond the address space.
    boost::shared_array<WORD> glyphs(new WORD[units]);
    if (!glyphs)
        throw bad_allocation();
    return glyphs;
}

} // namespace

int GetGlyphIndices(HDC dc, const wchar_t* text, int length, WORD* glyphs) {
    GCP_RESULTSW record{};
    record.lStructSize = sizeof record;
    // The field is declared as text but receives 16-bit glyph indices.
    record.lpGlyphs = reinterpret_cast<LPWSTR>(glyphs);
    record.nGlyphs = static_cast<UINT>(length);
    // A failed call may leave the buffer unwritten: no glyphs then.
    if (GetCharacterPlacementW(dc, text, length, 0, &record, GCP_GLYPHSHAPE) == 0)
        return 0;
    // nGlyphs went in as the buffer's capacity and comes back as the number made. Capping it at
    // length keeps later reads inside the buffer.
    const UINT made = record.nGlyphs;
    return made <= static_cast<UINT>(length) ? static_cast<int>(made) : length;
}

GlyphRun::GlyphRun(HDC dc, const std::wstring& text) {
    // GDI takes the length as an int, so a longer text is refused before the cast.
    if (dc == nullptr || text.empty() || text.size() > static_cast<std::size_t>(INT_MAX))
        return;
    glyphs_ = AllocateGlyphs(text.size());
    count_ = GetGlyphIndices(dc, text.data(), static_cast<int>(text.size()), glyphs_.get());
}

bool GlyphRun::Draw(HDC dc, int x, int y) const {
    if (dc == nullptr || count_ == 0)
        return false;
    return ExtTextOutW(dc, x, y, ETO_GLYPH_INDEX, nullptr, reinterpret_cast<LPCWSTR>(glyphs_.get()),
                       static_cast<UINT>(count_), nullptr) != 0;
}

SIZE GlyphRun::Measure(HDC dc) const {
    SIZE extent{0, 0};
    if (dc != nullptr && count_ != 0)
        GetTextExtentPointI(dc, glyphs_.get(), count_, &extent);
    return extent;
}

bool DrawGlyphRun(HDC dc, int x, int y, const std::wstring& text) {
    return GlyphRun(dc, text).Draw(dc, x, y);
}

SIZE MeasureGlyphRun(HDC dc, const std::wstring& text) {
    return GlyphRun(dc, text).Measure(dc);
}

} // namespace pvw
