#pragma once
// Every setting key, value word, sample text and default face the preview knows.
#include "plugin/settings/property_map.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace pvw::vocab {

// Keys the renderer reads.
inline constexpr wchar_t kText[] = L"text";
inline constexpr wchar_t kFont[] = L"font";
inline constexpr wchar_t kFontStyle[] = L"fontstyle";
inline constexpr wchar_t kSize[] = L"size";
inline constexpr wchar_t kColor[] = L"color";
inline constexpr wchar_t kOutline[] = L"outline";
inline constexpr wchar_t kAngle[] = L"angle";
inline constexpr wchar_t kDensity[] = L"density";
inline constexpr wchar_t kPosition[] = L"position";
inline constexpr wchar_t kRepeat[] = L"repeat";
inline constexpr wchar_t kLineSpace[] = L"linespace";
inline constexpr wchar_t kReversePatterns[] = L"reversepatterns";
inline constexpr wchar_t kTextType[] = L"texttype";
inline constexpr wchar_t kPatternEffects[] = L"patterneffects";
inline constexpr wchar_t kDocumentSizeX[] = L"documentsize_x";
inline constexpr wchar_t kDocumentSizeY[] = L"documentsize_y";
inline constexpr wchar_t kOrientation[] = L"orientation";

// Keys that are known but change nothing in the preview.
inline constexpr wchar_t kDocumentSize[] = L"documentsize";
inline constexpr wchar_t kPrintSize[] = L"printsize";
inline constexpr wchar_t kPrintSizeX[] = L"printsize_x";
inline constexpr wchar_t kPrintSizeY[] = L"printsize_y";
inline constexpr wchar_t kInputTray[] = L"standardpages_inputtray";
inline constexpr wchar_t kInputTrayComposition[] = L"standardpages_inputtray_composition";

// The host's own keys.
inline constexpr wchar_t kHostText[] = L"cc_copyguard_text";
inline constexpr wchar_t kHostSize[] = L"cc_copyguard_size";
inline constexpr wchar_t kHostAngle[] = L"cc_copyguard_angle";
inline constexpr wchar_t kHostPosition[] = L"cc_copyguard_position";
inline constexpr wchar_t kHostRepeat[] = L"cc_copyguard_repeat";
inline constexpr wchar_t kHostLineSpace[] = L"cc_copyguard_linespace";
inline constexpr wchar_t kHostPatternEffects[] = L"cc_copyguard_patterneffects";
inline constexpr wchar_t kHostTextType[] = L"cc_copyguard_texttype";

// Every key that can change the picture: the renderer's and the host's that the adapter
// renames, in code-unit order, for a binary search straight on the host's strings.
inline constexpr std::array<const wchar_t*, 25> kPictureKeys = {
    kAngle,          kHostAngle,
    kHostLineSpace,  kHostPatternEffects,
    kHostPosition,   kHostRepeat,
    kHostSize,       kHostText,
    kHostTextType,   kColor,
    kDensity,        kDocumentSizeX,
    kDocumentSizeY,  kFont,
    kFontStyle,      kLineSpace,
    kOrientation,    kOutline,
    kPatternEffects, kPosition,
    kRepeat,         kReversePatterns,
    kSize,           kText,
    kTextType,
};

// -1, 0 or 1 as one key sorts before, equals or after another, for the check of the table's
// order below.
constexpr int CompareWithKnownKey(const wchar_t* host, const wchar_t* known) {
    std::size_t i = 0;
    while (known[i] != L'\0' && host[i] == known[i])
        ++i;
    const auto h = static_cast<unsigned short>(host[i]);
    const auto k = static_cast<unsigned short>(known[i]);
    return h < k ? -1 : (h > k ? 1 : 0);
}

template <std::size_t N> constexpr bool InCodeUnitOrder(const std::array<const wchar_t*, N>& keys) {
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (CompareWithKnownKey(keys[i - 1], keys[i]) >= 0)
            return false;
    return true;
}
static_assert(InCodeUnitOrder(kPictureKeys), "the binary search needs the keys sorted");

// The slot of the host's key in kPictureKeys, or -1 for a key that changes nothing. The
// search keeps how far the host's key agrees with the keys that bound it: every key between
// them agrees that far too, so each comparison starts there and the host's key is read
// about once, never past one unit beyond its longest agreement with a known key: a key of
// any length, or one without its terminator, costs what the known keys cost. Not noexcept:
// a host's bad pointer faults here, and the fault must travel on as an exception.
constexpr int FindPictureKey(const wchar_t* host) {
    // Bounds below and above the host's key, outside the table at first.
    std::ptrdiff_t below = -1, above = static_cast<std::ptrdiff_t>(kPictureKeys.size());
    std::size_t agreeBelow = 0, agreeAbove = 0;
    while (above - below > 1) {
        const std::ptrdiff_t middle = below + (above - below) / 2;
        const wchar_t* known = kPictureKeys[static_cast<std::size_t>(middle)];
        std::size_t i = agreeBelow < agreeAbove ? agreeBelow : agreeAbove;
        while (known[i] != L'\0' && host[i] == known[i])
            ++i;
        const auto h = static_cast<unsigned short>(host[i]);
        const auto k = static_cast<unsigned short>(known[i]);
        if (h == k)
            return static_cast<int>(middle);
        if (h < k) {
            above = middle;
            agreeAbove = i;
        } else {
            below = middle;
            agreeBelow = i;
        }
    }
    return -1;
}

