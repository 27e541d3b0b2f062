/*
 * Holds one fixed list of key and value pairs, built on the first call and handed out by const
 * reference, so a caller that wants changes works on a copy.
 */
#include "default_settings.h"

#include "pvw_settings.h"

namespace pvwrender {

const Settings& DefaultSettings() {
    // Order counts here: ApplyOver overwrites entries in place and puts settings this list lacks
    // after it.
    static const Settings settings{
        {PVW_KEY_DOCUMENTSIZE_X, L"2100"}, // A4 portrait, tenths of a millimetre
        {PVW_KEY_DOCUMENTSIZE_Y, L"2970"},
        {PVW_KEY_ORIENTATION, PVW_ORIENTATION_PORTRAIT},
        {PVW_HOST_KEY_TEXTTYPE, PVW_TEXTTYPE_USERDEFINED},
        {PVW_HOST_KEY_TEXT, L"CONFIDENTIAL"},
        {PVW_KEY_FONT, L""},
        {PVW_KEY_FONTSTYLE, PVW_FONTSTYLE_BOLD},
        {PVW_HOST_KEY_SIZE, L"28"},
        {PVW_KEY_COLOR, PVW_COLOR_MAGENTA},
        {PVW_KEY_DENSITY, PVW_DENSITY_DARK},
        {PVW_HOST_KEY_ANGLE, L"30"},
        {PVW_HOST_KEY_POSITION, PVW_POSITION_CENTER},
        {PVW_HOST_KEY_REPEAT, PVW_REPEAT_ROWS},
        {PVW_HOST_KEY_LINESPACE, L"16"},
        {PVW_HOST_KEY_PATTERNEFFECTS, PVW_PATTERNEFFECTS_NORMAL},
        {PVW_KEY_OUTLINE, PVW_OFF},
    };
    return settings;
}

} // namespace pvwrender
