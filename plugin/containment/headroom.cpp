#include "plugin/containment/headroom.h"

#include "plugin/containment/machine_registers.h"

#include <cstddef>
#include <cstdint>

namespace pvw {

namespace {

// A host thread with less than this left could overflow inside system code, where nothing
// can be unwound safely. Generous on purpose: the system's text drawing runs on this stack
// too, and its depth is not ours to know.
constexpr std::uintptr_t kStackNeeded = 96 * 1024;

#if !defined(_WIN64)
// Address space kept free beyond the paint's own bitmaps, for fonts and glyph caches.
constexpr std::uint64_t kSpareAddressSpace = 8u * 1024 * 1024;
#endif

// Under Wine each committed range with protections of its own is a mapping of the Linux
// process, and a process may have only so many (vm.max_map_count), whatever address space
// is left. Without one the system's drawing code fails inside, unchecked, and leaves its
// locks held. A paint takes two to four (its bitmaps, a font's file); the probe asks for
// twice as many, at about 30 us a paint under Wine.
constexpr std::size_t kMappingsNeeded = 8;

std::size_t PageSize() noexcept {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwPageSize;
}

} // namespace

bool HasStackRoom() noexcept {
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    const std::uintptr_t bottom = StackReservationBottom();
    return bottom != 0 && here > bottom && here - bottom >= kStackNeeded;
}

void RearmStackGuard() noexcept {
    const std::uintptr_t bottom = StackReservationBottom();
    const auto here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    const std::size_t page = PageSize();
    if (bottom == 0 || here <= bottom)
        return;
    // The lowest committed, accessible page of the stack is where the guard belongs: below
    // it lie only reserved or no-access pages, the hard end of the stack.
    std::uintptr_t address = bottom;
    while (address < here) {
        MEMORY_BASIC_INFORMATION region;
        if (VirtualQuery(reinterpret_cast<void*>(address), &region, sizeof region) == 0)
            return;
        const auto regionEnd =
            reinterpret_cast<std::uintptr_t>(region.BaseAddress) + region.RegionSize;
        if (region.State == MEM_COMMIT && (region.Protect & PAGE_NOACCESS) == 0) {
            if ((region.Protect & PAGE_GUARD) != 0)
                return;
            // Never the page we stand on.
            if (address + 2 * page > here)
                return;
            DWORD previous = 0;
            VirtualProtect(reinterpret_cast<void*>(address), page, PAGE_READWRITE | PAGE_GUARD,
                           &previous);
            return;
        }
        address = regionEnd;
    }
}

namespace {

// Commits pages one apart inside a reservation: each splits off mappings of its own (two),
// as the system's allocations would. Everything is given back.
bool HasFreeMappings() noexcept {
    const std::size_t page = PageSize();
    constexpr std::size_t kCommits = kMappingsNeeded / 2;
    auto* probe = static_cast<char*>(
        VirtualAlloc(nullptr, (2 * kCommits + 1) * page, MEM_RESERVE, PAGE_NOACCESS));
    if (probe == nullptr)
        return false;
    bool committed = true;
    for (std::size_t i = 0; i < kCommits && committed; ++i)
        committed =
            VirtualAlloc(probe + (2 * i + 1) * page, page, MEM_COMMIT, PAGE_READWRITE) != nullptr;
    VirtualFree(probe, 0, MEM_RELEASE);
    return committed;
}

#if defined(_WIN64)
// A 64-bit process has terabytes of address space: a paint's few megabytes always fit, and
// the probe would only cost each paint a reservation.
bool HasAddressSpaceToPaint(HDC) noexcept {
    return true;
}
#else
bool HasAddressSpaceToPaint(HDC target) noexcept {
    // The renderer's own bitmap has the target's format and size.
    std::uint64_t bitmapBytes = 0;
    BITMAP bitmap{};
    HGDIOBJ selected = GetCurrentObject(target, OBJ_BITMAP);
    if (selected != nullptr && GetObjectW(selected, sizeof bitmap, &bitmap) != 0 &&
        bitmap.bmWidthBytes > 0 && bitmap.bmHeight > 0)
        bitmapBytes = static_cast<std::uint64_t>(bitmap.bmWidthBytes) *
                      static_cast<std::uint64_t>(bitmap.bmHeight);
    const std::uint64_t needed = bitmapBytes + kSpareAddressSpace;
    if (needed > SIZE_MAX)
        return false;
    void* probe = VirtualAlloc(nullptr, static_cast<SIZE_T>(needed), MEM_RESERVE, PAGE_NOACCESS);
    if (probe == nullptr)
        return false;
    VirtualFree(probe, 0, MEM_RELEASE);
    return true;
}
#endif

} // namespace

bool HasRoomToPaint(HDC target) noexcept {
    return HasFreeMappings() && HasAddressSpaceToPaint(target);
}

} // namespace pvw
