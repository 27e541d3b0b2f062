#pragma once
// The table of settings that both machines must paint alike: the scenes of the picture tests
// and sweeps of the angle through every layout, each as the complete list a host sends.
#include <string>
#include <utility>
#include <vector>

namespace machines {

using SettingsList = std::vector<std::pair<std::wstring, std::wstring>>;

struct PictureCase {
    std::string name;
    int width = 0, height = 0;
    SettingsList settings; // every key the render tool's default has, so none of it applies
};

const std::vector<PictureCase>& PictureCases();

} // namespace machines
