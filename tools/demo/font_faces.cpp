/*
 * Asks GDI for the font families of the screen device context and gathers the TrueType names
 * through a callback into a set, which sorts them and merges the repeats that come from one face
 * supporting several character sets.
 */
#include "font_faces.h"

#include "handles/gdi_handles.h"

#include <windows.h>

#include <set>

namespace pvwdemo {

namespace {

int CALLBACK CollectFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM context) {
    if ((type & TRUETYPE_FONTTYPE) != 0 && font->lfFaceName[0] != L'@')
        reinterpret_cast<std::set<std::wstring>*>(context)->insert(font->lfFaceName);
    // Zero would end the enumeration at this face.
    return 1;
}

} // namespace

std::vector<std::wstring> InstalledTrueTypeFaces() {
    const pvw::unique_screen_dc screen = pvw::screen_dc();
    if (!screen)
        return {};
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    std::set<std::wstring> faces;
    EnumFontFamiliesExW(screen.get(), &query, &CollectFace, reinterpret_cast<LPARAM>(&faces), 0);
    return std::vector<std::wstring>(faces.begin(), faces.end());
}

} // namespace pvwdemo
