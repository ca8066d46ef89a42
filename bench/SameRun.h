// Two pieces of work timed in turns within one run, which of them goes first changing
// every round, so that both meet the machine's load as it comes and goes. Each one's
// figure is its fastest turn, the one least disturbed; their ratio is the run's figure.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <vector>

struct SameRunFastest {
    double first = std::numeric_limits<double>::infinity(); // nanoseconds a turn
    double second = std::numeric_limits<double>::infinity();
    // Each round's turn of the first work over its turn of the second.
    std::vector<double> roundRatios;
    double Ratio() const { return first / second; }
    // The median of the rounds' ratios. A round's two turns run close together, so each
    // ratio compares them at one speed of the machine, where the two fastest turns may
    // come from a fast spell and a slow one.
    double MedianRoundRatio() const
    {
        if (roundRatios.empty()) return Ratio();
        std::vector<double> sorted = roundRatios;
        std::sort(sorted.begin(), sorted.end());
        const size_t middle = sorted.size() / 2;
        return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
    }
};

// `first` and `second` each do one turn of work; before each turn, outside its time,
// `prepare(firstNow)` sets up what that turn needs (and clears what the last one left).
template <typename Prepare, typename First, typename Second>
SameRunFastest SameRun_FastestPrepared(int rounds, Prepare prepare, First first, Second second)
{
    SameRunFastest fastest;
    for (int round = 0; round < rounds; round++) {
        double turns[2] = {0, 0};
        for (int turn = 0; turn < 2; turn++) {
            const bool firstNow = (round + turn) % 2 == 0;
            prepare(firstNow);
            const auto start = std::chrono::steady_clock::now();
            if (firstNow) first();
            else second();
            const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
            double& best = firstNow ? fastest.first : fastest.second;
            best = std::min(best, spent.count());
            turns[firstNow ? 0 : 1] = spent.count();
        }
        fastest.roundRatios.push_back(turns[0] / turns[1]);
    }
    return fastest;
}

// `first` and `second` each do one turn of work.
template <typename First, typename Second>
SameRunFastest SameRun_Fastest(int rounds, First first, Second second)
{
    return SameRun_FastestPrepared(rounds, [](bool) {}, first, second);
}

// The two figures as counters named `first` and `second`, in nanoseconds times `scale`,
// with their ratio as "ratio".
inline void SameRun_Count(benchmark::State& state, const SameRunFastest& fastest, const char* first,
                          const char* second, double scale)
{
    state.counters[first] = fastest.first * scale;
    state.counters[second] = fastest.second * scale;
    state.counters["ratio"] = fastest.Ratio();
}
