// The command line of pvw-demo.exe.
#include "arguments.h"

#include <gtest/gtest.h>

namespace {

using pvwdemo::DemoArguments;
using Mode = pvwdemo::DemoArguments::Mode;

// Runs whole command lines through ParseArguments. Options may come in either order, but each only
// once, and --help and --version must stand alone. A size without --screenshot is accepted and
// leaves the mode Interactive.
TEST(Arguments, Table) {
    struct Case {
        std::vector<std::wstring> arguments;
        Mode mode;
        const wchar_t* path;
        // Both are 0 when no size was given. That cannot be mistaken for a real size, because 0 is
        // refused as input.
        int width, height;
    };
    // Each side of a size runs from 1 to 10000: 1x10000 passes, while 0x700 and 10001x700 fail.
    // 99999999999 does not fit a 32-bit int and must be refused, not wrapped into range.
    const Case cases[] = {
        {{}, Mode::Interactive, L"", 0, 0},
        {{L"--help"}, Mode::Help, L"", 0, 0},
        {{L"-h"}, Mode::Help, L"", 0, 0},
        {{L"--version"}, Mode::Version, L"", 0, 0},
        {{L"--screenshot", L"shot.png"}, Mode::Screenshot, L"shot.png", 0, 0},
        {{L"--screenshot", L"C:\\a b\\shot.png", L"--size", L"900x700"},
         Mode::Screenshot,
         L"C:\\a b\\shot.png",
         900,
         700},
        {{L"--size", L"900x700", L"--screenshot", L"s.png"}, Mode::Screenshot, L"s.png", 900, 700},
        {{L"--size", L"1x10000"}, Mode::Interactive, L"", 1, 10000},
        // Refused: missing or empty values, bad sizes, repeats, strangers.
        {{L"--screenshot"}, Mode::Invalid, L"", 0, 0},
        {{L"--screenshot", L""}, Mode::Invalid, L"", 0, 0},
        {{L"--screenshot", L"a.png", L"--screenshot", L"b.png"}, Mode::Invalid, L"", 0, 0},
        {{L"--size", L"900"}, Mode::Invalid, L"", 0, 0},
        {{L"--size", L"900x"}, Mode::Invalid, L"", 0, 0},
        {{L"--size", L"x700"}, Mode::Invalid, L"", 0, 0},
        {{L"--size", L"0x700"}, Mode::Invalid, L"", 0, 0},
        {{L"--size", L"10001x700"}, Mode::Invalid, L"", 0, 0},
        {{L"--size", L"99999999999x700"}, Mode::Invalid, L"", 0, 0},
        {{L"--size", L"-5x700"}, Mode::Invalid, L"", 0, 0},
        {{L"--size", L"900x700x3"}, Mode::Invalid, L"", 0, 0},
        {{L"--size", L"900x700", L"--size", L"900x700"}, Mode::Invalid, L"", 0, 0},
        {{L"--bogus"}, Mode::Invalid, L"", 0, 0},
        {{L"--help", L"--screenshot", L"a.png"}, Mode::Invalid, L"", 0, 0},
        {{L"shot.png"}, Mode::Invalid, L"", 0, 0},
        {{L"--version", L"--size", L"900x700"}, Mode::Invalid, L"", 0, 0},
    };
    for (const Case& c : cases) {
        const DemoArguments parsed = pvwdemo::ParseArguments(c.arguments);
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        EXPECT_EQ(parsed.mode, c.mode);
        // The error text is empty exactly when the mode is not Invalid, so a caller may test
        // either.
        EXPECT_EQ(parsed.error.empty(), c.mode != Mode::Invalid);
        // After a refusal the other fields are not checked, so nothing should rely on their
        // values.
        if (c.mode == Mode::Invalid)
            continue;
        EXPECT_EQ(parsed.screenshotPath, c.path);
        EXPECT_EQ(parsed.width, c.width);
        EXPECT_EQ(parsed.height, c.height);
    }
}

// Looks for a part of the message only, so the wording around it may change. What must stay is the
// quoted argument or the name of the option at fault, and the absence of a line break.
TEST(Arguments, AnErrorSaysWhatIsWrongInOneLine) {
    const struct {
        std::vector<std::wstring> arguments;
        const wchar_t* says;
    } cases[] = {
        {{L"--bogus"}, L"unknown argument '--bogus'"},
        {{L"shot.png"}, L"unknown argument 'shot.png'"},
        {{L"--screenshot"}, L"--screenshot needs a value"},
        {{L"--size", L"9x"}, L"bad size '9x'"},
        {{L"--size", L"9x9", L"--size", L"9x9"}, L"--size given twice"},
        {{L"--help", L"--size", L"9x9"}, L"--help takes nothing else"},
    };
    // Keeps to refused command lines; an accepted one has an empty error, in which no fragment
    // would be found.
    for (const auto& c : cases) {
        const DemoArguments parsed = pvwdemo::ParseArguments(c.arguments);
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        EXPECT_NE(parsed.error.find(c.says), std::wstring::npos);
        EXPECT_EQ(parsed.error.find(L'\n'), std::wstring::npos);
    }
}

} // namespace
