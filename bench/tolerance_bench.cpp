// The cost of the tolerances: 200 samples of the worked example as it
// might be built (both step rules of each, figures only, on the threads
// zonelens-shape gives them) against 200 predictions of the same lens as
// zonelens-shape --info makes one (both lenses, with their patterns). The
// budget is a wall-time ratio of 1: 200 samples cost at most 200 single
// predictions. The two alternate, the order switching from pair to pair;
// the counters give the medians of the pairs' ratios of wall time and of
// CPU time (every thread of the process).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/designer_files.h"
#include "bench/info_lens.h"
#include "bench/paired_timing.h"
#include "optics/lens_prediction.h"
#include "shape/lens/lens_tolerances.h"

namespace {

constexpr zonelens::bench::Design kDesigns[] = {zonelens::bench::kWorkedDesign};

// The samples, and the predictions they are measured against.
constexpr int kSamples = 200;

void BM_TolerancesAgainstPredictions(benchmark::State& state) {
  const std::string base = (zonelens::bench::designer_folder(kDesigns) / "worked").string();
  const zonelens::bench::InfoLens worked = zonelens::bench::info_lens(base);
  const zonelens::optics::ZonedLens& lens = worked.lens;
  const zonelens::optics::Feed& feed = worked.feed;
  const zonelens::tolerance::SamplingPlan plan{{0.05, 0.02}, kSamples, 1};

  zonelens::bench::time_wall_and_cpu_ratios(
      state, [&] { benchmark::DoNotOptimize(zonelens::shape::run_tolerances(lens, feed, plan)); },
      [&] {
        for (int i = 0; i < kSamples; ++i) {
          benchmark::DoNotOptimize(zonelens::optics::predict(lens, feed));
        }
      });
}
BENCHMARK(BM_TolerancesAgainstPredictions)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

}  // namespace
