#include "host/c_host.h"

#include "pvw.h"

int PaintReadmeExampleFromC(const wchar_t* dll, HDC target) {
    PropertyNode nodes[6] = {
        {L"documentsize_x", L"2100", &nodes[1]},
        {L"documentsize_y", L"2970", &nodes[2]},
        {L"cc_copyguard_text", L"CONFIDENTIAL", &nodes[3]},
        {L"cc_copyguard_size", L"24", &nodes[4]},
        {L"cc_copyguard_angle", L"30", &nodes[5]},
        {L"cc_copyguard_repeat", L"repeat", NULL},
    };
    HMODULE module = LoadLibraryW(dll);
    PFN_PVW_CreateObject create;
    PFN_PVW_PaintImage paint;
    PFN_PVW_ReleaseObject release;
    PVW_OBJECT preview;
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
