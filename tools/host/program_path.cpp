/*
 * Replaces the running program's file name with the given one: C:\Tools\demo.exe and "pvw.dll"
 * give C:\Tools\pvw.dll.
 */
#include "program_path.h"

#include <windows.h>

namespace pvwhost {

std::wstring BesideProgram(const std::wstring& name) {
    wchar_t exe[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path(exe, length);
    const std::size_t slash = path.find_last_of(L"\\/");
    path = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
    return path + name;
}

} // namespace pvwhost
