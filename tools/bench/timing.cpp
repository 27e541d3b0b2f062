/*
 * Reads the performance counter and builds the bench's timing on it. TimeOnce measures one call;
 * Measure repeats one operation within a budget, while RunRounds interleaves several contenders
 * and leaves their samples for the caller to pass to Summarise.
 */
#include "timing.h"

#include <windows.h>

#include <algorithm>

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

Timing Summarise(std::vector<double> samples) {
    Timing result;
    if (samples.empty())
        return result;
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    result.repetitions = static_cast<int>(n);
    result.minMs = samples.front();
    // An even count averages the two middle samples: 1, 2, 4, 9 gives 3.
    result.medianMs = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
    return result;
}

Timing Measure(const std::function<bool()>& once, double budgetMs) {
    bool failed = false;
    const double warmStart = NowMs();
    // The call stands before "|| failed" so that it still runs after an earlier failure; swapped,
    // the short circuit would skip it.
    for (int i = 0; i < 50 && NowMs() - warmStart < budgetMs / 10; ++i)
        failed = !once() || failed;
    std::vector<double> samples;
    const double start = NowMs();
    while (samples.size() < 3 || (samples.size() < 400 && NowMs() - start < budgetMs)) {
        double ms = 0;
        failed = !TimeOnce(once, ms) || failed;
        samples.push_back(ms);
    }
    Timing result = Summarise(samples);
    result.failed = failed;
    return result;
}

void RunRounds(std::vector<Contender>& contenders, int rounds, bool timed) {
    const std::size_t n = contenders.size();
    for (int round = 0; round < rounds; ++round)
        for (std::size_t i = 0; i < n; ++i) {
            // With three contenders the rounds run 0 1 2, then 1 2 0, then 2 0 1.
            Contender& c = contenders[(i + static_cast<std::size_t>(round)) % n];
            double ms = 0;
            c.failed = !TimeOnce(c.paint, ms) || c.failed;
            if (timed)
                c.samples.push_back(ms);
        }
}

} // namespace pvwbench
