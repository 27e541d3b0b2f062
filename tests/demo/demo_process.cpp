/*
 * Starts a program, waits for it under a time limit and makes sure it does not outlive its
 * DemoProcess object. The constructor leaves the handles empty when the start fails, and the other
 * methods check started() before they touch the process. RunDemo joins the steps for a run to the
 * end.
 */
#include "demo/demo_process.h"

#include <vector>

namespace demotest {

DemoProcess::DemoProcess(const std::wstring& program, const std::wstring& arguments,
                         const wchar_t* desktop) {
    const std::wstring commandLine = L"\"" + program + L"\" " + arguments;
    // CreateProcessW may write to the command line, so it gets a terminated buffer of its own.
    std::vector<wchar_t> writable(commandLine.begin(), commandLine.end());
    writable.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.lpDesktop = const_cast<wchar_t*>(desktop);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), writable.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process))
        return;
    process_.reset(process.hProcess);
    thread_.reset(process.hThread);
    threadId_ = process.dwThreadId;
}

DemoProcess::~DemoProcess() {
    if (!started())
        return;
    if (WaitForSingleObject(process_.get(), 0) != WAIT_OBJECT_0) {
        TerminateProcess(process_.get(), 99);
        WaitForSingleObject(process_.get(), 5000);
    }
}

bool DemoProcess::WaitUntilIdle(DWORD timeLimitMs) {
    return started() && WaitForInputIdle(process_.get(), timeLimitMs) == 0;
}

bool DemoProcess::WaitForExit(DWORD timeLimitMs) {
    if (!started())
        return false;
    if (WaitForSingleObject(process_.get(), timeLimitMs) == WAIT_OBJECT_0)
        return true;
    // TerminateProcess returns before the process is gone, so a short wait follows. Exit code 99
    // marks a run that was ended by force.
    TerminateProcess(process_.get(), 99);
    WaitForSingleObject(process_.get(), 5000);
    return false;
}

DWORD DemoProcess::exitCode() const {
    DWORD code = STILL_ACTIVE;
    if (started())
        GetExitCodeProcess(process_.get(), &code);
    return code;
}

DemoRun RunDemo(const std::wstring& program, const std::wstring& arguments, const wchar_t* desktop,
                DWORD timeLimitMs) {
    DemoProcess process(program, arguments, desktop);
    DemoRun run;
    run.started = process.started();
    run.finished = process.WaitForExit(timeLimitMs);
    // Read only after the wait; a process still running would report STILL_ACTIVE.
    run.exitCode = process.exitCode();
    return run;
}

PrivateDesktop::PrivateDesktop()
    : name_(L"pvw-demo-test-" + std::to_wstring(GetCurrentProcessId())),
      desktop_(CreateDesktopW(name_.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr)) {}

bool FileExists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace demotest
