#pragma once
// The controls of the settings page and the settings they stand for.
#include "host_settings.h"

#include <windows.h>

#include <string>

namespace pvwdemo {

// Fills the lists (the installed faces among them) and sets every control to settings. The
// number fields take only digits and the user's decimal separator from the keyboard.
void FillControls(HWND dialog, const DemoSettings& settings);

// The settings the controls show now; texts exactly as typed.
DemoSettings ReadControls(HWND dialog);

std::wstring TextOfControl(HWND control);

} // namespace pvwdemo
