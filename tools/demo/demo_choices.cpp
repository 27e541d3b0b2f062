/*
 * Holds the fixed tables behind the settings page's lists and the lookups into them. Each array
 * pairs a label with the plug-in's word for it and is published as a pointer and a count. Both
 * lookups fall back to a fixed entry instead of reporting a miss, so the order of the tables
 * matters.
 */
#include "demo_choices.h"

#include "pvw_settings.h"

#include <cwchar>

namespace pvwdemo {

namespace {

const Choice kTextTypeItems[] = {
    {L"User-defined text", PVW_TEXTTYPE_USERDEFINED},
    {L"Login name", PVW_TEXTTYPE_LOGINNAME},
    {L"Print job name", PVW_TEXTTYPE_PRINTJOBNAME},
    {L"Print time", PVW_TEXTTYPE_PRINTJOBTIME},
    {L"Login name + job name", PVW_TEXTTYPE_LOGINNAME_PRINTJOBNAME},
    {L"Login name + print time", PVW_TEXTTYPE_LOGINNAME_PRINTJOBTIME},
    {L"Job name + print time", PVW_TEXTTYPE_PRINTJOBNAME_PRINTJOBTIME},
    {L"Login name + job name + print time", PVW_TEXTTYPE_LOGINNAME_PRINTJOBNAME_PRINTJOBTIME},
};

const Choice kFontStyleItems[] = {
    {L"Regular", PVW_FONTSTYLE_REGULAR},
    {L"Bold", PVW_FONTSTYLE_BOLD},
    {L"Italic", PVW_FONTSTYLE_ITALIC},
    {L"Bold italic", PVW_FONTSTYLE_BOLDITALIC},
};

const Choice kColourItems[] = {
    {L"Black", PVW_COLOR_BLACK},
    {L"Cyan", PVW_COLOR_CYAN},
    {L"Magenta", PVW_COLOR_MAGENTA},
};

const Choice kDensityItems[] = {
    {L"Very light", PVW_DENSITY_VERYLIGHT}, {L"Light", PVW_DENSITY_LIGHT},
    {L"Middle", PVW_DENSITY_MIDDLE},        {L"Dark", PVW_DENSITY_DARK},
    {L"Very dark", PVW_DENSITY_VERYDARK},
};

// The first entry of each table is what IndexOfValue falls back to, here the centre. Moving
// another entry to the front changes that fallback.
const Choice kPositionItems[] = {
    {L"Center", PVW_POSITION_CENTER},
    {L"Top left", PVW_POSITION_TOPLEFT},
    {L"Top center", PVW_POSITION_CENTERTOP},
    {L"Top right", PVW_POSITION_TOPRIGHT},
    {L"Bottom left", PVW_POSITION_BOTTOMLEFT},
    {L"Bottom center", PVW_POSITION_CENTERBOTTOM},
    {L"Bottom right", PVW_POSITION_BOTTOMRIGHT},
};

// The plug-in places the text once for any value it does not know; an empty one is the
// clearest way to say "no repeat".
const Choice kRepeatItems[] = {
    {L"None (once)", L""},
    {L"Repeat", PVW_REPEAT_ROWS},
    {L"Repeat, rotate every second row", PVW_REPEAT_ROTATED},
};

const Choice kPatternEffectItems[] = {
    {L"Normal", PVW_PATTERNEFFECTS_NORMAL},
    {L"Reverse patterns", PVW_PATTERNEFFECTS_REVERSEPATTERNS},
    {L"Reverse patterns, background only", PVW_PATTERNEFFECTS_REVERSEPATTERNS_BACKGROUNDONLY},
    {L"Text only", PVW_PATTERNEFFECTS_TEXTONLY},
    {L"Background only", PVW_PATTERNEFFECTS_BACKGROUNDONLY},
};

// The count is deduced from the array, so adding an entry needs no second edit. The list only
// points at the array, which must therefore have static lifetime, as the tables above do.
template <std::size_t N> constexpr ChoiceList ListOf(const Choice (&items)[N]) {
    return ChoiceList{items, N};
}

} // namespace

const ChoiceList kTextTypes = ListOf(kTextTypeItems);
const ChoiceList kFontStyles = ListOf(kFontStyleItems);
const ChoiceList kColours = ListOf(kColourItems);
const ChoiceList kDensities = ListOf(kDensityItems);
const ChoiceList kPositions = ListOf(kPositionItems);
const ChoiceList kRepeatModes = ListOf(kRepeatItems);
const ChoiceList kPatternEffects = ListOf(kPatternEffectItems);

std::size_t IndexOfValue(const ChoiceList& list, const wchar_t* value) {
    // Compares the whole word, case included, and needs a non-null value. A result of 0 can mean
    // the first entry or no match; for the repeat modes both lead to "None (once)".
    for (std::size_t i = 0; i < list.count; ++i)
        if (std::wcscmp(list.items[i].value, value) == 0)
            return i;
    return 0;
}

// Inch sizes are converted at 254 tenths of a millimetre per inch: 8.5 x 254 = 2159 and 11 x 254 =
// 2794. The length is fixed in the header as well.
const PaperSize kPaperSizes[7] = {
    {Paper::A3, L"A3 (297 x 420 mm)", 2970, 4200},
    {Paper::A4, L"A4 (210 x 297 mm)", 2100, 2970},
    {Paper::A5, L"A5 (148 x 210 mm)", 1480, 2100},
    {Paper::B4, L"B4 JIS (257 x 364 mm)", 2570, 3640},
    {Paper::B5, L"B5 JIS (182 x 257 mm)", 1820, 2570},
    {Paper::Letter, L"Letter (8.5 x 11 in)", 2159, 2794},
    {Paper::Legal, L"Legal (8.5 x 14 in)", 2159, 3556},
};

const PaperSize& SizeOf(Paper paper) {
    for (const PaperSize& size : kPaperSizes)
        if (size.paper == paper)
            return size;
    // Index 1 is A4, so A4 has to stay second in the table.
    return kPaperSizes[1];
}

} // namespace pvwdemo
