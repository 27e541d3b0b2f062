#pragma once
// What a process has left of the things a library takes from it and may fail to give back.
// Wine answers neither GetProcessHandleCount nor PrivateUsage (both read 0), so each count
// is taken from the things themselves.
#include <cstddef>

namespace hostile {

// How many more TLS indexes TlsAlloc hands out (1,088 per process). Every probe is freed
// again before this returns.
int FreeTlsIndexes();

// Bytes of committed private memory in the address space: heaps, stacks, private mappings.
std::size_t CommittedPrivateBytes();

// Bytes handed out and not yet freed by the process's heaps, the C runtime's included.
std::size_t HeapBytesInUse();

// Kernel handles open in this process.
int OpenHandles();

} // namespace hostile
