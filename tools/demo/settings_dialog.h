#pragma once
// The modal pattern settings page.
#include "arguments.h"
#include "host_settings.h"
#include "preview_control.h"

#include <windows.h>

#include <string>

namespace pvwdemo {

// Shows the page with the given settings until OK or Cancel, at the size asked for. In
// screenshot mode the page paints once, saves itself as a PNG and closes: 0 when the picture
// holds a preview painted by the plug-in, 1 otherwise. Interactive runs give 0, and
// kPageNotCreated means that no window could be made.
const int kPageNotCreated = -1;
int RunSettingsDialog(HINSTANCE instance, PreviewSource& source, const DemoSettings& initial,
                      const DemoArguments& arguments);

} // namespace pvwdemo
