// The x86 and the x64 plug-in paint the same pixels: each machine's render tool paints the
// table of settings and the contact sheet, and the pictures are compared pixel for pixel.
#include "machines/picture_cases.h"
#include "machines/render_runs.h"
#include "support/scratch_folder.h"
#include "support/test_pictures.h"

#include "pvw_host.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

using machines::Picture;
using machines::PictureCase;
using machines::RenderRun;

// Each run is a Wine process of a tenth of a second or so: a few at a time.
constexpr int kParallelRuns = 6;

std::wstring Folder(const std::wstring& path) {
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

std::wstring X86Tool() {
    return Folder(pvwhost::PluginLibrary::DefaultPath()) + L"pvw-render.exe";
}

// The x64 tree's tools, given relative to this program's folder.
std::wstring X64Tool() {
    const char* relative = std::getenv("PVW_X64_TOOLS");
    return Folder(pvwhost::PluginLibrary::DefaultPath()) +
           pvwhost::FromUtf8(relative != nullptr ? relative : "../x64/bin") + L"/pvw-render.exe";
}

// The folder the pictures go to, in the build tree (test-pictures/machine-pictures). Pictures
// that differ stay there to be looked at; the others are removed.
class PictureFolder {
public:
    PictureFolder() : path_(TestPicturePath(L"machine-pictures")) {
        Clear();
        CreateDirectoryW(path_.c_str(), nullptr);
    }
    ~PictureFolder() {
        if (!keep_)
            Clear();
    }
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;

    const std::wstring& path() const { return path_; }
    std::wstring File(const std::wstring& name) const { return path_ + L"\\" + name; }
    void Keep() { keep_ = true; }

private:
    void Clear() { testsupport::RemoveFolder(path_); }
    std::wstring path_;
    bool keep_ = false;
};

std::wstring PictureName(const char* machine, std::size_t index) {
    return pvwhost::FromUtf8(machine) + L"-" + std::to_wstring(index) + L".png";
}

RenderRun CaseRun(const std::wstring& tool, const PictureCase& c, const std::wstring& out) {
    RenderRun run;
    run.tool = tool;
    run.arguments = {L"--size", std::to_wstring(c.width) + L"x" + std::to_wstring(c.height),
                     L"--out", out};
    for (const auto& [key, value] : c.settings)
        run.arguments.push_back(key + L"=" + value);
    return run;
}

// How two pictures of the same settings differ, or "" when they don't.
std::string Difference(const Picture& x86, const Picture& x64) {
    if (!x86.ok() || !x64.ok())
        return std::string("no picture from ") + (x86.ok() ? "x64" : "x86");
    if (x86.width != x64.width || x86.height != x64.height)
        return "sizes differ";
    std::size_t differ = 0, first = 0;
    for (std::size_t i = 0; i < x86.pixels.size(); ++i)
        if (x86.pixels[i] != x64.pixels[i] && differ++ == 0)
            first = i;
    if (differ == 0)
        return "";
    return std::to_string(differ) + " pixels differ, the first at (" +
           std::to_string(first % x86.width) + ", " + std::to_string(first / x86.width) + ")";
}

TEST(MachinePictures, BothToolsAreThere) {
    for (const std::wstring& tool : {X86Tool(), X64Tool()}) {
        EXPECT_NE(GetFileAttributesW(tool.c_str()), INVALID_FILE_ATTRIBUTES)
            << pvwhost::ToUtf8(tool);
    }
}

TEST(MachinePictures, TheTableOfSettingsAndTheContactSheetPaintAlike) {
    const std::vector<PictureCase>& cases = machines::PictureCases();
    PictureFolder folder;
    std::vector<RenderRun> runs;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        runs.push_back(CaseRun(X86Tool(), cases[i], PictureName("x86", i)));
        runs.push_back(CaseRun(X64Tool(), cases[i], PictureName("x64", i)));
    }
    runs.push_back({X86Tool(), {L"--sheet", L"x86-sheet.png"}});
    runs.push_back({X64Tool(), {L"--sheet", L"x64-sheet.png"}});
    machines::RunAll(runs, folder.path(), kParallelRuns);
    for (const RenderRun& run : runs) {
        ASSERT_TRUE(run.started && run.exitCode == 0)
            << pvwhost::ToUtf8(run.tool) << " " << pvwhost::ToUtf8(run.arguments.back())
            << " exit code " << run.exitCode;
    }

    std::vector<std::string> differing;
    std::set<std::vector<std::uint32_t>> distinct;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const PictureCase& c = cases[i];
        const Picture x86 = machines::ReadPng(folder.File(PictureName("x86", i)));
        const Picture x64 = machines::ReadPng(folder.File(PictureName("x64", i)));
        ASSERT_TRUE(x86.ok() && x86.width == c.width && x86.height == c.height) << c.name;
        const std::string difference = Difference(x86, x64);
        if (!difference.empty())
            differing.push_back(std::to_string(i) + " " + c.name + ": " + difference);
        distinct.insert(x86.pixels);
    }
    const Picture x86Sheet = machines::ReadPng(folder.File(L"x86-sheet.png"));
    const Picture x64Sheet = machines::ReadPng(folder.File(L"x64-sheet.png"));
    ASSERT_TRUE(x86Sheet.ok());
    const std::string sheetDifference = Difference(x86Sheet, x64Sheet);
    if (!sheetDifference.empty())
        differing.push_back("contact sheet: " + sheetDifference);

    std::string report;
    for (const std::string& line : differing)
        report += "\n  " + line;
    EXPECT_TRUE(differing.empty())
        << differing.size() << " of " << cases.size() + 1
        << " pictures differ (kept in test-pictures/machine-pictures/ in the build tree):"
        << report;
    if (!differing.empty())
        folder.Keep();
    // Not the same few pictures compared over and over: the settings reached the plug-in.
    // (Some cases paint alike on purpose, and the tiniest texts leave an empty page.)
    EXPECT_GT(distinct.size(), cases.size() * 4 / 5);
}

} // namespace
