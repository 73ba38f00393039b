// The cost of the wave march's forward ratio against the physical-optics
// prediction of the same lens's figures (predict_lens_figures), both for a
// feed 10 dB down at the rim, in alternating pairs: the small lens, the
// worked example and lenses of radius 50 and 150 wavelengths (F/D 1, as
// the worked example). The march's radii grow as the lens's radius plus
// its margin and absorbing ring, and each step costs the square of their
// count; the counters give the median prediction's time and the median
// of the pairs' ratios.
#include <benchmark/benchmark.h>

#include "bench/paired_timing.h"
#include "optics/feed.h"
#include "optics/lens_fixtures.h"
#include "optics/lens_prediction.h"
#include "optics/wave_march.h"

namespace {

using zonelens::optics::DesignInputs;

struct MarchedLens {
  const char* name;
  DesignInputs design;
};

constexpr MarchedLens kLenses[] = {
    {"small", zonelens::optics::kSmallLens},
    {"worked", zonelens::optics::kWorkedExample},
    {"radius 50", {2.55, 50.0, 100.0, 1.0, 4.0, 0.5, 0.5}},
    {"radius 150", {2.55, 150.0, 300.0, 1.0, 4.0, 0.5, 0.5}},
};

void BM_WaveMarchAgainstPrediction(benchmark::State& state) {
  const MarchedLens& marched = kLenses[state.range(0)];
  const zonelens::optics::ZonedLens lens = zonelens::optics::designed_lens(marched.design);
  const zonelens::optics::Feed feed =
      zonelens::optics::cosine_feed_for_taper(10.0, zonelens::optics::rim_angle(lens));
  const zonelens::optics::RoundPattern pattern = zonelens::optics::round_pattern(feed);
  zonelens::bench::time_against_baseline(
      state,
      [&] {
        benchmark::DoNotOptimize(zonelens::optics::forward_ratio(lens, pattern, lens.wavelength));
      },
      [&] { benchmark::DoNotOptimize(zonelens::optics::predict_lens_figures(lens, feed)); });
  state.SetLabel(marched.name);
}
BENCHMARK(BM_WaveMarchAgainstPrediction)
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
