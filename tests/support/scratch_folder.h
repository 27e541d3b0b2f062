#pragma once
// Folders the tests write into, removed with the files in them.
#include "handles/kernel_handles.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace testsupport {

// The names in a folder but "." and "..", sorted.
inline std::vector<std::wstring> NamesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    const pvw::unique_find search(FindFirstFileW((folder + L"\\*").c_str(), &found));
    if (!search)
        return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(name);
    } while (FindNextFileW(search.get(), &found));
    std::sort(names.begin(), names.end());
    return names;
}

// Removes the files in a folder, then the folder (once it is empty).
inline void RemoveFolder(const std::wstring& folder) {
    for (const std::wstring& name : NamesIn(folder))
        DeleteFileW((folder + L"\\" + name).c_str());
    RemoveDirectoryW(folder.c_str());
}

// An empty folder of its own under the temporary folder, removed with what is in it.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::wstring& prefix) {
        static int made = 0;
        wchar_t temporary[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temporary);
        path_ = std::wstring(temporary) + prefix + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(++made);
        CreateDirectoryW(path_.c_str(), nullptr);
    }
    ~ScratchFolder() { RemoveFolder(path_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::wstring& path() const noexcept { return path_; }
    std::wstring File(const std::wstring& name) const { return path_ + L"\\" + name; }
    // The names of what is in it, sorted.
    std::vector<std::wstring> Files() const { return NamesIn(path_); }

private:
    std::wstring path_;
};

} // namespace testsupport
