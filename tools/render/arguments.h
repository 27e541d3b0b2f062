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
    Settings settings;           // in the order given; empty when none were given
    bool settings_given = false; // a KEY=VALUE or a --settings file was given (maybe empty)
    int width = 320;
    int height = 440;
    std::wstring out = L"preview.png";
    bool out_given = false;
    std::wstring sheet; // empty: no contact sheet
    bool help = false;
};

struct ParsedArguments {
    bool ok = false;
    RenderOptions options;
    std::wstring error; // one line, when !ok
};

// The arguments after the program name. Settings files are read as they come, so their
// entries take their place among the KEY=VALUE arguments.
ParsedArguments ParseArguments(const std::vector<std::wstring>& arguments);

// "WxH" with each side from 1 to kMaxPictureSide.
bool ParseSize(const std::wstring& text, int* width, int* height, std::wstring* error);

// The text that --help prints.
std::wstring UsageText();

} // namespace pvwrender
