#pragma once
#include <string>

namespace pvwhost {

// UTF-8 <-> UTF-16 for arguments and files.
std::wstring FromUtf8(const std::string& text);
std::string ToUtf8(const std::wstring& text);

} // namespace pvwhost
