// A stand-in for pvw.dll with the same exports: it paints nothing and writes down the
// settings list of every paint, as UTF-8 lines KEY=VALUE, to pvw-received.txt in the current
// directory. With it a test sees what a host's list held when it reached the plug-in.
#include "handles/kernel_handles.h"
#include "pvw.h"

#include <windows.h>

#include <string>

namespace {

std::string Utf8(const wchar_t* text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1)
        return {};
    std::string bytes(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, bytes.data(), n, nullptr, nullptr);
    bytes.pop_back();
    return bytes;
}

int g_object = 0;

} // namespace

extern "C" {

PVW_OBJECT PVW_CALL PVW_CreateObject(void) {
    return reinterpret_cast<PVW_OBJECT>(&g_object);
}

int PVW_CALL PVW_PaintImage(PVW_OBJECT object, const PropertyNode* list, HDC target) {
    if (object == nullptr || list == nullptr || target == nullptr)
        return 0;
    std::string lines;
    for (const PropertyNode* node = list; node != nullptr; node = node->next) {
        if (node->key != nullptr && node->value != nullptr)
            lines += Utf8(node->key) + "=" + Utf8(node->value) + "\n";
    }
    const pvw::unique_file file(CreateFileW(L"pvw-received.txt", GENERIC_WRITE, 0, nullptr,
                                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return 0;
    DWORD written = 0;
    const BOOL ok =
        WriteFile(file.get(), lines.data(), static_cast<DWORD>(lines.size()), &written, nullptr);
    return ok && written == lines.size() ? 1 : 0;
}

void PVW_CALL PVW_ReleaseObject(PVW_OBJECT) {}

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
    return TRUE;
}

} // extern "C"
