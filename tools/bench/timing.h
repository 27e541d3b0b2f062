#pragma once
// Timing with the performance counter: repeated calls of one operation, and rounds of
// paints of several contenders one after the other.
#include <functional>
#include <vector>

namespace pvwbench {

struct Timing {
    double minMs = 0;
    double medianMs = 0;
    int repetitions = 0;
    bool failed = false; // the operation reported failure at least once
};

// Times `once` after a short warm-up, repeatedly until `budgetMs` is spent or 400 calls are
// done, and at least three times. `once` returns false on failure.
Timing Measure(const std::function<bool()>& once, double budgetMs);

// The minimum and median of samples.
Timing Summarise(std::vector<double> samples);

// Milliseconds since an arbitrary start, from QueryPerformanceCounter.
double NowMs();

// Runs `once` and reports how long it took.
bool TimeOnce(const std::function<bool()>& once, double& ms);

struct Contender {
    std::function<bool()> paint;
    std::vector<double> samples; // ms, one per timed paint
    bool failed = false;
};

// Paints every contender once per round, one after the other, so that all of them meet the
// same machine; the order turns by one each round so that none always follows the same one.
void RunRounds(std::vector<Contender>& contenders, int rounds, bool timed = true);

} // namespace pvwbench
