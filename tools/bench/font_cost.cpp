/*
 * Lists the installed TrueType faces, picks a character set for a face, and times that work in two
 * ways. MeasureFontCost runs HostFontChoice, which does the whole choice with the functions here,
 * and then the renderer's BuildLogFont. The floors use the same listing and choice for their own
 * fonts.
 */
#include "font_cost.h"

#include "handles/gdi_handles.h"
#include "pvw_host.h"
#include "renderer/preview_renderer.h"
#include "timing.h"

namespace pvwbench {

namespace {

// Called by EnumFontFamiliesExW for each font, with the address of the caller's vector in the last
// parameter. The cast to ENUMLOGFONTEXW holds because that function passes the larger structure,
// and only there is the full name found.
int CALLBACK CollectFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD fontType, LPARAM list) {
    if (fontType == TRUETYPE_FONTTYPE && font != nullptr) {
        const auto* full = reinterpret_cast<const ENUMLOGFONTEXW*>(font);
        reinterpret_cast<std::vector<FaceCharset>*>(list)->push_back(
            {full->elfFullName, font->lfCharSet});
    }
    // Nonzero keeps the enumeration going, also after a font that was skipped.
    return 1;
}

// One font choice as a host could make it: list the fonts, pick the face and charset,
// create the font and drop it again.
bool HostFontChoice() {
    const pvw::unique_screen_dc screen = pvw::screen_dc();
    if (screen.get() == nullptr)
        return false;
    const BYTE screenCharset = static_cast<BYTE>(GetTextCharset(screen.get()));
    const std::vector<FaceCharset> faces = ListTrueTypeFaces(screen.get());
    LOGFONTW logFont{};
    logFont.lfHeight = -13;
    logFont.lfWeight = FW_NORMAL;
    logFont.lfEscapement = 300;
    const std::wstring face = DefaultFace();
    face.copy(logFont.lfFaceName, LF_FACESIZE - 1);
    logFont.lfCharSet = ChooseCharset(faces, screenCharset, face);
    // The temporary owner deletes the font at the end of this statement, so the timing covers both
    // creation and deletion.
    return pvw::unique_hfont(CreateFontIndirectW(&logFont)).get() != nullptr;
}

} // namespace

std::vector<FaceCharset> ListTrueTypeFaces(HDC screen) {
    std::vector<FaceCharset> faces;
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(screen, &query, &CollectFace, reinterpret_cast<LPARAM>(&faces), 0);
    return faces;
}

// One pass, with names compared exactly, case included. If the face is listed with 238 and then
// ANSI and the screen uses 128, the answer is ANSI; if it is listed with 238 and 161 only, the
// answer is 238.
BYTE ChooseCharset(const std::vector<FaceCharset>& faces, BYTE screenCharset,
                   const std::wstring& face) {
    const FaceCharset* first = nullptr;
    bool ansi = false;
    for (const FaceCharset& entry : faces) {
        if (entry.fullName != face)
            continue;
        if (entry.charSet == screenCharset)
            return screenCharset;
        // The search goes on after ANSI is found, since a later row may still match the screen.
        ansi = ansi || entry.charSet == ANSI_CHARSET;
        if (first == nullptr)
            first = &entry;
    }
    return first == nullptr || ansi ? ANSI_CHARSET : first->charSet;
}

std::wstring DefaultFace() {
    // Compares the whole language identifier, sublanguage included.
    if (GetUserDefaultUILanguage() == 0x0411)
        return L"\xFF2D\xFF33\x0020\xFF30\x30B4\x30B7\x30C3\x30AF";
    return L"Arial";
}

FontCostFigures MeasureFontCost(double budgetMs) {
    FontCostFigures figures;
    {
        const pvw::unique_screen_dc screen = pvw::screen_dc();
        figures.catalogueRows = ListTrueTypeFaces(screen.get()).size();
    }
    // Each of the two measurements gets the full budget.
    const Timing host = Measure(HostFontChoice, budgetMs);
    figures.hostMinMs = host.minMs;
    figures.hostMedianMs = host.medianMs;

    // The renderer's own step, after one paint has made its memory context.
    pvwhost::DibCanvas canvas(400, 560);
    pvw::PreviewRenderer renderer;
    renderer.Paint(canvas.dc());
    const RECT page{67, 10, 328, 540};
    const SIZE document{827, 1169};
    const Timing core = Measure(
        [&] {
            // Yields a font description only; unlike the host's round, this one creates no font
            // itself.
            const LOGFONTW font = renderer.BuildLogFont(page, document, L"", L"", 24, 30);
            return font.lfHeight != 0;
        },
        budgetMs);
    figures.coreMinMs = core.minMs;
    figures.coreMedianMs = core.medianMs;
    return figures;
}

} // namespace pvwbench
