#pragma once
#include <string>

namespace pvwhost {

// "major.minor.patch" from a file's version information (FILEVERSION), empty when it has none.
std::wstring FileVersionText(const std::wstring& path);

} // namespace pvwhost
