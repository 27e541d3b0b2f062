/*
 * Detects Wine's default desktop and can rerun this executable on a newly created one, waiting for
 * the child and handing back its exit code. The child sees a desktop name other than "Default", so
 * the same check does not make it start yet another copy. A failure before the child runs yields
 * nothing, which lets the caller carry on in its own process.
 */
#include "own_desktop.h"

#include "handles/kernel_handles.h"
#include "handles/window_handles.h"

#include <string>
#include <vector>

namespace pvwdemo {

namespace {

bool RunningUnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    // Wine's ntdll exports this function; the one in Windows does not.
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

} // namespace

bool ShouldMoveToOwnDesktop() {
    return RunningUnderWine() && CurrentDesktopName() == L"Default";
}

std::optional<int> RunAgainOnOwnDesktop(DWORD timeLimitMs) {
    // The process id keeps the desktops of simultaneous runs apart.
    std::wstring name = L"pvw-demo-" + std::to_wstring(GetCurrentProcessId());
    const pvw::unique_hdesk desktop(
        CreateDesktopW(name.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr));
    if (!desktop)
        return std::nullopt;
    wchar_t self[MAX_PATH] = {};
    if (GetModuleFileNameW(nullptr, self, MAX_PATH) == 0)
        return std::nullopt;
    const std::wstring commandLine = GetCommandLineW();
    // CreateProcessW may write into its command line, so it gets a mutable copy with its own
    // terminator.
    std::vector<wchar_t> writable(commandLine.begin(), commandLine.end());
    writable.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.lpDesktop = name.data();
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(self, writable.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return std::nullopt;
    const pvw::unique_kernel_handle thread(process.hThread);
    const pvw::unique_kernel_handle child(process.hProcess);
    DWORD code = 3;
    if (WaitForSingleObject(child.get(), timeLimitMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(child.get(), &code);
    else
        TerminateProcess(child.get(), 3);
    return static_cast<int>(code);
}

} // namespace pvwdemo
