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
// twice as many.
constexpr std::size_t kMappingsNeeded = 8;
// Each page committed between two reserved ones splits one mapping into three.
constexpr std::size_t kProbeCommits = kMappingsNeeded / 2;
constexpr std::size_t kProbePages = 2 * kProbeCommits + 1;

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

// Only the mappings a commit splits off prove anything: whether a reservation alone takes
// one is the system's affair.
bool CommitPagesApart(char* reservation, std::size_t page) noexcept {
    for (std::size_t i = 0; i < kProbeCommits; ++i)
        if (VirtualAlloc(reservation + (2 * i + 1) * page, page, MEM_COMMIT, PAGE_READWRITE) ==
            nullptr)
            return false;
    return true;
}

// Everything is given back, whatever the answer.
bool CommitsInFreshReservation(std::size_t bytes, std::size_t page) noexcept {
    auto* reservation =
        static_cast<char*>(VirtualAlloc(nullptr, bytes, MEM_RESERVE, PAGE_NOACCESS));
    if (reservation == nullptr)
        return false;
    const bool committed = CommitPagesApart(reservation, page);
    VirtualFree(reservation, 0, MEM_RELEASE);
    return committed;
}

#if defined(_WIN64)
// A 64-bit process has terabytes of address space, so a paint's few megabytes always fit.
// The probe's pages stay reserved between paints: committing and decommitting them takes
// five system calls, a reservation of their own six. A paint on another thread meanwhile
// takes one of its own.
class KeptProbe {
public:
    KeptProbe() = default;
    // At FreeLibrary too, with the rest of the module's statics.
    ~KeptProbe() {
        if (reservation_ != nullptr)
            VirtualFree(reservation_, 0, MEM_RELEASE);
    }
    KeptProbe(const KeptProbe&) = delete;
    KeptProbe& operator=(const KeptProbe&) = delete;

    bool HasFreeMappings() noexcept {
        const std::size_t page = PageSize();
        if (!TryAcquireSRWLockExclusive(&lock_))
            return CommitsInFreshReservation(kProbePages * page, page);
        const bool free = CommitAndDecommit(page);
        ReleaseSRWLockExclusive(&lock_);
        return free;
    }

private:
    bool CommitAndDecommit(std::size_t page) noexcept {
        if (reservation_ == nullptr)
            reservation_ = static_cast<char*>(
                VirtualAlloc(nullptr, kProbePages * page, MEM_RESERVE, PAGE_NOACCESS));
        if (reservation_ == nullptr)
            return false;
        const bool committed = CommitPagesApart(reservation_, page);
        // Decommitting the whole merges its mappings into one again. Without room the
        // reservation goes too: a host short of mappings gets every one back.
        const bool merged = VirtualFree(reservation_, kProbePages * page, MEM_DECOMMIT) != FALSE;
        if (!committed || !merged) {
            VirtualFree(reservation_, 0, MEM_RELEASE);
            reservation_ = nullptr;
        }
        return committed && merged;
    }

    SRWLOCK lock_ = SRWLOCK_INIT;
    char* reservation_ = nullptr;
};

KeptProbe g_keptProbe;

} // namespace

bool HasRoomToPaint(HDC) noexcept {
    return g_keptProbe.HasFreeMappings();
}
#else
// The probe's pages lie in the reservation that proves the address space (far larger than
// they need): one reservation for both.
std::size_t BytesToReserve(HDC target) noexcept {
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
        return 0;
    return static_cast<std::size_t>(needed);
}

} // namespace

bool HasRoomToPaint(HDC target) noexcept {
    const std::size_t page = PageSize();
    const std::size_t bytes = BytesToReserve(target);
    return bytes != 0 && CommitsInFreshReservation(bytes, page);
}
#endif

} // namespace pvw
