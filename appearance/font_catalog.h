#pragma once
#include "handles/gdi_handles.h"

#include <windows.h>

#include <string>
#include <vector>

namespace pvw {

struct FontCatalogEntry {
    std::wstring fullName;
    BYTE charSet;
};

// The installed TrueType faces with their character sets, listed for one font choice.
class FontCatalog {
public:
    FontCatalog() = default;
    // A catalogue of given rows, as if listed on a screen of the given character set.
    FontCatalog(std::vector<FontCatalogEntry> entries, BYTE screenCharset);
    ~FontCatalog();
    FontCatalog(const FontCatalog&) = delete;
    FontCatalog& operator=(const FontCatalog&) = delete;

    // Lists the installed fonts; false (and not ready) when that fails.
    bool Build();
    // The character set to ask for with this face; ANSI_CHARSET when nothing better is known.
    BYTE CharsetForFace(const std::wstring& name) const;

    bool ready() const noexcept { return ready_; }
    const std::vector<FontCatalogEntry>& entries() const noexcept { return entries_; }

private:
    static int CALLBACK OnFont(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD fontType,
                               LPARAM catalog);

    bool ready_ = false;
    bool listingFailed_ = false;
    std::vector<FontCatalogEntry> entries_;
    BYTE screenCharset_ = ANSI_CHARSET;
    unique_screen_dc screenDc_;
};

} // namespace pvw
