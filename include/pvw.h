/* Pattern Preview: the host's view of the preview plug-in (pvw.dll).
 *
 * A host loads the library, resolves the three functions below (by name or by
 * ordinal), creates one object, paints it as often as the settings change and
 * releases it. Everything else about the plug-in is private to it.
 *
 * The plug-in comes for both machines: a 32-bit host loads the x86 pvw.dll, a
 * 64-bit host the x64 one. This header serves both unchanged. */
#ifndef PVW_H
#define PVW_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Version of the plug-in this header describes, the same as the DLL's version
 * information (FILEVERSION major.minor.patch.0). */
#define PVW_VERSION_MAJOR 1
#define PVW_VERSION_MINOR 0
#define PVW_VERSION_PATCH 0
#define PVW_VERSION_STRING "1.0.0"

/* Calling convention of the three PVW_ functions: change it here only. On x64
 * there is one calling convention, and compilers take __cdecl to mean it. */
#define PVW_CALL __cdecl

/* Export ordinals. */
#define PVW_ORDINAL_CREATE_OBJECT 1
#define PVW_ORDINAL_PAINT_IMAGE 2
#define PVW_ORDINAL_RELEASE_OBJECT 3
#define PVW_ORDINAL_DLL_MAIN 4

/* One setting: key and value are NUL-terminated UTF-16 strings, either may be
 * null (the node is then skipped). The host owns the nodes and the strings;
 * the plug-in copies what it keeps during the paint call. The fields are
 * pointers of the host's machine: 12 bytes a node on x86, 24 on x64. */
typedef struct PropertyNode {
    const wchar_t* key;
    const wchar_t* value;
    struct PropertyNode* next;
} PropertyNode;

/* Opaque preview object. */
typedef struct PVW_OBJECT__* PVW_OBJECT;

/* Returns a new preview object, or null. */
typedef PVW_OBJECT(PVW_CALL* PFN_PVW_CreateObject)(void);
/* Paints the preview of the settings in list into the bitmap selected into
 * target. Returns 1 when painted, 0 otherwise (null argument, no usable
 * setting, or a failure inside the plug-in). */
typedef int(PVW_CALL* PFN_PVW_PaintImage)(PVW_OBJECT object, const PropertyNode* list, HDC target);
/* Destroys an object made by PVW_CreateObject; null is ignored. */
typedef void(PVW_CALL* PFN_PVW_ReleaseObject)(PVW_OBJECT object);

#ifdef __cplusplus
}
#endif

#endif /* PVW_H */
