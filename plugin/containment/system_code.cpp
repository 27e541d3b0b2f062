/*
 * Tells whether a fault's instruction lies in a module under the Windows folder, by comparing the
 * start of the module's path with a stored prefix. FindSystemCode has to store that prefix first;
 * until it succeeds, no fault counts as the system's.
 */
#include "plugin/containment/system_code.h"

namespace pvw::fault {

namespace {

// The Windows folder with its separator, as the loader names its modules.
wchar_t g_systemFolder[MAX_PATH + 1] = {};
int g_systemFolderLength = 0;

// Floating-point faults are not listed, so one inside a system module is not counted.
bool IsProcessorFault(DWORD code) noexcept {
    switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
    case EXCEPTION_IN_PAGE_ERROR:
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_ARRAY_BOUNDS_EXCEEDED:
    case EXCEPTION_STACK_OVERFLOW:
        return true;
    default:
        return false;
    }
}

bool IsInSystemFolder(const void* address) noexcept {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module))
        return false; // no module: generated code, a host's
    wchar_t path[MAX_PATH + 1];
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    // A length of MAX_PATH means the path was cut off. A path shorter than the prefix cannot
    // match, and comparing it would read past its end.
    if (length == 0 || length >= MAX_PATH || static_cast<int>(length) < g_systemFolderLength)
        return false;
    return CompareStringOrdinal(path, g_systemFolderLength, g_systemFolder, g_systemFolderLength,
                                TRUE) == CSTR_EQUAL;
}

} // namespace

bool FindSystemCode() noexcept {
    // The size passed leaves room for the separator added below; a result that large means the
    // folder did not fit.
    const UINT length = GetSystemWindowsDirectoryW(g_systemFolder, MAX_PATH - 1);
    if (length == 0 || length >= MAX_PATH - 1)
        return false;
    if (g_systemFolder[length - 1] != L'\\')
        g_systemFolder[length] = L'\\';
    g_systemFolderLength = static_cast<int>(lstrlenW(g_systemFolder));
    return true;
}

bool IsSystemCodeFault(const EXCEPTION_RECORD* record) noexcept {
    return g_systemFolderLength > 0 && IsProcessorFault(record->ExceptionCode) &&
           IsInSystemFolder(record->ExceptionAddress);
}

} // namespace pvw::fault
