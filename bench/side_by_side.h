// Our code against references (a C library call over the same bytes, a peer
// library drawing the same workload, another way of doing the same work),
// timed in one run so that all of them see the same machine. A shared
// machine's load moves every time by tens of percent; a ratio of times
// taken alternately moves far less.
//
//   TimeAgainst(state, ours, {{"memset", replay}, {"pixman", pixmanFill}});
//
// times `ours` in Google Benchmark's loop, then times ours and every
// reference alternately, five rounds, and sets the counter vs_<name> to
// the reference's best time / our best time: above 1 we are faster.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace velmoor::bench {

using Work = std::function<void()>;

struct Reference {
  std::string name;  // the counter is vs_<name>
  Work run;
};

// Seconds per call, from enough calls to fill about 20 ms.
inline double SecondsPerCall(const Work& work) {
  using Clock = std::chrono::steady_clock;
  work();
  for (size_t calls = 1;; calls *= 2) {
    const auto start = Clock::now();
    for (size_t i = 0; i < calls; ++i) {
      work();
      benchmark::ClobberMemory();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (seconds > 0.02) return seconds / static_cast<double>(calls);
  }
}

// The best seconds per call of each work item over five rounds, each round
// timing all of them one after the other.
inline std::vector<double> BestSecondsAlternating(const std::vector<Work>& works) {
  std::vector<double> best(works.size(), 1e300);
  for (int round = 0; round < 5; ++round) {
    for (size_t i = 0; i < works.size(); ++i) best[i] = std::min(best[i], SecondsPerCall(works[i]));
  }
  return best;
}

inline void TimeLoop(benchmark::State& state, const Work& ours) {
  for (auto _ : state) {
    ours();
    benchmark::ClobberMemory();
  }
}

inline void TimeAgainst(benchmark::State& state, const Work& ours, const std::vector<Reference>& references) {
  TimeLoop(state, ours);
  std::vector<Work> works{ours};
  for (const Reference& r : references) works.push_back(r.run);
  const std::vector<double> best = BestSecondsAlternating(works);
  for (size_t i = 0; i < references.size(); ++i) state.counters["vs_" + references[i].name] = best[i + 1] / best[0];
}

}  // namespace velmoor::bench
