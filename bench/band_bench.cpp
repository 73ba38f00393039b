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

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "band/band_prediction.h"
#include "bench/designer_files.h"
#include "optics/lens_fixtures.h"
#include "optics/lens_prediction.h"
#include "shape/shape_program.h"

namespace {

constexpr zonelens::bench::Design kDesigns[] = {zonelens::bench::kWorkedDesign,
                                                zonelens::bench::kLargestDesign};
constexpr zonelens::band::FrequencyBand kBand{0.85, 1.15, 31};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double seconds_of(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double>(end - start).count();
}

// Runs `timed` and `baseline` in alternating order, one pair per
// iteration, the reported time that of `timed`, with the medians of the
// baseline and of the pairs' ratios as counters.
void alternate(benchmark::State& state, const std::function<void()>& timed,
               const std::function<void()>& baseline) {
  std::vector<double> baselines;
  std::vector<double> ratios;
  bool baseline_first = true;
  for (auto _ : state) {
    double base = 0.0;
    double time = 0.0;
    if (baseline_first) {
      base = seconds_of(baseline);
      time = seconds_of(timed);
    } else {
      time = seconds_of(timed);
      base = seconds_of(baseline);
    }
    baseline_first = !baseline_first;
    state.SetIterationTime(time);
    baselines.push_back(base);
    ratios.push_back(time / base);
  }
  state.counters["baseline_ms"] = 1e3 * median(baselines);
  state.counters["ratio"] = median(ratios);
}

void BM_BandAgainstOnePrediction(benchmark::State& state) {
  using namespace zonelens::optics;
  const ZonedLens lens = designed_lens(kWorkedExample);
  const Feed feed = cosine_feed_for_taper(10.0, rim_angle(lens));
  alternate(
      state, [&] { benchmark::DoNotOptimize(zonelens::band::predict_band(lens, feed, kBand)); },
      [&] { benchmark::DoNotOptimize(predict(lens, feed)); });
  state.SetLabel("worked, 31 frequencies");
}
BENCHMARK(BM_BandAgainstOnePrediction)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

void run(const std::vector<std::string>& arguments) {
  std::vector<std::string_view> views(arguments.begin(), arguments.end());
  std::ostringstream out;
  std::ostringstream err;
  if (zonelens::shape::run_shape_program(views, out, err) != 0) std::abort();
  benchmark::DoNotOptimize(out.str().data());
}

void BM_InfoWithBand(benchmark::State& state) {
  const zonelens::bench::Design& design = kDesigns[state.range(0)];
  const std::string base = (zonelens::bench::designer_folder(kDesigns) / design.name).string();
  const std::vector<std::string> info = {base + ".tor", "--info", "--report", base + ".txt"};
  std::vector<std::string> banded = info;
  banded.insert(banded.end(), {"--band", "0.85:1.15:31"});
  alternate(
      state, [&] { run(banded); }, [&] { run(info); });
  state.SetLabel(design.name);
}
BENCHMARK(BM_InfoWithBand)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
