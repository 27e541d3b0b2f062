/*
 * Loads the plug-in DLL and looks up its three entry points, by name or by ordinal. If the load
 * fails, the constructor returns early and the pointers keep their null defaults, so ok() is
 * false; one missing export has the same effect.
 */
#include "plugin_library.h"

#include "program_path.h"

namespace pvwhost {

std::wstring PluginLibrary::DefaultPath() {
    return BesideProgram(L"pvw.dll");
}

PluginLibrary::PluginLibrary(const std::wstring& path, Resolve how)
    : module_(LoadLibraryW(path.c_str())) {
    if (!module_)
        return;
    // Through void* so that the cast from FARPROC to the real signature is explicit.
    const auto find = [this, how](const char* name, int ordinal) {
        // GetProcAddress takes an ordinal in place of the name pointer, packed by
        // MAKEINTRESOURCEA.
        return reinterpret_cast<void*>(GetProcAddress(
            module_.get(),
            how == Resolve::ByName ? name : MAKEINTRESOURCEA(static_cast<WORD>(ordinal))));
    };
    create =
        reinterpret_cast<PFN_PVW_CreateObject>(find("PVW_CreateObject", PVW_ORDINAL_CREATE_OBJECT));
    paint = reinterpret_cast<PFN_PVW_PaintImage>(find("PVW_PaintImage", PVW_ORDINAL_PAINT_IMAGE));
    release = reinterpret_cast<PFN_PVW_ReleaseObject>(
        find("PVW_ReleaseObject", PVW_ORDINAL_RELEASE_OBJECT));
}

} // namespace pvwhost
