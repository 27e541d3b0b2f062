#include "arguments.h"

namespace pvwdemo {

const char kUsage[] = "usage: pvw-demo.exe [--screenshot FILE.png] [--size WIDTHxHEIGHT]\n"
                      "  --screenshot  open the page with its defaults, save it as a PNG, exit\n"
                      "  --size        window size in pixels (never below the page's minimum)\n";

namespace {

const int kLargestSide = 10000;

// "1024" to 1024; false unless the text is 1 to 5 digits with a value from 1 to kLargestSide.
bool ParseSide(const std::wstring& text, int& side) {
    if (text.empty() || text.size() > 5)
        return false;
    int value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return false;
        value = value * 10 + (c - L'0');
    }
    if (value < 1 || value > kLargestSide)
        return false;
    side = value;
    return true;
}

bool ParseSize(const std::wstring& text, int& width, int& height) {
    const std::size_t x = text.find(L'x');
    return x != std::wstring::npos && ParseSide(text.substr(0, x), width) &&
           ParseSide(text.substr(x + 1), height);
}

} // namespace

DemoArguments ParseArguments(const std::vector<std::wstring>& arguments) {
    DemoArguments parsed;
    DemoArguments invalid;
    invalid.mode = DemoArguments::Mode::Invalid;
    if (arguments.size() == 1 && (arguments[0] == L"--help" || arguments[0] == L"-h")) {
        parsed.mode = DemoArguments::Mode::Help;
        return parsed;
    }
    for (std::size_t i = 0; i < arguments.size(); i += 2) {
        if (i + 1 >= arguments.size())
            return invalid;
        const std::wstring& option = arguments[i];
        const std::wstring& value = arguments[i + 1];
        if (option == L"--screenshot") {
            if (!parsed.screenshotPath.empty() || value.empty())
                return invalid;
            parsed.mode = DemoArguments::Mode::Screenshot;
            parsed.screenshotPath = value;
        } else if (option == L"--size") {
            if (parsed.width != 0 || !ParseSize(value, parsed.width, parsed.height))
                return invalid;
        } else {
            return invalid;
        }
    }
    return parsed;
}

} // namespace pvwdemo
