// The plug-in's exported functions; their names and ordinals are fixed by pvw.def.
#include "pvw.h"

#include "plugin/containment/fault_guard.h"
#include "plugin/entry_points.h"
#include "plugin/thread_primitives.h"

// libstdc++ frees its emergency exception pool here; the pool is allocated when the DLL is
// loaded and nothing else gives it back. libc++'s (ARM64) is a static array.
#if defined(__GLIBCXX__)
namespace __gnu_cxx {
void __freeres() noexcept;
} // namespace __gnu_cxx
#endif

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

BOOL WINAPI DllMain(HINSTANCE /*module*/, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) {
        pvw::InstallFaultTranslation();
    } else if (reason == DLL_THREAD_DETACH) {
        pvw::ReleaseThisThreadsValues();
    } else if (reason == DLL_PROCESS_DETACH && reserved == nullptr) {
        // Unloaded by FreeLibrary, while the process goes on: a handler left behind would
        // point into freed code, and all the runtime took from the process must go back.
        pvw::RemoveFaultTranslation();
        pvw::ReleaseEveryThreadsValues();
#if defined(__GLIBCXX__)
        __gnu_cxx::__freeres();
#endif
    }
    return TRUE;
}

} // extern "C"