// "fontstyle"
inline constexpr wchar_t kRegular[] = L"regular";
inline constexpr wchar_t kBold[] = L"bold";
inline constexpr wchar_t kItalic[] = L"italic";
inline constexpr wchar_t kBoldItalic[] = L"bolditalic";

// "color"
inline constexpr wchar_t kBlack[] = L"black";
inline constexpr wchar_t kCyan[] = L"cyan";
inline constexpr wchar_t kMagenta[] = L"magenta";

// "outline", "reversepatterns"
inline constexpr wchar_t kOn[] = L"on";
inline constexpr wchar_t kOff[] = L"off";

// "density"
inline constexpr wchar_t kVeryLight[] = L"verylight";
inline constexpr wchar_t kLight[] = L"light";
inline constexpr wchar_t kMiddle[] = L"middle";
inline constexpr wchar_t kDark[] = L"dark";
inline constexpr wchar_t kVeryDark[] = L"verydark";

// "position"
inline constexpr wchar_t kCenter[] = L"center";
inline constexpr wchar_t kTopLeft[] = L"topleft";
inline constexpr wchar_t kCenterTop[] = L"centertop";
inline constexpr wchar_t kTopRight[] = L"topright";
inline constexpr wchar_t kBottomLeft[] = L"bottomleft";
inline constexpr wchar_t kCenterBottom[] = L"centerbottom";
inline constexpr wchar_t kBottomRight[] = L"bottomright";

// "repeat"
inline constexpr wchar_t kRepeatRows[] = L"repeat";
inline constexpr wchar_t kRepeatRotated[] = L"repeatandrotatecarriagereturn";

// "texttype"
inline constexpr wchar_t kUserDefined[] = L"userdefined";
inline constexpr wchar_t kLoginName[] = L"loginname";
inline constexpr wchar_t kPrintJobName[] = L"printjobname";
inline constexpr wchar_t kPrintJobTime[] = L"printjobtime";
inline constexpr wchar_t kLoginNameAndPrintJobName[] = L"loginnameandprintjobname";
inline constexpr wchar_t kLoginNameAndPrintJobTime[] = L"loginnameandprintjobtime";
inline constexpr wchar_t kPrintJobNameAndPrintJobTime[] = L"printjobnameandprintjobtime";
inline constexpr wchar_t kLoginNameAndPrintJobNameAndPrintJobTime[] =
    L"loginnameandprintjobnameandprintjobtime";

// "patterneffects"
inline constexpr wchar_t kNormal[] = L"normal";
inline constexpr wchar_t kEffectReversePatterns[] = L"reversepatterns";
inline constexpr wchar_t kReversePatternsAndBackgroundOnly[] = L"reversepatternsandbackgroundonly";
inline constexpr wchar_t kTextOnly[] = L"textonly";
inline constexpr wchar_t kBackgroundOnly[] = L"backgroundonly";

// "orientation"
inline constexpr wchar_t kLandscape[] = L"landscape";
inline constexpr wchar_t kPortrait[] = L"portrait";

// Sample texts shown in place of the user's text.
inline constexpr wchar_t kSampleUserName[] = L"username";
inline constexpr wchar_t kSampleJobName[] = L"jobname";
inline constexpr wchar_t kSampleJobTime[] = L"YYYY/MM/DD hh:mm";
inline constexpr wchar_t kSampleUserAndJob[] = L"username jobname";
inline constexpr wchar_t kSampleUserAndTime[] = L"username YYYY/MM/DD hh:mm";
inline constexpr wchar_t kSampleJobAndTime[] = L"jobname YYYY/MM/DD hh:mm";
inline constexpr wchar_t kSampleUserJobAndTime[] = L"username jobname YYYY/MM/DD hh:mm";

// Default faces: the Japanese UI face, and every other language's.
inline constexpr wchar_t kJapaneseDefaultFace[] =
    L"\xFF2D\xFF33\x0020\xFF30\x30B4\x30B7\x30C3\x30AF";
inline constexpr wchar_t kDefaultFace[] = L"Arial";

// "color" word -> 0xRRGGBB (red in the high byte; not a COLORREF).
using ColourTable = std::map<std::wstring, std::uint32_t, CodeUnitLess>;
// "density" word -> strength in percent.
using DensityTable = std::map<std::wstring, int, CodeUnitLess>;
// "texttype" word -> text shown instead of "text".
using SampleTextTable = std::map<std::wstring, std::wstring, CodeUnitLess>;
// Host key -> renderer key ("cc_copyguard_angle" has a rule of its own).
using KeyTable = std::map<std::wstring, std::wstring, CodeUnitLess>;

// Built when the library is loaded, read only afterwards.
extern const ColourTable kColours;
extern const DensityTable kDensities;
extern const SampleTextTable kSampleTexts;
extern const KeyTable kHostKeys;

} // namespace pvw::vocab
