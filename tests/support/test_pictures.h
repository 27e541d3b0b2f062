#pragma once
// Where a test leaves pictures to look at: test-pictures/ in the build tree, beside the bin/
// folder that holds the test, whatever the current directory.
#include <windows.h>

#include <string>

inline std::wstring TestPicturePath(const std::wstring& name) {
    wchar_t module[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, module, MAX_PATH);
    std::wstring folder(module, length);
    // Drop the executable's name, then bin.
    for (int up = 0; up < 2; ++up) {
        const std::size_t slash = folder.find_last_of(L"\\/");
        folder.erase(slash == std::wstring::npos ? 0 : slash);
    }
    folder += L"\\test-pictures";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder + L"\\" + name;
}
