/* A host that hands pvw.dll (the one beside it) a settings list pointing nowhere, and prints
 * what a crash reporter would record of the fault inside the plug-in: its code, its address
 * and the module holding it with the base it was loaded at. The plug-in contains the fault,
 * so the paint fails and the host goes on. Exit status 0 when exactly that happened. */
#include <stdio.h>
#include <windows.h>

#include "pvw.h"

static int g_reports = 0;

static LONG CALLBACK ReportFault(EXCEPTION_POINTERS* info) {
    const EXCEPTION_RECORD* record = info->ExceptionRecord;
    HMODULE module = NULL;
    wchar_t name[MAX_PATH] = L"?";
    if (record->ExceptionCode != EXCEPTION_ACCESS_VIOLATION)
        return EXCEPTION_CONTINUE_SEARCH;
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                               GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           (LPCWSTR)record->ExceptionAddress, &module))
        GetModuleFileNameW(module, name, MAX_PATH);
    printf("fault 0x%08lx at %p in %ls loaded at %p\n", (unsigned long)record->ExceptionCode,
           record->ExceptionAddress, name, (void*)module);
    fflush(stdout);
    ++g_reports;
    return EXCEPTION_CONTINUE_SEARCH;
}

int main(void) {
    const PropertyNode* nowhere = (const PropertyNode*)(ULONG_PTR)0x10;
    HMODULE dll = LoadLibraryW(L"pvw.dll");
    PFN_PVW_CreateObject create;
    PFN_PVW_PaintImage paint;
    PFN_PVW_ReleaseObject release;
    PVW_OBJECT object;
    HDC target;
    PVOID handler;
    int painted;
    if (dll == NULL)
        return 2;
    create = (PFN_PVW_CreateObject)(void*)GetProcAddress(dll, "PVW_CreateObject");
    paint = (PFN_PVW_PaintImage)(void*)GetProcAddress(dll, "PVW_PaintImage");
    release = (PFN_PVW_ReleaseObject)(void*)GetProcAddress(dll, "PVW_ReleaseObject");
    if (create == NULL || paint == NULL || release == NULL)
        return 2;
    object = create();
    target = CreateCompatibleDC(NULL);
    /* Added after the plug-in's own handler and first in line, as a reporter would be. */
    handler = AddVectoredExceptionHandler(1, ReportFault);
    painted = paint(object, nowhere, target);
    RemoveVectoredExceptionHandler(handler);
    DeleteDC(target);
    release(object);
    FreeLibrary(dll);
    printf("painted: %d\n", painted);
    return painted == 0 && g_reports == 1 ? 0 : 1;
}
