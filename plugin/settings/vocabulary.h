#pragma once
// Every setting key, value word, sample text and default face the preview knows. The keys
// and words are the public ones of pvw_settings.h.
#include "plugin/settings/property_map.h"
#include "pvw_settings.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace pvw::vocab {

// Keys the renderer reads.
inline constexpr wchar_t kText[] = PVW_KEY_TEXT;
inline constexpr wchar_t kFont[] = PVW_KEY_FONT;
inline constexpr wchar_t kFontStyle[] = PVW_KEY_FONTSTYLE;
inline constexpr wchar_t kSize[] = PVW_KEY_SIZE;
inline constexpr wchar_t kColor[] = PVW_KEY_COLOR;
inline constexpr wchar_t kOutline[] = PVW_KEY_OUTLINE;
inline constexpr wchar_t kAngle[] = PVW_KEY_ANGLE;
inline constexpr wchar_t kDensity[] = PVW_KEY_DENSITY;
inline constexpr wchar_t kPosition[] = PVW_KEY_POSITION;
inline constexpr wchar_t kRepeat[] = PVW_KEY_REPEAT;
inline constexpr wchar_t kLineSpace[] = PVW_KEY_LINESPACE;
inline constexpr wchar_t kReversePatterns[] = PVW_KEY_REVERSEPATTERNS;
inline constexpr wchar_t kTextType[] = PVW_KEY_TEXTTYPE;
inline constexpr wchar_t kPatternEffects[] = PVW_KEY_PATTERNEFFECTS;
inline constexpr wchar_t kDocumentSizeX[] = PVW_KEY_DOCUMENTSIZE_X;
inline constexpr wchar_t kDocumentSizeY[] = PVW_KEY_DOCUMENTSIZE_Y;
inline constexpr wchar_t kOrientation[] = PVW_KEY_ORIENTATION;

// Keys that are known but change nothing in the preview.
inline constexpr wchar_t kDocumentSize[] = PVW_KEY_DOCUMENTSIZE;
inline constexpr wchar_t kPrintSize[] = PVW_KEY_PRINTSIZE;
inline constexpr wchar_t kPrintSizeX[] = PVW_KEY_PRINTSIZE_X;
inline constexpr wchar_t kPrintSizeY[] = PVW_KEY_PRINTSIZE_Y;
inline constexpr wchar_t kInputTray[] = PVW_KEY_INPUTTRAY;
inline constexpr wchar_t kInputTrayComposition[] = PVW_KEY_INPUTTRAY_COMPOSITION;

// The host's own keys.
inline constexpr wchar_t kHostText[] = PVW_HOST_KEY_TEXT;
inline constexpr wchar_t kHostSize[] = PVW_HOST_KEY_SIZE;
inline constexpr wchar_t kHostAngle[] = PVW_HOST_KEY_ANGLE;
inline constexpr wchar_t kHostPosition[] = PVW_HOST_KEY_POSITION;
inline constexpr wchar_t kHostRepeat[] = PVW_HOST_KEY_REPEAT;
inline constexpr wchar_t kHostLineSpace[] = PVW_HOST_KEY_LINESPACE;
inline constexpr wchar_t kHostPatternEffects[] = PVW_HOST_KEY_PATTERNEFFECTS;
inline constexpr wchar_t kHostTextType[] = PVW_HOST_KEY_TEXTTYPE;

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
inline constexpr wchar_t kRegular[] = PVW_FONTSTYLE_REGULAR;
inline constexpr wchar_t kBold[] = PVW_FONTSTYLE_BOLD;
inline constexpr wchar_t kItalic[] = PVW_FONTSTYLE_ITALIC;
inline constexpr wchar_t kBoldItalic[] = PVW_FONTSTYLE_BOLDITALIC;

// "color"
inline constexpr wchar_t kBlack[] = PVW_COLOR_BLACK;
inline constexpr wchar_t kCyan[] = PVW_COLOR_CYAN;
inline constexpr wchar_t kMagenta[] = PVW_COLOR_MAGENTA;

// "outline", "reversepatterns"
inline constexpr wchar_t kOn[] = PVW_ON;
inline constexpr wchar_t kOff[] = PVW_OFF;

// "density"
inline constexpr wchar_t kVeryLight[] = PVW_DENSITY_VERYLIGHT;
inline constexpr wchar_t kLight[] = PVW_DENSITY_LIGHT;
inline constexpr wchar_t kMiddle[] = PVW_DENSITY_MIDDLE;
inline constexpr wchar_t kDark[] = PVW_DENSITY_DARK;
inline constexpr wchar_t kVeryDark[] = PVW_DENSITY_VERYDARK;

// "position"
inline constexpr wchar_t kCenter[] = PVW_POSITION_CENTER;
inline constexpr wchar_t kTopLeft[] = PVW_POSITION_TOPLEFT;
inline constexpr wchar_t kCenterTop[] = PVW_POSITION_CENTERTOP;
inline constexpr wchar_t kTopRight[] = PVW_POSITION_TOPRIGHT;
inline constexpr wchar_t kBottomLeft[] = PVW_POSITION_BOTTOMLEFT;
inline constexpr wchar_t kCenterBottom[] = PVW_POSITION_CENTERBOTTOM;
inline constexpr wchar_t kBottomRight[] = PVW_POSITION_BOTTOMRIGHT;

// "repeat"
inline constexpr wchar_t kRepeatRows[] = PVW_REPEAT_ROWS;
inline constexpr wchar_t kRepeatRotated[] = PVW_REPEAT_ROTATED;

// "texttype"
inline constexpr wchar_t kUserDefined[] = PVW_TEXTTYPE_USERDEFINED;
inline constexpr wchar_t kLoginName[] = PVW_TEXTTYPE_LOGINNAME;
inline constexpr wchar_t kPrintJobName[] = PVW_TEXTTYPE_PRINTJOBNAME;
inline constexpr wchar_t kPrintJobTime[] = PVW_TEXTTYPE_PRINTJOBTIME;
inline constexpr wchar_t kLoginNameAndPrintJobName[] = PVW_TEXTTYPE_LOGINNAME_PRINTJOBNAME;
inline constexpr wchar_t kLoginNameAndPrintJobTime[] = PVW_TEXTTYPE_LOGINNAME_PRINTJOBTIME;
inline constexpr wchar_t kPrintJobNameAndPrintJobTime[] = PVW_TEXTTYPE_PRINTJOBNAME_PRINTJOBTIME;
inline constexpr wchar_t kLoginNameAndPrintJobNameAndPrintJobTime[] =
    PVW_TEXTTYPE_LOGINNAME_PRINTJOBNAME_PRINTJOBTIME;

// "patterneffects"
inline constexpr wchar_t kNormal[] = PVW_PATTERNEFFECTS_NORMAL;
inline constexpr wchar_t kEffectReversePatterns[] = PVW_PATTERNEFFECTS_REVERSEPATTERNS;
inline constexpr wchar_t kReversePatternsAndBackgroundOnly[] =
    PVW_PATTERNEFFECTS_REVERSEPATTERNS_BACKGROUNDONLY;
inline constexpr wchar_t kTextOnly[] = PVW_PATTERNEFFECTS_TEXTONLY;
inline constexpr wchar_t kBackgroundOnly[] = PVW_PATTERNEFFECTS_BACKGROUNDONLY;

// "orientation"
inline constexpr wchar_t kLandscape[] = PVW_ORIENTATION_LANDSCAPE;
inline constexpr wchar_t kPortrait[] = PVW_ORIENTATION_PORTRAIT;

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
