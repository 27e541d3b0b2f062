/*
 * Counts what the process holds by probing or walking the system's own tables, keeping no state
 * between calls, so a caller compares two readings to see growth.
 */
#include "hostile/process_counters.h"

#include <windows.h>

#include <vector>

namespace hostile {

int FreeTlsIndexes() {
    std::vector<DWORD> taken;
    taken.reserve(TLS_MINIMUM_AVAILABLE + 1024);
    for (;;) {
        // Each index stays taken until the table runs out; freed inside the loop, the same one
        // could come back forever.
        const DWORD index = TlsAlloc();
        if (index == TLS_OUT_OF_INDEXES)
            break;
        taken.push_back(index);
    }
    for (DWORD index : taken)
        TlsFree(index);
    return static_cast<int>(taken.size());
}

std::size_t CommittedPrivateBytes() {
    std::size_t committed = 0;
    MEMORY_BASIC_INFORMATION region{};
    const char* address = nullptr;
    while (VirtualQuery(address, &region, sizeof region) == sizeof region) {
        // Reserved address space, mapped files and loaded images don't count.
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
            committed += region.RegionSize;
        const char* next = static_cast<const char*>(region.BaseAddress) + region.RegionSize;
        // At the top of the address space the sum can wrap to a lower address, which would restart
        // the walk.
        if (next <= address)
            break;
        address = next;
    }
    return committed;
}

std::size_t HeapBytesInUse() {
    std::vector<HANDLE> heaps(64);
    DWORD count = GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
    // A count above the buffer's size means the buffer was too small, so ask again with room for
    // all.
    if (count > heaps.size()) {
        heaps.resize(count);
        count = GetProcessHeaps(count, heaps.data());
    }
    std::size_t inUse = 0;
    for (DWORD i = 0; i < count && i < heaps.size(); ++i) {
        // The lock keeps other threads from changing the heap during the walk; a heap that can't
        // be locked adds nothing.
        if (!HeapLock(heaps[i]))
            continue;
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heaps[i], &entry))
            if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0)
                inUse += entry.cbData;
        HeapUnlock(heaps[i]);
    }
    return inUse;
}

int OpenHandles() {
    // Handle values are multiples of 4, handed out lowest free first: the open ones are a
    // dense run from the bottom with a few holes, never a gap this wide.
    constexpr int kGapThatEndsTheTable = 4096;
    int open = 0;
    int sinceLastOpen = 0;
    // If the last open handle is 400, probing ends after 16784, 4096 misses later.
    for (ULONG_PTR value = 4; sinceLastOpen < kGapThatEndsTheTable; value += 4) {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) {
            ++open;
            sinceLastOpen = 0;
        } else {
            ++sinceLastOpen;
        }
    }
    return open;
}

} // namespace hostile
