#include "default_settings.h"

namespace pvwrender {

const Settings& DefaultSettings() {
    static const Settings settings{
        {L"documentsize_x", L"2100"}, // A4 portrait, tenths of a millimetre
        {L"documentsize_y", L"2970"},
        {L"orientation", L"portrait"},
        {L"cc_copyguard_texttype", L"userdefined"},
        {L"cc_copyguard_text", L"CONFIDENTIAL"},
        {L"font", L""},
        {L"fontstyle", L"bold"},
        {L"cc_copyguard_size", L"28"},
        {L"color", L"magenta"},
        {L"density", L"dark"},
        {L"cc_copyguard_angle", L"30"},
        {L"cc_copyguard_position", L"center"},
        {L"cc_copyguard_repeat", L"repeat"},
        {L"cc_copyguard_linespace", L"16"},
        {L"cc_copyguard_patterneffects", L"normal"},
        {L"outline", L"off"},
    };
    return settings;
}

} // namespace pvwrender
