#pragma once
// The TrueType faces installed for the user, as the face list of the settings page offers them.
#include <string>
#include <vector>

namespace pvwdemo {

// Sorted, each face once; vertical ("@") variants left out.
std::vector<std::wstring> InstalledTrueTypeFaces();

} // namespace pvwdemo
