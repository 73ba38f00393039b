// The cost of the band. A 31-point band (0.85 to 1.15) of the worked
// example with a feed 10 dB down at the rim, both lenses, against one
// single-frequency prediction of both lenses (patterns included), in
// alternating pairs: the counter "ratio" is the median of the pairs'
// ratios, at most 8. And zonelens-shape --info --report with that band
// against the same run without it, for the worked example and the largest
// design (2.55; 3500 3500; 1; 4; 0.5; 0.5): "ratio" is the median of the
// pairs' ratios of the run with the band to the run without, whose median
// time is "baseline_ms"; the band itself stays within 8 times the run
// without it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "band/band_prediction.h"
#include "bench/designer_files.h"
#include "bench/paired_timing.h"
#include "bench/shape_run.h"
#include "optics/lens_fixtures.h"
#include "optics/lens_prediction.h"

namespace {

constexpr zonelens::bench::Design kDesigns[] = {zonelens::bench::kWorkedDesign,
                                                zonelens::bench::kLargestDesign};
constexpr zonelens::band::FrequencyBand kBand{0.85, 1.15, 31};

void BM_BandAgainstOnePrediction(benchmark::State& state) {
  using namespace zonelens::optics;
  const ZonedLens lens = designed_lens(kWorkedExample);
  const Feed feed = cosine_feed_for_taper(10.0, rim_angle(lens));
  zonelens::bench::time_against_baseline(
      state, [&] { benchmark::DoNotOptimize(zonelens::band::predict_band(lens, feed, kBand)); },
      [&] { benchmark::DoNotOptimize(predict(lens, feed)); });
  state.SetLabel("worked, 31 frequencies");
}
BENCHMARK(BM_BandAgainstOnePrediction)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void BM_InfoWithBand(benchmark::State& state) {
  const zonelens::bench::Design& design = kDesigns[state.range(0)];
  const std::string base = (zonelens::bench::designer_folder(kDesigns) / design.name).string();
  const std::vector<std::string> info = {base + ".tor", "--info", "--report", base + ".txt"};
  std::vector<std::string> banded = info;
  banded.insert(banded.end(), {"--band", "0.85:1.15:31"});
  zonelens::bench::time_run_against_baseline(state, banded, info);
  state.SetLabel(design.name);
}
BENCHMARK(BM_InfoWithBand)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
