#pragma once
// A picture of a whole window, frame and caption included, as a PNG file.
#include <windows.h>

#include <string>

namespace pvwdemo {

// False (with a reason) when the window has no size, cannot be read or the file not written.
bool SaveWindowPng(HWND window, const std::wstring& path, std::string* reason);

} // namespace pvwdemo
