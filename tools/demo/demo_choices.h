#pragma once
// What each list of the settings page offers: the label the user reads and the word the
// plug-in receives.
#include <cstddef>

namespace pvwdemo {

struct Choice {
    const wchar_t* label;
    const wchar_t* value;
};

struct ChoiceList {
    const Choice* items;
    std::size_t count;
    const Choice* begin() const noexcept { return items; }
    const Choice* end() const noexcept { return items + count; }
};

extern const ChoiceList kTextTypes;
extern const ChoiceList kFontStyles;
extern const ChoiceList kColours;
extern const ChoiceList kDensities;
extern const ChoiceList kPositions;
extern const ChoiceList kRepeatModes;
extern const ChoiceList kPatternEffects;

// Index of the entry whose value is value, or 0 (the first entry) when there is none.
std::size_t IndexOfValue(const ChoiceList& list, const wchar_t* value);

enum class Paper { A3, A4, A5, B4, B5, Letter, Legal };

// Portrait sizes in tenths of a millimetre.
struct PaperSize {
    Paper paper;
    const wchar_t* label;
    int width;
    int height;
};

extern const PaperSize kPaperSizes[7];

const PaperSize& SizeOf(Paper paper);

} // namespace pvwdemo
