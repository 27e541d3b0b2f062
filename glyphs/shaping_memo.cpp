#include "glyphs/shaping_memo.h"

#include <cstring>

namespace pvw {

namespace {

// A pass asks about its text in the pattern font and the turned font; a few more entries
// leave room for a derived step's own texts.
constexpr std::size_t kMaxEntries = 4;

} // namespace

ShapingMemo::Pass::Pass(ShapingMemo& memo) noexcept : memo_(memo) {
    memo_.entries_.clear();
    memo_.open_ = true;
}

ShapingMemo::Pass::~Pass() {
    memo_.open_ = false;
    memo_.entries_.clear();
}

ShapingMemo::Entry* ShapingMemo::Find(HDC dc, const std::wstring& text, bool add) {
    if (!open_ || dc == nullptr)
        return nullptr;
    // The font is known by its handle and by what it was made from, so that a handle that
    // was deleted and given again to another font is not taken for the first.
    const HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
    LOGFONTW description{};
    if (font == nullptr || GetObjectW(font, sizeof description, &description) == 0)
        return nullptr;
    for (Entry& entry : entries_)
        if (entry.dc == dc && entry.font == font &&
            std::memcmp(&entry.description, &description, sizeof description) == 0 &&
            entry.text == text)
            return &entry;
    if (!add || entries_.size() >= kMaxEntries)
        return nullptr;
    entries_.push_back(Entry{dc, font, description, text, GlyphRun(dc, text), std::nullopt});
    return &entries_.back();
}

GlyphRun ShapingMemo::Run(HDC dc, const std::wstring& text) {
    const Entry* entry = Find(dc, text, true);
    return entry != nullptr ? entry->run : GlyphRun(dc, text);
}

SIZE ShapingMemo::Measure(HDC dc, const std::wstring& text) {
    Entry* entry = Find(dc, text, true);
    if (entry == nullptr)
        return MeasureGlyphRun(dc, text);
    if (!entry->extent)
        entry->extent = entry->run.Measure(dc);
    return *entry->extent;
}

} // namespace pvw
