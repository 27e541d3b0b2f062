#include "host_settings.h"

namespace pvwdemo {

HostSettings BuildHostSettings(const DemoSettings& settings) {
    const PaperSize& paper = SizeOf(settings.paper);
    return {
        {L"cc_copyguard_text", settings.text},
        {L"cc_copyguard_texttype", settings.textType},
        {L"cc_copyguard_size", settings.size},
        {L"cc_copyguard_angle", settings.angle},
        {L"cc_copyguard_position", settings.position},
        {L"cc_copyguard_repeat", settings.repeat},
        {L"cc_copyguard_linespace", settings.lineSpace},
        {L"cc_copyguard_patterneffects", settings.patternEffects},
        {L"font", settings.face},
        {L"fontstyle", settings.fontStyle},
        {L"color", settings.colour},
        {L"density", settings.density},
        {L"outline", settings.outline ? L"on" : L"off"},
        // The host sends the portrait size and says separately how the sheet lies.
        {L"documentsize_x", std::to_wstring(paper.width)},
        {L"documentsize_y", std::to_wstring(paper.height)},
        {L"orientation", settings.landscape ? L"landscape" : L"portrait"},
    };
}

} // namespace pvwdemo
