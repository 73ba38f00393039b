// Runs of zonelens-shape's whole program in memory, for the benchmarks
// that time it: a run that fails ends the benchmark, whose figures would
// otherwise time the failure path.
#ifndef ZONELENS_BENCH_SHAPE_RUN_H_
#define ZONELENS_BENCH_SHAPE_RUN_H_

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "bench/paired_timing.h"
#include "shape/shape_program.h"

namespace zonelens::bench {

inline void run_shape(const std::vector<std::string>& arguments) {
  std::vector<std::string_view> views(arguments.begin(), arguments.end());
  std::ostringstream out;
  std::ostringstream err;
  if (zonelens::shape::run_shape_program(views, out, err) != 0) std::abort();
  benchmark::DoNotOptimize(out.str().data());
}

// zonelens-shape with `arguments` against the same program with
// `baseline_arguments`, timed as time_against_baseline times them.
inline void time_run_against_baseline(benchmark::State& state,
                                      const std::vector<std::string>& arguments,
                                      const std::vector<std::string>& baseline_arguments) {
  time_against_baseline(
      state, [&] { run_shape(arguments); }, [&] { run_shape(baseline_arguments); });
}

}  // namespace zonelens::bench

#endif  // ZONELENS_BENCH_SHAPE_RUN_H_
