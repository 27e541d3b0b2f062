// The pattern font: the size it will have on paper, scaled to the preview page.
#include "appearance/font_catalog.h"
#include "plugin/settings/numeric_text.h"
#include "plugin/settings/vocabulary.h"
#include "renderer/preview_renderer.h"

namespace pvw {

namespace {

constexpr int kFaceUnits = LF_FACESIZE - 1;
constexpr LANGID kJapanese = 0x0411;

int CharacterHeight(HDC dc, const RECT& page, const SIZE& document, int size) {
    const double lpy = GetDeviceCaps(dc, LOGPIXELSY);
    const double pageHeight = static_cast<double>(page.bottom) - page.top;
    const double a = document.cy / 100.0;
    const double b = a * lpy;
    const double scale = pageHeight / b;
    const double c = lpy * size;
    const double d = c / 72.0;
    const double e = d * -1.0;
    const double h = e * scale;
    int height = 0;
    // A height that is no number or beyond int is treated like a missing size.
    if (!TryTruncateToInt(h, height) || height == 0)
        height = -1;
    return height;
}

} // namespace

LOGFONTW PreviewRenderer::BuildLogFont(const RECT& page, const SIZE& document,
                                       const std::wstring& font, const std::wstring& fontStyle,
                                       int size, int angle) {
    LOGFONTW logFont{};
    logFont.lfHeight = CharacterHeight(MemoryDc(), page, document, size);

    if (fontStyle == vocab::kBold) {
        logFont.lfWeight = FW_BOLD;
    } else if (fontStyle == vocab::kItalic) {
        logFont.lfWeight = FW_NORMAL;
        logFont.lfItalic = 1;
    } else if (fontStyle == vocab::kBoldItalic) {
        logFont.lfWeight = FW_BOLD;
        logFont.lfItalic = 1;
    } else {
        logFont.lfWeight = FW_NORMAL;
    }

    FontCatalog catalog;
    catalog.Build();

    // The face: the one the settings name; without one, the default face of the user
    // interface's language (the Japanese one under a Japanese interface). Its character set:
    // the screen's when the face is listed with it, else ANSI when listed with that, else the
    // first it is listed with, and ANSI for a face not installed (FontCatalog::CharsetForFace).
    const std::wstring face = !font.empty() ? font
                              : GetUserDefaultUILanguage() == kJapanese
                                  ? vocab::kJapaneseDefaultFace
                                  : vocab::kDefaultFace;
    const std::size_t units = face.size() < kFaceUnits ? face.size() : kFaceUnits;
    face.copy(logFont.lfFaceName, units);
    logFont.lfFaceName[units] = L'\0';

    logFont.lfCharSet = catalog.CharsetForFace(face);
    // Unsigned multiplication: the product wraps instead of overflowing for absurd angles.
    logFont.lfEscapement = static_cast<LONG>(static_cast<unsigned>(angle) * 10u);
    logFont.lfOrientation = 0;
    return logFont;
}

} // namespace pvw
