#pragma once
// The command line of pvw-demo.exe.
#include <string>
#include <vector>

namespace pvwdemo {

struct DemoArguments {
    enum class Mode { Interactive, Screenshot, Help, Version, Invalid };
    Mode mode = Mode::Interactive;
    std::wstring screenshotPath;
    // Window size asked for with --size; 0 keeps the size of the dialog template.
    int width = 0;
    int height = 0;
    // What is wrong, in one line, when the mode is Invalid.
    std::wstring error;
};

// [--screenshot FILE] [--size WIDTHxHEIGHT] in any order, or --help, or --version alone.
// Anything else, an option given twice included, is Invalid.
DemoArguments ParseArguments(const std::vector<std::wstring>& arguments);

extern const char kUsage[];

} // namespace pvwdemo
