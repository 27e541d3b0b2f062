#pragma once
#include <string>
#include <vector>

namespace pvwhost {

// The program's arguments after its name, as wide strings whatever the console's code page.
std::vector<std::wstring> CommandLineArguments();

} // namespace pvwhost
