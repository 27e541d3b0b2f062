#include "timing.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace pvwbench {

double NowMs() {
    static const double ticksPerMs = [] {
        LARGE_INTEGER frequency{};
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart) / 1000.0;
    }();
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / ticksPerMs;
}

bool TimeOnce(const std::function<bool()>& once, double& ms) {
    const double before = NowMs();
    const bool ok = once();
    ms = NowMs() - before;
    return ok;
}

Timing Measure(const std::function<bool()>& once, double budgetMs, double firstCallMs,
               int maxRepetitions) {
    Timing result;
    // Warm-up: glyph caches, first-use allocations.
    const double warmUpMs = std::max(0.0, budgetMs / 10 - firstCallMs);
    const double warmStart = NowMs();
    for (int i = 0; i < 50 && NowMs() - warmStart < warmUpMs; ++i)
        result.failed = !once() || result.failed;

    const int minRepetitions = std::max(firstCallMs, NowMs() - warmStart) > budgetMs ? 2 : 3;
    std::vector<double> samples;
    const double start = NowMs();
    while (static_cast<int>(samples.size()) < minRepetitions ||
           (static_cast<int>(samples.size()) < maxRepetitions && NowMs() - start < budgetMs)) {
        double ms = 0;
        result.failed = !TimeOnce(once, ms) || result.failed;
        samples.push_back(ms);
    }
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    result.repetitions = static_cast<int>(n);
    result.minMs = samples.front();
    result.medianMs = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
    return result;
}

} // namespace pvwbench
