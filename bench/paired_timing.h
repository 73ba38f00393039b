// Two pieces of work timed against each other in alternating pairs, for the
// benchmarks whose figures are ratios: each pair runs both once, the order
// switching from pair to pair so that neither always runs on the caches the
// other warmed, and the figures are medians over the pairs.
#ifndef ZONELENS_BENCH_PAIRED_TIMING_H_
#define ZONELENS_BENCH_PAIRED_TIMING_H_

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <utility>
#include <vector>

namespace zonelens::bench {

// The wall and CPU seconds (every thread of the process) of one run.
struct Seconds {
  double wall;
  double cpu;
};

inline double process_cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

template <typename Work>
Seconds seconds_of(const Work& work) {
  const double cpu_start = process_cpu_seconds();
  const auto start = std::chrono::steady_clock::now();
  work();
  const auto end = std::chrono::steady_clock::now();
  return {std::chrono::duration<double>(end - start).count(), process_cpu_seconds() - cpu_start};
}

inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Pairs of runs of a first and a second piece of work, the first leading
// the first pair and the lead switching from pair to pair.
class AlternatingPairs {
 public:
  // The seconds of one run of `first` and of one of `second`, in that order.
  template <typename First, typename Second>
  std::pair<Seconds, Seconds> time(const First& first, const Second& second) {
    Seconds first_seconds{};
    Seconds second_seconds{};
    if (first_leads_) {
      first_seconds = seconds_of(first);
      second_seconds = seconds_of(second);
    } else {
      second_seconds = seconds_of(second);
      first_seconds = seconds_of(first);
    }
    first_leads_ = !first_leads_;
    return {first_seconds, second_seconds};
  }

 private:
  bool first_leads_ = true;
};

// `timed` against `baseline`, one alternating pair per iteration, the
// baseline leading the first: the reported time is the wall time of
// `timed`, and the counters "baseline_ms" and "ratio" are the medians of
// the baseline's wall time and of the pairs' ratios of wall time.
template <typename Timed, typename Baseline>
void time_against_baseline(benchmark::State& state, const Timed& timed, const Baseline& baseline) {
  AlternatingPairs pairs;
  std::vector<double> baselines;
  std::vector<double> ratios;
  for (auto _ : state) {
    const auto [base, time] = pairs.time(baseline, timed);
    state.SetIterationTime(time.wall);
    baselines.push_back(base.wall);
    ratios.push_back(time.wall / base.wall);
  }
  state.counters["baseline_ms"] = 1e3 * median(baselines);
  state.counters["ratio"] = median(ratios);
}

// `timed` against `other`, one alternating pair per iteration, `timed`
// leading the first: the reported time is the wall time of `timed`, and
// the counters "wall_ratio" and "cpu_ratio" are the medians of the pairs'
// ratios of wall time and of CPU time.
template <typename Timed, typename Other>
void time_wall_and_cpu_ratios(benchmark::State& state, const Timed& timed, const Other& other) {
  AlternatingPairs pairs;
  std::vector<double> wall_ratios;
  std::vector<double> cpu_ratios;
  for (auto _ : state) {
    const auto [time, other_time] = pairs.time(timed, other);
    state.SetIterationTime(time.wall);
    wall_ratios.push_back(time.wall / other_time.wall);
    cpu_ratios.push_back(time.cpu / other_time.cpu);
  }
  state.counters["wall_ratio"] = median(wall_ratios);
  state.counters["cpu_ratio"] = median(cpu_ratios);
}

}  // namespace zonelens::bench

#endif  // ZONELENS_BENCH_PAIRED_TIMING_H_
