#pragma once
#include <string>

namespace pvwhost {

// A file in the running program's folder (name may hold a subfolder).
std::wstring BesideProgram(const std::wstring& name);

} // namespace pvwhost
