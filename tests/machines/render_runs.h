#pragma once
// Runs of pvw-render.exe, several at a time, each with its own output file.
#include <cstdint>
#include <string>
#include <vector>

namespace machines {

struct RenderRun {
    std::wstring tool; // path of pvw-render.exe
    std::vector<std::wstring> arguments;
    unsigned long exitCode = 0;
    bool started = false;
};

// Runs them all, at most `parallel` at a time, in `directory`; a run that hangs is ended.
void RunAll(std::vector<RenderRun>& runs, const std::wstring& directory, int parallel);

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB, rows from the top
    bool ok() const { return width > 0 && height > 0; }
};

// The PNG file decoded, or an empty picture.
Picture ReadPng(const std::wstring& path);

} // namespace machines
