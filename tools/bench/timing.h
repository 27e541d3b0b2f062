#pragma once
// Repeated timing of one operation with the performance counter.
#include <functional>

namespace pvwbench {

struct Timing {
    double minMs = 0;
    double medianMs = 0;
    int repetitions = 0;
    bool failed = false; // the operation reported failure at least once
};

// Times `once` after a warm-up of about a tenth of the budget, repeatedly until `budgetMs`
// is spent or `maxRepetitions` are done, and at least three times. `firstCallMs` is what an
// untimed first call took (0 if none was made): an operation that slow needs less warm-up,
// and one slower than the budget gets only two timed calls, to keep the run short.
// `once` returns false on failure.
Timing Measure(const std::function<bool()>& once, double budgetMs, double firstCallMs = 0,
               int maxRepetitions = 400);

// Milliseconds since an arbitrary start, from QueryPerformanceCounter.
double NowMs();

// Runs `once` and reports how long it took.
bool TimeOnce(const std::function<bool()>& once, double& ms);

} // namespace pvwbench
