#include "own_desktop.h"

#include <string>
#include <vector>

namespace pvwdemo {

namespace {

bool RunningUnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::wstring CurrentDesktopName() {
    wchar_t name[256] = {};
    DWORD needed = 0;
    if (!GetUserObjectInformationW(GetThreadDesktop(GetCurrentThreadId()), UOI_NAME, name,
                                   sizeof name - sizeof name[0], &needed))
        return {};
    return name;
}

class Desktop {
public:
    explicit Desktop(const std::wstring& name)
        : desktop_(CreateDesktopW(name.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr)) {}
    ~Desktop() {
        if (desktop_ != nullptr)
            CloseDesktop(desktop_);
    }
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;
    bool ok() const noexcept { return desktop_ != nullptr; }

private:
    HDESK desktop_;
};

} // namespace

bool ShouldMoveToOwnDesktop() {
    return RunningUnderWine() && CurrentDesktopName() == L"Default";
}

std::optional<int> RunAgainOnOwnDesktop(DWORD timeLimitMs) {
    std::wstring name = L"pvw-demo-" + std::to_wstring(GetCurrentProcessId());
    Desktop desktop(name);
    if (!desktop.ok())
        return std::nullopt;
    wchar_t self[MAX_PATH] = {};
    if (GetModuleFileNameW(nullptr, self, MAX_PATH) == 0)
        return std::nullopt;
    const std::wstring commandLine = GetCommandLineW();
    std::vector<wchar_t> writable(commandLine.begin(), commandLine.end());
    writable.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.lpDesktop = name.data();
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(self, writable.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return std::nullopt;
    DWORD code = 3;
    if (WaitForSingleObject(process.hProcess, timeLimitMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &code);
    else
        TerminateProcess(process.hProcess, 3);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

} // namespace pvwdemo
