// The contact sheet's rows of scripts: each sample in a face that has its glyphs, through
// every layout and the pattern effect.
#include "contact_sheet.h"

#include "pvw_settings.h"

namespace pvwrender {

// Each sample becomes one section of the sheet, in this order. An empty face stands for the
// default face, so faceLabel has to say so in words. Where a text runs over two lines, the
// adjacent literals join into one string; a comma between them would start another field. The
// escapes keep the texts independent of the encoding the source is read in.
const std::vector<ScriptSample>& ScriptSamples() {
    // The Japanese face is the one a Japanese interface defaults to, named as the plug-in
    // names it; the other faces are installed ones a user of the script would pick.
    static const std::vector<ScriptSample> samples{
        {L"Japanese", L"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF",
         L"MS PGothic, the default face of a Japanese interface",
         L"\u793E\u5916\u79D8 \u30B3\u30D4\u30FC\u7981\u6B62"},
        {L"Chinese", L"WenQuanYi Micro Hei", L"WenQuanYi Micro Hei",
         L"\u673A\u5BC6\u6587\u4EF6 \u7981\u6B62\u590D\u5370"},
        {L"Korean", L"WenQuanYi Micro Hei", L"WenQuanYi Micro Hei",
         L"\uB300\uC678\uBE44 \uBCF5\uC0AC \uAE08\uC9C0"},
        {L"Cyrillic", L"", L"the default face",
         L"\u041A\u043E\u043D\u0444\u0438\u0434\u0435\u043D\u0446\u0438\u0430\u043B\u044C\u043D"
         L"\u043E"},
        {L"Greek", L"", L"the default face",
         L"\u0395\u03BC\u03C0\u03B9\u03C3\u03C4\u03B5\u03C5\u03C4\u03B9\u03BA\u03CC"},
        {L"Arabic", L"Tahoma", L"Tahoma",
         L"\u0633\u0631\u064A \u0644\u0644\u063A\u0627\u064A\u0629"},
        {L"Hebrew", L"DejaVu Sans", L"DejaVu Sans",
         L"\u05E1\u05D5\u05D3\u05D9 \u05D1\u05D9\u05D5\u05EA\u05E8"},
        {L"Thai", L"Loma", L"Loma",
         L"\u0E25\u0E31\u0E1A\u0E40\u0E09\u0E1E\u0E32\u0E30 \u0E2B\u0E49\u0E32\u0E21"
         L"\u0E17\u0E33\u0E2A\u0E33\u0E40\u0E19\u0E32"},
    };
    return samples;
}

// Gives four cells in four columns, so each script takes one row. The returned section holds its
// own copies of the texts and does not depend on the sample afterwards.
SheetSection ScriptSection(const ScriptSample& sample) {
    // These settings are common to the four cells. The font is sent even when the face is empty,
    // so a font in the base does not replace the default face under a title that names it.
    const Settings text{{PVW_KEY_FONT, sample.face},
                        {PVW_HOST_KEY_TEXTTYPE, PVW_TEXTTYPE_USERDEFINED},
                        {PVW_HOST_KEY_TEXT, sample.text}};
    // Takes the variation by value and appends the common text settings to it. CellSettings later
    // adds the base, so the plug-in receives variation, text, base, and the first of a key counts.
    // The variations below share no key with the text settings; one that did would override them.
    const auto cell = [&text](const wchar_t* label, Settings variation) {
        variation.insert(variation.end(), text.begin(), text.end());
        return SheetCell{label, variation};
    };
    // What a cell leaves out comes from the base. The first cell fixes position and angle because
    // it shows a single placement; the repeat cells leave both open, and the last cell also leaves
    // the repeat mode and font style open. Its outline and reverse patterns are set to off, as in
    // Effect, so that only the pattern effect shows. The single text is sent at size 60, the
    // others at 40.
    return {sample.script + L" in " + sample.faceLabel,
            4,
            {cell(L"placed once, regular", {{PVW_HOST_KEY_REPEAT, L""},
                                            {PVW_HOST_KEY_POSITION, PVW_POSITION_CENTER},
                                            {PVW_KEY_ANGLE, L"0"},
                                            {PVW_HOST_KEY_SIZE, L"60"},
                                            {PVW_KEY_FONTSTYLE, PVW_FONTSTYLE_REGULAR}}),
             cell(L"repeat, bold", {{PVW_HOST_KEY_REPEAT, PVW_REPEAT_ROWS},
                                    {PVW_HOST_KEY_SIZE, L"40"},
                                    {PVW_KEY_FONTSTYLE, PVW_FONTSTYLE_BOLD}}),
             cell(L"repeatandrotate\ncarriagereturn, italic",
                  {{PVW_HOST_KEY_REPEAT, PVW_REPEAT_ROTATED},
                   {PVW_HOST_KEY_SIZE, L"40"},
                   {PVW_KEY_FONTSTYLE, PVW_FONTSTYLE_ITALIC}}),
             cell(L"reversepatterns",
                  {{PVW_HOST_KEY_PATTERNEFFECTS, PVW_PATTERNEFFECTS_REVERSEPATTERNS},
                   {PVW_KEY_OUTLINE, PVW_OFF},
                   {PVW_KEY_REVERSEPATTERNS, PVW_OFF},
                   {PVW_HOST_KEY_SIZE, L"40"}})}};
}

} // namespace pvwrender
