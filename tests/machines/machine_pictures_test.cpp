// Every machine's plug-in paints the same pixels. A machine's programs run only in its own Wine
// (an x86 process starts no ARM64 program), so the test has two halves: each machine's build
// of this program paints the table of settings and the contact sheet with the render tool
// beside it into one shared folder (MachinePictures.Paint), and the x86 build then compares
// every machine's pictures with the x86 ones pixel for pixel (MachinePictures.Compare).
//   PVW_MACHINE_PICTURES: the shared folder, relative to this program's folder
//   PVW_MACHINE: the machine that paints;  PVW_COMPARED_MACHINES: "x64,arm64" for Compare
#include "machines/picture_cases.h"
#include "machines/render_runs.h"

#include "pvw_host.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using machines::Picture;
using machines::PictureCase;
using machines::RenderRun;

// Each run is a Wine process of a tenth of a second or so (seconds under emulation): a few at
// a time.
constexpr int kParallelRuns = 6;

std::wstring Folder(const std::wstring& path) {
    return path.substr(0, path.find_last_of(L"\\/") + 1);
}

std::string Environment(const char* name, const char* otherwise) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : otherwise;
}

std::wstring OwnTool() {
    return Folder(pvwhost::PluginLibrary::DefaultPath()) + L"pvw-render.exe";
}

std::wstring SharedFolder() {
    std::wstring path =
        Folder(pvwhost::PluginLibrary::DefaultPath()) +
        pvwhost::FromUtf8(Environment("PVW_MACHINE_PICTURES", "../test-pictures/machine-pictures"));
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    return path;
}

std::wstring File(const std::wstring& name) {
    return SharedFolder() + L"\\" + name;
}

// Removes the files of one machine ("x64-*"), or all of them; the folder too when asked (the
// other machines may be painting into it meanwhile).
void Clear(const std::wstring& pattern, bool folderToo) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(File(pattern).c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            DeleteFileW(File(found.cFileName).c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    if (folderToo)
        RemoveDirectoryW(SharedFolder().c_str());
}

std::wstring PictureName(const std::string& machine, std::size_t index) {
    return pvwhost::FromUtf8(machine) + L"-" + std::to_wstring(index) + L".png";
}

std::wstring SheetName(const std::string& machine) {
    return pvwhost::FromUtf8(machine) + L"-sheet.png";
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

// How a machine's picture differs from the x86 one of the same settings, or "" when it doesn't.
std::string Difference(const Picture& x86, const Picture& other, const std::string& machine) {
    if (!x86.ok() || !other.ok())
        return "no picture from " + (x86.ok() ? machine : std::string("x86"));
    if (x86.width != other.width || x86.height != other.height)
        return "sizes differ";
    std::size_t differ = 0, first = 0;
    for (std::size_t i = 0; i < x86.pixels.size(); ++i)
        if (x86.pixels[i] != other.pixels[i] && differ++ == 0)
            first = i;
    if (differ == 0)
        return "";
    return std::to_string(differ) + " pixels differ, the first at (" +
           std::to_string(first % x86.width) + ", " + std::to_string(first / x86.width) + ")";
}

TEST(MachinePictures, Paint) {
    const std::string machine = Environment("PVW_MACHINE", "x86");
    ASSERT_NE(GetFileAttributesW(OwnTool().c_str()), INVALID_FILE_ATTRIBUTES)
        << pvwhost::ToUtf8(OwnTool());
    Clear(pvwhost::FromUtf8(machine) + L"-*", false);
    // In a fresh tree test-pictures/ does not exist yet.
    const std::wstring parent = SharedFolder().substr(0, SharedFolder().find_last_of(L'\\'));
    CreateDirectoryW(parent.c_str(), nullptr);
    ASSERT_TRUE(CreateDirectoryW(SharedFolder().c_str(), nullptr) ||
                GetLastError() == ERROR_ALREADY_EXISTS)
        << pvwhost::ToUtf8(SharedFolder());

    const std::vector<PictureCase>& cases = machines::PictureCases();
    std::vector<RenderRun> runs;
    for (std::size_t i = 0; i < cases.size(); ++i)
        runs.push_back(CaseRun(OwnTool(), cases[i], PictureName(machine, i)));
    runs.push_back({OwnTool(), {L"--sheet", SheetName(machine)}});
    machines::RunAll(runs, SharedFolder(), kParallelRuns);
    for (const RenderRun& run : runs) {
        ASSERT_TRUE(run.started && run.exitCode == 0)
            << pvwhost::ToUtf8(run.tool) << " " << pvwhost::ToUtf8(run.arguments.back())
            << " exit code " << run.exitCode;
    }

    std::set<std::vector<std::uint32_t>> distinct;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const PictureCase& c = cases[i];
        const Picture picture = machines::ReadPng(File(PictureName(machine, i)));
        ASSERT_TRUE(picture.ok() && picture.width == c.width && picture.height == c.height)
            << c.name;
        distinct.insert(picture.pixels);
    }
    ASSERT_TRUE(machines::ReadPng(File(SheetName(machine))).ok());
    // Not the same few pictures over and over: the settings reached the plug-in.
    // (Some cases paint alike on purpose, and the tiniest texts leave an empty page.)
    EXPECT_GT(distinct.size(), cases.size() * 4 / 5);
}

TEST(MachinePictures, Compare) {
    std::vector<std::string> machinesCompared;
    std::stringstream list(Environment("PVW_COMPARED_MACHINES", "x64"));
    for (std::string machine; std::getline(list, machine, ',');)
        if (!machine.empty())
            machinesCompared.push_back(machine);
    const std::vector<PictureCase>& cases = machines::PictureCases();

    std::vector<std::string> differing;
    for (const std::string& machine : machinesCompared) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const std::string difference =
                Difference(machines::ReadPng(File(PictureName("x86", i))),
                           machines::ReadPng(File(PictureName(machine, i))), machine);
            if (!difference.empty())
                differing.push_back(machine + " " + std::to_string(i) + " " + cases[i].name + ": " +
                                    difference);
        }
        const std::string sheet = Difference(machines::ReadPng(File(SheetName("x86"))),
                                             machines::ReadPng(File(SheetName(machine))), machine);
        if (!sheet.empty())
            differing.push_back(machine + " contact sheet: " + sheet);
    }

    std::string report;
    for (const std::string& line : differing)
        report += "\n  " + line;
    EXPECT_TRUE(differing.empty())
        << differing.size() << " of " << (cases.size() + 1) * machinesCompared.size()
        << " pictures differ from the x86 ones (kept in test-pictures/machine-pictures/ in the "
           "build tree):"
        << report;
    // Pictures that differ stay to be looked at; the others are removed.
    if (differing.empty())
        Clear(L"*", true);
}

} // namespace
