/*
 * Measures the free GDI handles by creating brushes until creation fails, then deleting them; the
 * ballast uses that figure to decide how many brushes to keep.
 */
#include "hostile/gdi_headroom.h"

namespace hostile {

namespace {

// Far above any handle table; only a guard against a platform without a limit.
constexpr std::size_t kProbeLimit = 1u << 20;

void TakeHandles(std::vector<HBRUSH>& brushes, std::size_t limit) {
    while (brushes.size() < limit) {
        const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
        if (brush == nullptr)
            break;
        brushes.push_back(brush);
    }
}

void ReleaseHandles(std::vector<HBRUSH>& brushes) {
    for (HBRUSH brush : brushes)
        DeleteObject(brush);
    brushes.clear();
}

} // namespace

int GdiHeadroom() {
    std::vector<HBRUSH> probes;
    probes.reserve(1u << 17);
    TakeHandles(probes, kProbeLimit);
    const int free = static_cast<int>(probes.size());
    ReleaseHandles(probes);
    return free;
}

HandleBallast::HandleBallast(int spare) {
    const int free = GdiHeadroom();
    // With 10000 free and 50 to spare, 9950 are taken. Without this check a negative difference
    // would turn into a huge unsigned limit.
    if (free > spare)
        TakeHandles(brushes_, static_cast<std::size_t>(free - spare));
}

HandleBallast::~HandleBallast() {
    ReleaseHandles(brushes_);
}

} // namespace hostile
