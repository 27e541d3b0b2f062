#pragma once
// The command line of pvw-render.exe.
#include "settings_file.h"

#include <string>
#include <vector>

namespace pvwrender {

// Each side of a picture; a 32-bpp bitmap of 4096 x 4096 is 64 MiB, and the plug-in makes
// one more of the same size, which is about what a 32-bit process can spare.
constexpr int kMaxPictureSide = 4096;

struct RenderOptions {
    Settings settings;        // as given, in order
    bool no_defaults = false; // send only the given settings, as given
    int width = 320;
    int height = 440;
    std::wstring out = L"preview.png";
    bool out_given = false;
    std::wstring sheet;  // empty: no contact sheet
    std::wstring plugin; // empty: pvw.dll beside the program
    bool help = false;
    bool version = false;
};

struct ParsedArguments {
    bool ok = false;
    RenderOptions options;
    std::wstring error; // one line, when !ok
};

// The arguments after the program name. Settings files are read as they come, so their
// entries take their place among the KEY=VALUE arguments.
ParsedArguments ParseArguments(const std::vector<std::wstring>& arguments);

// The list a paint sends: the given settings over the defaults, or with --no-defaults the given
// ones alone, in their order, duplicates and all (the plug-in keeps the first of a key).
Settings SettingsToSend(const RenderOptions& options);

// "WxH" with each side from 1 to kMaxPictureSide.
bool ParseSize(const std::wstring& text, int* width, int* height, std::wstring* error);

// The text that --help prints.
std::wstring UsageText();

} // namespace pvwrender
