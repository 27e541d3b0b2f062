#pragma once
// Owners of kernel objects, files, searches, modules and local memory.
#include "handles/unique_handle.h"

#include <windows.h>

namespace pvw {

// The traits of a kind that fails with INVALID_HANDLE_VALUE, which is then no handle to give
// back either.
template <auto Close> struct invalid_value_traits {
    using type = HANDLE;
    static type invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void close(type handle) noexcept { Close(handle); }
};

// A process, thread or event: null when there is none.
using unique_kernel_handle = unique_handle<null_none_traits<HANDLE, &CloseHandle>>;
// A file from CreateFileW.
using unique_file = unique_handle<invalid_value_traits<&CloseHandle>>;
// A search from FindFirstFileW.
using unique_find = unique_handle<invalid_value_traits<&FindClose>>;
// A library from LoadLibraryW.
using unique_hmodule = unique_handle<null_none_traits<HMODULE, &FreeLibrary>>;
// Memory the system allocated with LocalAlloc for the caller (CommandLineToArgvW).
template <class Pointer> using unique_hlocal = unique_handle<null_none_traits<Pointer, &LocalFree>>;

} // namespace pvw
