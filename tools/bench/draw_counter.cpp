/*
 * Counts a module's ExtTextOutW calls by pointing its import at a function that adds one and
 * forwards to the original. That function can carry no object, so the count and the original
 * pointer are globals, and a second counter made while one is active stays inactive.
 */
#include "draw_counter.h"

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

} // namespace

DrawCounter::DrawCounter(HMODULE plugin) {
    if (plugin == nullptr || g_original != nullptr)
        return;
    redirect_.emplace(plugin, "gdi32.dll", "ExtTextOutW",
                      reinterpret_cast<void*>(&CountedExtTextOut));
    if (!redirect_->ok()) {
        redirect_.reset();
        return;
    }
    g_original = reinterpret_cast<ExtTextOutFn>(redirect_->original());
    g_draws = 0;
}

DrawCounter::~DrawCounter() {
    if (!redirect_)
        return;
    // The import is restored before the pointer is cleared, since the counting function calls
    // through it.
    redirect_.reset();
    g_original = nullptr;
}

long long DrawCounter::count() const noexcept {
    return g_draws;
}

} // namespace pvwbench
