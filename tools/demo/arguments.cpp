/*
 * Turns the command line into a DemoArguments value without printing or exiting. Options that
 * stand alone are handled first, then the rest is read as pairs of option and value. The first
 * problem ends the parsing with an Invalid result that carries only the message.
 */
#include "arguments.h"

namespace pvwdemo {

const char kUsage[] =
    "Usage: pvw-demo [--screenshot FILE.png] [--size WIDTHxHEIGHT] | --help | --version\n"
    "Opens a printer driver's pattern settings page with the plug-in's live preview.\n"
    "  --screenshot  open the page with its defaults, save it as a PNG, exit\n"
    "  --size        window size in pixels, each side 1 to 10000 (never below the page's\n"
    "                minimum)\n"
    "Paths are taken from the current directory. Exit status: 0 done, 2 bad arguments,\n"
    "1 the page or the screenshot could not be made.\n";

namespace {

// Also quoted in the error for a bad size; the usage text repeats the number by hand.
const int kLargestSide = 10000;

// "1024" to 1024; false unless the text is 1 to 5 digits with a value from 1 to kLargestSide.
bool ParseSide(const std::wstring& text, int& side) {
    // Five digits at most keep the value at 99999 or below, so the sum cannot overflow an int.
    // Leading zeros count as digits: "00800" is 800, "000800" is refused.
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
    // Splits at the first lower-case x: "800x600" gives 800 and 600. In "800x600x2" the second
    // part is "600x2", which ParseSide refuses.
    const std::size_t x = text.find(L'x');
    return x != std::wstring::npos && ParseSide(text.substr(0, x), width) &&
           ParseSide(text.substr(x + 1), height);
}

DemoArguments Invalid(const std::wstring& error) {
    DemoArguments invalid;
    invalid.mode = DemoArguments::Mode::Invalid;
    invalid.error = error;
    return invalid;
}

} // namespace

DemoArguments ParseArguments(const std::vector<std::wstring>& arguments) {
    DemoArguments parsed;
    // Only the first argument is checked here; "--help" in an option's place later on is reported
    // as unknown.
    for (const wchar_t* alone : {L"--help", L"-h", L"--version"}) {
        const bool found = !arguments.empty() && arguments[0] == alone;
        if (found && arguments.size() > 1)
            return Invalid(arguments[0] + L" takes nothing else");
        if (found) {
            parsed.mode = arguments[0] == L"--version" ? DemoArguments::Mode::Version
                                                       : DemoArguments::Mode::Help;
            return parsed;
        }
    }
    // Steps over an option and its value together, so i is always at an option.
    for (std::size_t i = 0; i < arguments.size(); i += 2) {
        const std::wstring& option = arguments[i];
        if (option != L"--screenshot" && option != L"--size")
            return Invalid(L"unknown argument '" + option + L"'");
        if (i + 1 >= arguments.size())
            return Invalid(option + L" needs a value");
        const std::wstring& value = arguments[i + 1];
        if (option == L"--screenshot") {
            if (!parsed.screenshotPath.empty())
                return Invalid(L"--screenshot given twice");
            if (value.empty())
                return Invalid(L"--screenshot needs a file name");
            parsed.mode = DemoArguments::Mode::Screenshot;
            parsed.screenshotPath = value;
        } else {
            // Zero can stand for "not given yet" because ParseSide accepts nothing below 1.
            if (parsed.width != 0)
                return Invalid(L"--size given twice");
            if (!ParseSize(value, parsed.width, parsed.height))
                return Invalid(L"bad size '" + value +
                               L"': expected WIDTHxHEIGHT, each side 1 to " +
                               std::to_wstring(kLargestSide));
        }
    }
    return parsed;
}

} // namespace pvwdemo
