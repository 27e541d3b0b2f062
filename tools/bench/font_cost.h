#pragma once
// What choosing the pattern font costs, the listing of the installed fonts included.
#include <windows.h>

#include <string>
#include <vector>

namespace pvwbench {

struct FaceCharset {
    std::wstring fullName;
    BYTE charSet;
};

// Every TrueType face once per character set, as EnumFontFamiliesExW(DEFAULT_CHARSET) lists
// them on the screen's context.
std::vector<FaceCharset> ListTrueTypeFaces(HDC screen);

// The character set the plug-in asks for with `face`: the screen's if listed, else ANSI if
// listed, else the first listed; ANSI when the face is not listed at all.
BYTE ChooseCharset(const std::vector<FaceCharset>& faces, BYTE screenCharset,
                   const std::wstring& face);

// "Arial", or the Japanese default face under a Japanese user interface.
std::wstring DefaultFace();

struct FontCostFigures {
    double coreMinMs = -1, coreMedianMs = -1; // PreviewRenderer::BuildLogFont itself
    double hostMinMs = -1, hostMedianMs = -1; // the same work done with host-side calls
    std::size_t catalogueRows = 0;
};

FontCostFigures MeasureFontCost(double budgetMs);

} // namespace pvwbench
