// The UCRT's formatting entry points, for ARM64, passed to mingw-w64's own printf and scanf.
// Debian's arm64 Wine builds its ucrtbase with gcc, which takes a variable argument list the
// Linux way, so the real ones crash on a Windows one; libc++ and the CRT call them directly,
// beyond the reach of __USE_MINGW_ANSI_STDIO. Defining a function and its import pointer here
// keeps the linker from taking the UCRT's (on Windows the results are the same).
//
// stdio.h is not included: it declares these functions as imported from the UCRT.
#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

typedef struct _iobuf FILE;
typedef void* pvw_locale;

int __mingw_vsnprintf(char* buffer, size_t count, const char* format, va_list arguments);
int __mingw_vsnwprintf(wchar_t* buffer, size_t count, const wchar_t* format, va_list arguments);
int __mingw_vfprintf(FILE* file, const char* format, va_list arguments);
int __mingw_vfwprintf(FILE* file, const wchar_t* format, va_list arguments);
int __mingw_vsscanf(const char* buffer, const char* format, va_list arguments);

// _CRT_INTERNAL_PRINTF_STANDARD_SNPRINTF_BEHAVIOR: C99's snprintf. Without it the legacy
// _vsnprintf: -1 when the text does not fit, no terminator when it fits exactly.
#define PVW_STANDARD_SNPRINTF 0x2ULL

#define PVW_COMMON_SPRINTF(name, type, format_into)                                                \
    int name(uint64_t options, type* buffer, size_t count, const type* format, pvw_locale locale,  \
             va_list arguments) {                                                                  \
        (void)locale;                                                                              \
        va_list again;                                                                             \
        va_copy(again, arguments);                                                                 \
        int length = format_into(buffer, count, format, arguments);                                \
        if ((options & PVW_STANDARD_SNPRINTF) || length < 0 || buffer == NULL ||                   \
            (size_t)length < count) {                                                              \
            va_end(again);                                                                         \
            return length;                                                                         \
        }                                                                                          \
        if ((size_t)length > count) {                                                              \
            va_end(again);                                                                         \
            return -1;                                                                             \
        }                                                                                          \
        /* Exactly count characters: all of them, without the terminator. */                       \
        type* whole = malloc(((size_t)length + 1) * sizeof(type));                                 \
        if (whole == NULL) {                                                                       \
            va_end(again);                                                                         \
            return -1;                                                                             \
        }                                                                                          \
        format_into(whole, (size_t)length + 1, format, again);                                     \
        va_end(again);                                                                             \
        memcpy(buffer, whole, (size_t)length * sizeof(type));                                      \
        free(whole);                                                                               \
        return length;                                                                             \
    }                                                                                              \
    void* __imp_##name = (void*)&name;

PVW_COMMON_SPRINTF(__stdio_common_vsprintf, char, __mingw_vsnprintf)
PVW_COMMON_SPRINTF(__stdio_common_vswprintf, wchar_t, __mingw_vsnwprintf)

int __stdio_common_vfprintf(uint64_t options, FILE* file, const char* format, pvw_locale locale,
                            va_list arguments) {
    (void)options;
    (void)locale;
    return __mingw_vfprintf(file, format, arguments);
}
void* __imp___stdio_common_vfprintf = (void*)&__stdio_common_vfprintf;

int __stdio_common_vfwprintf(uint64_t options, FILE* file, const wchar_t* format, pvw_locale locale,
                             va_list arguments) {
    (void)options;
    (void)locale;
    return __mingw_vfwprintf(file, format, arguments);
}
void* __imp___stdio_common_vfwprintf = (void*)&__stdio_common_vfwprintf;

// COUNT is the buffer's length, or (size_t)-1 for a terminated string.
int __stdio_common_vsscanf(uint64_t options, const char* buffer, size_t count, const char* format,
                           pvw_locale locale, va_list arguments) {
    (void)options;
    (void)locale;
    if (count == (size_t)-1 || memchr(buffer, '\0', count) != NULL) {
        return __mingw_vsscanf(buffer, format, arguments);
    }
    char* terminated = malloc(count + 1);
    if (terminated == NULL) {
        return -1;
    }
    memcpy(terminated, buffer, count);
    terminated[count] = '\0';
    int result = __mingw_vsscanf(terminated, format, arguments);
    free(terminated);
    return result;
}
void* __imp___stdio_common_vsscanf = (void*)&__stdio_common_vsscanf;
