// A program that leaves a child behind, as a test whose Wine starts a service that outlives
// it: it starts itself again with --linger, detached (Wine gives such a process a session of
// its own, as its services have, which keeps the standard error it inherited), waits until
// that child runs and ends; with --hang it then waits for ever itself. The child waits for
// ever.
#include "handles/kernel_handles.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::wstring StartedEventName(DWORD parentId) {
    return L"Local\\pvw-lingering-child-" + std::to_wstring(parentId);
}

int Linger(DWORD parentId) {
    const pvw::unique_kernel_handle started(
        OpenEventW(EVENT_MODIFY_STATE, FALSE, StartedEventName(parentId).c_str()));
    if (started)
        SetEvent(started.get());
    Sleep(INFINITE);
    return 0;
}

bool StartLingeringChild() {
    const pvw::unique_kernel_handle started(
        CreateEventW(nullptr, TRUE, FALSE, StartedEventName(GetCurrentProcessId()).c_str()));
    wchar_t self[MAX_PATH] = {};
    if (!started || GetModuleFileNameW(nullptr, self, MAX_PATH) == 0)
        return false;
    const std::wstring commandLine =
        L"\"" + std::wstring(self) + L"\" --linger " + std::to_wstring(GetCurrentProcessId());
    std::vector<wchar_t> writable(commandLine.begin(), commandLine.end());
    writable.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(self, writable.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS, nullptr,
                        nullptr, &startup, &process))
        return false;
    const pvw::unique_kernel_handle thread(process.hThread);
    const pvw::unique_kernel_handle child(process.hProcess);
    return WaitForSingleObject(started.get(), 60000) == WAIT_OBJECT_0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--linger") == 0)
        return Linger(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)));
    if (!StartLingeringChild()) {
        std::printf("could not start the lingering child\n");
        return 1;
    }
    std::printf("the lingering child runs\n");
    std::fflush(stdout);
    if (argc == 2 && std::strcmp(argv[1], "--hang") == 0)
        Sleep(INFINITE);
    return 0;
}
