#pragma once
// A host written in C, built against include/pvw.h as a vendor's C code would be.
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Loads the DLL, resolves the exports by ordinal, paints the README's example list into
 * target and releases everything. The paint's result, or -1 when loading failed. */
int PaintReadmeExampleFromC(const wchar_t* dll, HDC target);

#ifdef __cplusplus
}
#endif
