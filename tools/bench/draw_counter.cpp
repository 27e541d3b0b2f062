#include "draw_counter.h"

#include <cstring>

namespace pvwbench {

namespace {

using ExtTextOutFn = BOOL(WINAPI*)(HDC, int, int, UINT, const RECT*, LPCWSTR, UINT, const INT*);

ExtTextOutFn g_original = nullptr;
long long g_draws = 0;

BOOL WINAPI CountedExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCWSTR text,
                              UINT count, const INT* dx) {
    ++g_draws;
    return g_original(dc, x, y, options, rect, text, count, dx);
}

// The import address table entry of `function` from `dll` in `module`, or null.
void** ImportSlot(HMODULE module, const char* dll, const char* function) {
    auto* base = reinterpret_cast<BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE)
        return nullptr;
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0)
        return nullptr;
    for (auto* entry = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         entry->Name != 0; ++entry) {
        if (_stricmp(reinterpret_cast<const char*>(base + entry->Name), dll) != 0)
            continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const auto* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0)
                return reinterpret_cast<void**>(&slots->u1.Function);
        }
    }
    return nullptr;
}

void Store(void** slot, void* value) {
    DWORD protection = 0;
    if (VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection)) {
        *slot = value;
        VirtualProtect(slot, sizeof *slot, protection, &protection);
    }
}

} // namespace

DrawCounter::DrawCounter(HMODULE plugin) {
    if (plugin == nullptr || g_original != nullptr)
        return;
    slot_ = ImportSlot(plugin, "gdi32.dll", "ExtTextOutW");
    if (slot_ == nullptr)
        return;
    g_original = reinterpret_cast<ExtTextOutFn>(*slot_);
    g_draws = 0;
    Store(slot_, reinterpret_cast<void*>(&CountedExtTextOut));
}

DrawCounter::~DrawCounter() {
    if (slot_ == nullptr)
        return;
    Store(slot_, reinterpret_cast<void*>(g_original));
    g_original = nullptr;
}

long long DrawCounter::count() const noexcept {
    return g_draws;
}

} // namespace pvwbench
