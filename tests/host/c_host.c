/*
 * Links a settings list in a local array, looks up the three exports and runs create, paint and
 * release in that order before the module is unloaded.
 */
#include "host/c_host.h"

#include "pvw.h"
#include "pvw_settings.h"

int PaintReadmeExampleFromC(const wchar_t* dll, HDC target) {
    /* Each node points to the next array element and the last to NULL. The array lives on the
       stack, so the list is valid only until this function returns. */
    PropertyNode nodes[6] = {
        {PVW_KEY_DOCUMENTSIZE_X, L"2100", &nodes[1]},
        {PVW_KEY_DOCUMENTSIZE_Y, L"2970", &nodes[2]},
        {PVW_HOST_KEY_TEXT, L"CONFIDENTIAL", &nodes[3]},
        {PVW_HOST_KEY_SIZE, L"24", &nodes[4]},
        {PVW_HOST_KEY_ANGLE, L"30", &nodes[5]},
        {PVW_HOST_KEY_REPEAT, PVW_REPEAT_ROWS, NULL},
    };
    HMODULE module = LoadLibraryW(dll);
    PFN_PVW_CreateObject create;
    PFN_PVW_PaintImage paint;
    PFN_PVW_ReleaseObject release;
    PVW_OBJECT preview;
    /* Stays -1 also when an export is not found or create returns NULL, so the caller can tell
       these from a paint that returned 0. */
    int painted = -1;
    if (module == NULL)
        return -1;
    create = (PFN_PVW_CreateObject)(void*)GetProcAddress(
        module, MAKEINTRESOURCEA(PVW_ORDINAL_CREATE_OBJECT));
    paint = (PFN_PVW_PaintImage)(void*)GetProcAddress(module,
                                                      MAKEINTRESOURCEA(PVW_ORDINAL_PAINT_IMAGE));
    release = (PFN_PVW_ReleaseObject)(void*)GetProcAddress(
        module, MAKEINTRESOURCEA(PVW_ORDINAL_RELEASE_OBJECT));
    if (create != NULL && paint != NULL && release != NULL) {
        preview = create();
        if (preview != NULL) {
            painted = paint(preview, nodes, target);
            release(preview);
        }
    }
    FreeLibrary(module);
    return painted;
}
