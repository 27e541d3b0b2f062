#pragma once
// The fonts the drawing engine's tests draw with, described by what they vary.
#include "handles/gdi_handles.h"

#include <windows.h>

#include <cwchar>

struct TestFont {
    const wchar_t* face = L"Arial";
    LONG height = -12;
    // The turn of the baseline and of the glyphs, in tenths of a degree.
    int tenths = 0;
    BYTE quality = DEFAULT_QUALITY;
    // Faces without a bold italic style are emboldened and slanted by the system.
    bool boldItalic = false;
};

inline pvw::unique_hfont MakeTestFont(const TestFont& font) {
    LOGFONTW description{};
    description.lfHeight = font.height;
    description.lfEscapement = description.lfOrientation = font.tenths;
    description.lfQuality = font.quality;
    description.lfWeight = font.boldItalic ? FW_BOLD : FW_NORMAL;
    description.lfItalic = font.boldItalic ? TRUE : FALSE;
    std::wcsncpy(description.lfFaceName, font.face, LF_FACESIZE - 1);
    return pvw::unique_hfont(CreateFontIndirectW(&description));
}
