#pragma once
// Every setting key, value word, sample text and default face the preview knows. The keys
// and words are the public ones of pvw_settings.h.
#include "plugin/settings/property_map.h"
#include "pvw_settings.h"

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
inline constexpr wchar_t kLoginNameAndPrintJobNameAndPrintJobTime[] = PVW_TEXTTYPE_LOGINNAME_PRINTJOBNAME_PRINTJOBTIME;

// "patterneffects"
inline constexpr wchar_t kNormal[] = PVW_PATTERNEFFECTS_NORMAL;
inline constexpr wchar_t kEffectReversePatterns[] = PVW_PATTERNEFFECTS_REVERSEPATTERNS;
inline constexpr wchar_t kReversePatternsAndBackgroundOnly[] = PVW_PATTERNEFFECTS_REVERSEPATTERNS_BACKGROUNDONLY;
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
