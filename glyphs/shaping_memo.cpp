#include "glyphs/shaping_memo.h"

#include "glyphs/ink_overhang.h"

#include <cstring>

namespace pvw {

namespace {

// A pass asks about its text in the pattern font and the turned font; a few more entries
// leave room for a derived step's own texts.
constexpr std::size_t kMaxEntries = 4;

bool SameFaceAtAnyAngle(LOGFONTW a, LOGFONTW b) {
    a.lfEscapement = a.lfOrientation = b.lfEscapement = b.lfOrientation = 0;
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

ShapingMemo::Pass::Pass(ShapingMemo& memo) noexcept : memo_(memo) {
    memo_.entries_.clear();
    memo_.open_ = true;
}

ShapingMemo::Pass::~Pass() {
    memo_.open_ = false;
    memo_.entries_.clear();
}

ShapingMemo::Entry* ShapingMemo::Find(HDC dc, const std::wstring& text, Angle angle, bool add) {
    if (!open_ || dc == nullptr)
        return nullptr;
    // The font is known by its handle and by what it was made from, so that a handle that
    // was deleted and given again to another font is not taken for the first.
    const HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
    LOGFONTW description{};
    if (font == nullptr || GetObjectW(font, sizeof description, &description) == 0)
        return nullptr;
    for (Entry& entry : entries_) {
        if (entry.dc != dc || entry.text != text)
            continue;
        if (angle == Angle::Any && SameFaceAtAnyAngle(entry.description, description))
            return &entry;
        if (entry.font == font &&
            std::memcmp(&entry.description, &description, sizeof description) == 0)
            return &entry;
    }
    if (!add || entries_.size() >= kMaxEntries)
        return nullptr;
    entries_.push_back(
        Entry{dc, font, description, text, GlyphRun(dc, text), std::nullopt, std::nullopt});
    return &entries_.back();
}

GlyphRun ShapingMemo::Run(HDC dc, const std::wstring& text) {
    const Entry* entry = Find(dc, text, Angle::Any, true);
    return entry != nullptr ? entry->run : GlyphRun(dc, text);
}

SIZE ShapingMemo::Measure(HDC dc, const std::wstring& text) {
    Entry* entry = Find(dc, text, Angle::Same, true);
    if (entry == nullptr)
        return MeasureGlyphRun(dc, text);
    if (!entry->extent)
        entry->extent = entry->run.Measure(dc);
    return *entry->extent;
}

std::optional<CellOverhang> ShapingMemo::InkOverhang(HDC dc, const std::wstring& text,
                                                     const GlyphRun& run, const SIZE& extent) {
    Entry* entry = Find(dc, text, Angle::Any, false);
    if (entry == nullptr)
        return MeasureInkOverhang(dc, run, extent);
    if (!entry->ink || entry->ink->extent.cx != extent.cx || entry->ink->extent.cy != extent.cy)
        entry->ink = MeasuredOverhang{extent, MeasureInkOverhang(dc, run, extent)};
    return entry->ink->overhang;
}

} // namespace pvw
