// The plug-in's exported functions; their names and ordinals are fixed by pvw.def.
#include "pvw.h"

#include "plugin/entry_points.h"
#include "plugin/fault_guard.h"

namespace {

pvw::PreviewImage* FromHandle(PVW_OBJECT object) {
    return reinterpret_cast<pvw::PreviewImage*>(object);
}

} // namespace

extern "C" {

PVW_OBJECT PVW_CALL PVW_CreateObject(void) {
    return reinterpret_cast<PVW_OBJECT>(pvw::CreateObject());
}

int PVW_CALL PVW_PaintImage(PVW_OBJECT object, const PropertyNode* list, HDC target) {
    return pvw::PaintImage(FromHandle(object), list, target);
}

void PVW_CALL PVW_ReleaseObject(PVW_OBJECT object) {
    pvw::ReleaseObject(FromHandle(object));
}

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        pvw::InstallFaultTranslation();
        DisableThreadLibraryCalls(module);
    } else if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
        // Unloaded by FreeLibrary: a handler left behind would point into freed code.
        pvw::RemoveFaultTranslation();
    }
    return TRUE;
}

} // extern "C"
