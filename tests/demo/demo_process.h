#pragma once
// Runs pvw-demo.exe as a person or a script would, with a time limit, and scratch folders
// for what it writes.
#include "handles/kernel_handles.h"
#include "handles/window_handles.h"
#include "support/scratch_folder.h"

#include <windows.h>

#include <string>

namespace demotest {

// A started pvw-demo.exe; one still running when this ends is ended with it.
class DemoProcess {
public:
    // Starts program with the arguments on desktop (null: the caller's).
    DemoProcess(const std::wstring& program, const std::wstring& arguments,
                const wchar_t* desktop = nullptr);
    ~DemoProcess(); // ends the program first, then closes its handles
    DemoProcess(const DemoProcess&) = delete;
    DemoProcess& operator=(const DemoProcess&) = delete;

    bool started() const noexcept { return static_cast<bool>(process_); }
    DWORD threadId() const noexcept { return threadId_; }
    // Waits until the program waits for input (its page is up).
    bool WaitUntilIdle(DWORD timeLimitMs);
    // Waits for the end; false when the program outlived the limit (it is ended then).
    bool WaitForExit(DWORD timeLimitMs);
    DWORD exitCode() const;

private:
    pvw::unique_kernel_handle process_;
    pvw::unique_kernel_handle thread_;
    DWORD threadId_ = 0;
};

struct DemoRun {
    bool started = false;
    bool finished = false; // within the time limit; a late run is ended
    DWORD exitCode = 0;
};

// Runs program to its end, within the time limit.
DemoRun RunDemo(const std::wstring& program, const std::wstring& arguments,
                const wchar_t* desktop = nullptr, DWORD timeLimitMs = 60000);

// A desktop of its own: a window there does not depend on whatever other programs of the
// same Wine prefix have made of the default desktop.
class PrivateDesktop {
public:
    PrivateDesktop();
    bool ok() const noexcept { return static_cast<bool>(desktop_); }
    const wchar_t* name() const noexcept { return name_.c_str(); }

private:
    std::wstring name_;
    pvw::unique_hdesk desktop_;
};

// An empty folder under the temporary folder, removed with what is in it.
class ScratchFolder : public testsupport::ScratchFolder {
public:
    ScratchFolder() : testsupport::ScratchFolder(L"pvw-demo-test-") {}
};

bool FileExists(const std::wstring& path);

} // namespace demotest
