#include "demo_choices.h"

#include <cwchar>

namespace pvwdemo {

namespace {

const Choice kTextTypeItems[] = {
    {L"User-defined text", L"userdefined"},
    {L"Login name", L"loginname"},
    {L"Print job name", L"printjobname"},
    {L"Print time", L"printjobtime"},
    {L"Login name + job name", L"loginnameandprintjobname"},
    {L"Login name + print time", L"loginnameandprintjobtime"},
    {L"Job name + print time", L"printjobnameandprintjobtime"},
    {L"Login name + job name + print time", L"loginnameandprintjobnameandprintjobtime"},
};

const Choice kFontStyleItems[] = {
    {L"Regular", L"regular"},
    {L"Bold", L"bold"},
    {L"Italic", L"italic"},
    {L"Bold italic", L"bolditalic"},
};

const Choice kColourItems[] = {
    {L"Black", L"black"},
    {L"Cyan", L"cyan"},
    {L"Magenta", L"magenta"},
};

const Choice kDensityItems[] = {
    {L"Very light", L"verylight"}, {L"Light", L"light"}, {L"Middle", L"middle"}, {L"Dark", L"dark"},
    {L"Very dark", L"verydark"},
};

const Choice kPositionItems[] = {
    {L"Center", L"center"},
    {L"Top left", L"topleft"},
    {L"Top center", L"centertop"},
    {L"Top right", L"topright"},
    {L"Bottom left", L"bottomleft"},
    {L"Bottom center", L"centerbottom"},
    {L"Bottom right", L"bottomright"},
};

// The plug-in places the text once for any value it does not know; an empty one is the
// clearest way to say "no repeat".
const Choice kRepeatItems[] = {
    {L"None (once)", L""},
    {L"Repeat", L"repeat"},
    {L"Repeat, rotate every second row", L"repeatandrotatecarriagereturn"},
};

const Choice kPatternEffectItems[] = {
    {L"Normal", L"normal"},
    {L"Reverse patterns", L"reversepatterns"},
    {L"Reverse patterns, background only", L"reversepatternsandbackgroundonly"},
    {L"Text only", L"textonly"},
    {L"Background only", L"backgroundonly"},
};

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
    for (std::size_t i = 0; i < list.count; ++i)
        if (std::wcscmp(list.items[i].value, value) == 0)
            return i;
    return 0;
}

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
    return kPaperSizes[1];
}

} // namespace pvwdemo
