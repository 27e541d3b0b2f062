// pvw-demo.exe started the way a script starts it, for the runs that open no window.
#include "demo/demo_process.h"
#include "pvw_host.h"

#include <gtest/gtest.h>

namespace {

using demotest::RunDemo;

// Resolved during static initialisation, before main runs.
const std::wstring kDemo = pvwhost::BesideProgram(L"pvw-demo.exe");

// Exit code 2 stands for refused arguments and 0 for help and version. A run that opened the page
// would wait for a user, hit the 30-second limit and fail the finished check.
TEST(CommandLine, HelpSucceedsAndBadArgumentsFailWithoutOpeningThePage) {
    struct Case {
        const wchar_t* arguments;
        DWORD exitCode;
    };
    const Case cases[] = {
        {L"--help", 0},
        {L"--version", 0},
        {L"--bogus", 2},
        {L"--screenshot", 2},
        {L"--screenshot a.png --size 12", 2},
    };
    for (const Case& c : cases) {
        const demotest::DemoRun run = RunDemo(kDemo, c.arguments, nullptr, 30000);
        ASSERT_TRUE(run.started);
        EXPECT_TRUE(run.finished) << c.arguments;
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
    }
}

// The program is copied alone into an empty folder, so no plug-in lies beside it. The arguments
// are valid, hence exit code 1 instead of 2. The path is quoted because the temporary folder may
// contain spaces.
TEST(CommandLine, ScreenshotWithoutThePlugInFailsAndWritesNothing) {
    demotest::ScratchFolder folder;
    const std::wstring lonely = folder.File(L"pvw-demo.exe");
    ASSERT_TRUE(CopyFileW(kDemo.c_str(), lonely.c_str(), FALSE));
    const std::wstring shot = folder.File(L"shot.png");
    const demotest::DemoRun run =
        RunDemo(lonely, L"--screenshot \"" + shot + L"\"", nullptr, 30000);
    ASSERT_TRUE(run.started);
    EXPECT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_FALSE(demotest::FileExists(shot));
}

} // namespace
