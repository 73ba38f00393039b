// One run of zonelens-shape's whole program in memory, for the benchmarks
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

#include "shape/shape_program.h"

namespace zonelens::bench {

inline void run_shape(const std::vector<std::string>& arguments) {
  std::vector<std::string_view> views(arguments.begin(), arguments.end());
  std::ostringstream out;
  std::ostringstream err;
  if (zonelens::shape::run_shape_program(views, out, err) != 0) std::abort();
  benchmark::DoNotOptimize(out.str().data());
}

}  // namespace zonelens::bench

#endif  // ZONELENS_BENCH_SHAPE_RUN_H_
