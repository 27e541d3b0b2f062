// pvw-demo: the pattern settings page of a printer driver, with the plug-in's live preview.
//   pvw-demo.exe                      opens the page
//   pvw-demo.exe --screenshot FILE    opens it with the defaults, saves it as a PNG and exits
//   --size WIDTHxHEIGHT               the window size (either mode)
#include "arguments.h"
#include "own_desktop.h"
#include "preview_control.h"
#include "pvw_host.h"
#include "settings_dialog.h"

#include <windows.h>

#include <commctrl.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// A screenshot run that has not finished by then never will: the page is gone for good.
const DWORD kScreenshotTimeLimitMs = 30000;

// Ends the process when the guarded work outlives its time limit.
class Watchdog {
public:
    explicit Watchdog(DWORD limitMs)
        : thread_([this, limitMs] {
              std::unique_lock<std::mutex> lock(mutex_);
              if (!done_.wait_for(lock, std::chrono::milliseconds(limitMs),
                                  [this] { return finished_; })) {
                  std::fputs("pvw-demo: timed out\n", stderr);
                  std::fflush(stderr);
                  TerminateProcess(GetCurrentProcess(), 3);
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        done_.notify_one();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

int Run(HINSTANCE instance, const pvwdemo::DemoArguments& arguments) {
    const bool screenshot = arguments.mode == pvwdemo::DemoArguments::Mode::Screenshot;
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS};
    if (!InitCommonControlsEx(&controls) || !pvwdemo::RegisterPreviewClass(instance)) {
        std::fputs("pvw-demo: the common controls could not be set up\n", stderr);
        return 1;
    }
    pvwhost::PluginLibrary library;
    if (!library.ok()) {
        // The page still opens for a person, with a notice in place of the preview.
        std::fputs("pvw-demo: pvw.dll not found beside pvw-demo.exe, or without its exports\n",
                   stderr);
        if (screenshot)
            return 1;
    }
    pvwdemo::PreviewSource source(library);
    const int result =
        pvwdemo::RunSettingsDialog(instance, source, pvwdemo::DemoSettings{}, arguments);
    if (result == pvwdemo::kPageNotCreated) {
        std::fputs("pvw-demo: the settings page could not be created: no display, or (under Wine)\n"
                   "  another program of this prefix holds the desktop without one\n",
                   stderr);
        return 1;
    }
    return result;
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    // A fault must end the run, not wait for someone to close an error box.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    const pvwdemo::DemoArguments arguments =
        pvwdemo::ParseArguments(pvwhost::CommandLineArguments());
    switch (arguments.mode) {
    case pvwdemo::DemoArguments::Mode::Help:
        std::fputs(pvwdemo::kUsage, stdout);
        return 0;
    case pvwdemo::DemoArguments::Mode::Version:
        std::fputs("pvw-demo " PVW_VERSION_STRING "\n", stdout);
        return 0;
    case pvwdemo::DemoArguments::Mode::Invalid:
        std::fputs(("pvw-demo: " + pvwhost::ToUtf8(arguments.error) + " (see --help)\n").c_str(),
                   stderr);
        return 2;
    case pvwdemo::DemoArguments::Mode::Screenshot: {
        if (pvwdemo::ShouldMoveToOwnDesktop())
            if (const auto code = pvwdemo::RunAgainOnOwnDesktop(kScreenshotTimeLimitMs + 5000))
                return *code;
        Watchdog watchdog(kScreenshotTimeLimitMs);
        return Run(instance, arguments);
    }
    case pvwdemo::DemoArguments::Mode::Interactive:
        break;
    }
    return Run(instance, arguments);
}
