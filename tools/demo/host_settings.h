#pragma once
// The state of the settings page, and the list the host hands the plug-in for it.
#include "demo_choices.h"

#include <string>
#include <utility>
#include <vector>

namespace pvwdemo {

// Each field holds what its control holds: value words for lists, texts for edits exactly as
// typed (the plug-in reads numbers with the user's decimal separator). The initial values
// are the page's defaults.
struct DemoSettings {
    std::wstring text = L"COPY";
    std::wstring textType = L"userdefined";
    std::wstring face; // empty: the plug-in's default face
    std::wstring fontStyle = L"bold";
    std::wstring size = L"28";
    std::wstring colour = L"cyan";
    std::wstring density = L"dark";
    std::wstring angle = L"30"; // 0 to 359, as the host sends it
    std::wstring position = L"center";
    std::wstring repeat = L"repeatandrotatecarriagereturn";
    std::wstring lineSpace = L"10";
    std::wstring patternEffects = L"normal";
    bool outline = false;
    Paper paper = Paper::A4;
    bool landscape = false;
};

using HostSettings = std::vector<std::pair<std::wstring, std::wstring>>;

// The host's own keys for the eight pattern settings, the renderer's keys for the rest.
HostSettings BuildHostSettings(const DemoSettings& settings);

} // namespace pvwdemo
