/*
 * Keeps one row for each face and character set the screen offers in TrueType, and chooses from
 * the rows the character set to request for a face name. Build empties the rows and has GDI call
 * OnFont to refill them; CharsetForFace only reads them and falls back to ANSI_CHARSET while the
 * catalogue isn't ready.
 */
#include "appearance/font_catalog.h"

namespace pvw {

FontCatalog::FontCatalog(std::vector<FontCatalogEntry> entries, BYTE screenCharset)
    : ready_(true), entries_(std::move(entries)), screenCharset_(screenCharset) {}

FontCatalog::~FontCatalog() = default;

int CALLBACK FontCatalog::OnFont(const LOGFONTW* font, const TEXTMETRICW*, DWORD fontType,
                                 LPARAM catalog) {
    auto* self = reinterpret_cast<FontCatalog*>(catalog);
    // Returning 1 keeps the enumeration going, so a font of another type is passed over and the
    // rest are still listed.
    if (fontType != TRUETYPE_FONTTYPE || font == nullptr || self == nullptr)
        return 1;
    const auto* full = reinterpret_cast<const ENUMLOGFONTEXW*>(font);
    try {
        self->entries_.push_back({full->elfFullName, font->lfCharSet});
    } catch (...) {
        // Nothing may unwind through the system's enumeration; Build sees the flag.
        self->listingFailed_ = true;
    }
    return 1;
}

bool FontCatalog::Build() {
    ready_ = false;
    listingFailed_ = false;
    entries_.clear();
    if (!screenDc_)
        screenDc_ = screen_dc();
    screenCharset_ = static_cast<BYTE>(GetTextCharset(screenDc_.get()));
    if (!screenDc_)
        return false;
    LOGFONTW query{};
    // DEFAULT_CHARSET with an empty face name lists every face once per character set it supports,
    // so one name may fill several rows.
    query.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(screenDc_.get(), &query, &FontCatalog::OnFont,
                        reinterpret_cast<LPARAM>(this), 0);
    if (listingFailed_)
        return false;
    ready_ = true;
    return true;
}

BYTE FontCatalog::CharsetForFace(const std::wstring& name) const {
    if (!ready_ || entries_.empty())
        return ANSI_CHARSET;
    const FontCatalogEntry* first = nullptr;
    bool listedWithAnsi = false;
    for (const FontCatalogEntry& entry : entries_) {
        if (entry.fullName != name)
            continue;
        if (entry.charSet == screenCharset_)
            return screenCharset_;
        // An ANSI row is only noted here, because a later row may still match the screen's
        // character set, which takes precedence.
        listedWithAnsi = listedWithAnsi || entry.charSet == ANSI_CHARSET;
        if (first == nullptr)
            first = &entry;
    }
    if (first == nullptr || listedWithAnsi)
        return ANSI_CHARSET;
    return first->charSet;
}

} // namespace pvw
