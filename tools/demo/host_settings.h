#pragma once
// The state of the settings page, and the list the host hands the plug-in for it.
#include "demo_choices.h"
#include "pvw_settings.h"

#include <string>
#include <utility>
#include <vector>

namespace pvwdemo {

// Each field holds what its control holds: value words for lists, texts for edits exactly as
// typed (the plug-in reads numbers with the user's decimal separator). The initial values
// are the page's defaults.
struct DemoSettings {
    std::wstring text = L"COPY";
    std::wstring textType = PVW_TEXTTYPE_USERDEFINED;
    std::wstring face; // empty: the plug-in's default face
    std::wstring fontStyle = PVW_FONTSTYLE_BOLD;
    std::wstring size = L"28";
    std::wstring colour = PVW_COLOR_CYAN;
    std::wstring density = PVW_DENSITY_DARK;
    std::wstring angle = L"30"; // 0 to 359, as the host sends it
    std::wstring position = PVW_POSITION_CENTER;
    std::wstring repeat = PVW_REPEAT_ROTATED;
    std::wstring lineSpace = L"10";
    std::wstring patternEffects = PVW_PATTERNEFFECTS_NORMAL;
    bool outline = false;
    Paper paper = Paper::A4;
    bool landscape = false;
};

using HostSettings = std::vector<std::pair<std::wstring, std::wstring>>;

// The host's own keys for the eight pattern settings, the renderer's keys for the rest.
HostSettings BuildHostSettings(const DemoSettings& settings);

} // namespace pvwdemo
