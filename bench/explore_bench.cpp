// The explorer's speed. Its evaluation of one design (the zone geometry,
// the lens, the figures of both step rules) against the prediction that
// zonelens-shape --info makes of the same design from the designer's files,
// for the worked example: the pair's ratios of CPU time and of wall time
// (the budget is 1.5). And a grid of the worked example's lens on N threads
// against one: the parallel efficiency T1 / (N TN), whose budget is 0.8,
// with the cores the N threads had (their CPU time over their wall time):
// on a machine busy with other work that is fewer than N, and the
// efficiency on the cores they had is T1 / (cores TN).
// Both run in alternating pairs, the order switching from pair to pair;
// the counters give the medians of the pairs' figures.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "bench/designer_files.h"
#include "bench/info_lens.h"
#include "bench/paired_timing.h"
#include "explore/design_evaluation.h"
#include "explore/explore_options.h"
#include "optics/lens_prediction.h"

namespace {

using zonelens::explore::ExploreOptions;

constexpr zonelens::bench::Design kDesigns[] = {zonelens::bench::kWorkedDesign};

// The explorer's options from its command line.
ExploreOptions options_of(std::vector<std::string_view> arguments) {
  return zonelens::explore::parse_command_line(arguments).options;
}

void BM_DesignAgainstInfoPrediction(benchmark::State& state) {
  // The worked example as the explorer tries it ...
  const ExploreOptions options = options_of(
      {"--permittivity", "2.55", "--radius", "15", "--wavelength", "1", "--f-over-d", "1:1:1",
       "--zones-per-wavelength", "4", "--feed-share", "0.5", "--min-thickness", "0.5"});
  const zonelens::zones::Answers answers = zonelens::explore::design_grid(options).front();
  // ... and as zonelens-shape reads it from the designer's files.
  const std::string base = (zonelens::bench::designer_folder(kDesigns) / "worked").string();
  const zonelens::bench::InfoLens worked = zonelens::bench::info_lens(base);

  zonelens::bench::time_wall_and_cpu_ratios(
      state,
      [&] { benchmark::DoNotOptimize(zonelens::explore::evaluate_design(answers, options, {})); },
      [&] { benchmark::DoNotOptimize(zonelens::optics::predict(worked.lens, worked.feed)); });
}
BENCHMARK(BM_DesignAgainstInfoPrediction)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// A grid of 192 designs of the worked example's lens (24 focal distances,
// 2, 4, 6 and 8 zones per wavelength, feed shares 0 and 1) on
// state.range(0) threads against one.
void BM_ParallelEfficiency(benchmark::State& state) {
  const ExploreOptions options = options_of(
      {"--permittivity", "2.55", "--radius", "15", "--wavelength", "1", "--f-over-d", "0.4:1.6:24",
       "--zones-per-wavelength", "2,4,6,8", "--feed-share", "0,1", "--min-thickness", "0.5"});
  const auto jobs = static_cast<unsigned>(state.range(0));
  zonelens::bench::AlternatingPairs pairs;
  std::vector<double> efficiencies;
  std::vector<double> cores;
  for (auto _ : state) {
    const auto grid_on = [&](unsigned threads) {
      return [&options, threads] {
        benchmark::DoNotOptimize(zonelens::explore::evaluate_grid(options, {}, threads, nullptr));
      };
    };
    const auto [one, many] = pairs.time(grid_on(1), grid_on(jobs));
    state.SetIterationTime(many.wall);
    efficiencies.push_back(one.wall / (jobs * many.wall));
    cores.push_back(many.cpu / many.wall);
  }
  state.counters["efficiency"] = zonelens::bench::median(efficiencies);
  state.counters["cores"] = zonelens::bench::median(cores);
}
BENCHMARK(BM_ParallelEfficiency)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(11);

}  // namespace
