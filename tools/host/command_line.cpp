/*
 * Splits the process's command line with the shell's own quoting rules and copies what follows the
 * program name, giving an empty list if the split fails.
 */
#include "command_line.h"

#include "handles/kernel_handles.h"

#include <windows.h>

#include <shellapi.h>

namespace pvwhost {

std::vector<std::wstring> CommandLineArguments() {
    int count = 0;
    const pvw::unique_hlocal<LPWSTR*> arguments(CommandLineToArgvW(GetCommandLineW(), &count));
    std::vector<std::wstring> result;
    for (int i = 1; arguments && i < count; ++i)
        result.emplace_back(arguments.get()[i]);
    return result;
}

} // namespace pvwhost
