#pragma once
// Screenshots under Wine, on a desktop of the demo's own.
//
// Under Wine, a desktop that another program of the same prefix opened without a display can
// show no window for as long as that program runs, and a process is bound to the display of
// the desktop it starts on. A desktop that this process makes gets this process's display.
#include <windows.h>

#include <optional>

namespace pvwdemo {

// Under Wine and on the default desktop (a desktop chosen by whoever started us is kept).
bool ShouldMoveToOwnDesktop();

// Runs this program again, with the same command line, on a new desktop and waits for it:
// its exit code, or nothing when it could not be started. A run past the limit is ended
// and gives 3.
std::optional<int> RunAgainOnOwnDesktop(DWORD timeLimitMs);

} // namespace pvwdemo
