// The cost of the wave march against the physical-optics prediction of the
// same lens's figures (predict_lens_figures), both for a feed 10 dB down at
// the rim, in alternating pairs: the forward ratio (the march of order 0)
// and the aperture of both orders that the far field's widths need, for
// the small lens, the worked example and lenses of radius 50 and 150
// wavelengths (F/D 1, as the worked example), on the whole lens's grid,
// whose radii grow as the lens's radius plus its margin and absorbing ring
// and each step costs the square of their count; then by the windowed
// march, whose cost grows as the radius, the same lenses of 50 and 150,
// lenses of 500 and 1000 and the designer's largest (radius 3500, feed at
// 3500, rim 3912). The counters give the median prediction's time and the
// median of the pairs' ratios.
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
  bool windowed;
};

constexpr MarchedLens kLenses[] = {
    {"small", zonelens::optics::kSmallLens, false},
    {"worked", zonelens::optics::kWorkedExample, false},
    {"radius 50", {2.55, 50.0, 100.0, 1.0, 4.0, 0.5, 0.5}, false},
    {"radius 150", {2.55, 150.0, 300.0, 1.0, 4.0, 0.5, 0.5}, false},
    {"radius 50 windowed", {2.55, 50.0, 100.0, 1.0, 4.0, 0.5, 0.5}, true},
    {"radius 150 windowed", {2.55, 150.0, 300.0, 1.0, 4.0, 0.5, 0.5}, true},
    {"radius 500 windowed", {2.55, 500.0, 1000.0, 1.0, 4.0, 0.5, 0.5}, true},
    {"radius 1000 windowed", {2.55, 1000.0, 2000.0, 1.0, 4.0, 0.5, 0.5}, true},
    {"largest design windowed", {2.55, 3500.0, 3500.0, 1.0, 4.0, 0.5, 0.5}, true},
};

// The settings of a case: the windowed march's by default, or every lens
// on the whole lens's grid.
zonelens::optics::MarchSettings settings_of(const MarchedLens& marched) {
  zonelens::optics::MarchSettings settings;
  if (!marched.windowed) settings.disc = 1e9;
  return settings;
}

// Which of the march's results a case times.
enum class Marched { kForwardRatio, kAperture };

void time_march(benchmark::State& state, Marched what) {
  const MarchedLens& marched = kLenses[state.range(0)];
  const zonelens::optics::ZonedLens lens = zonelens::optics::designed_lens(marched.design);
  const zonelens::optics::Feed feed =
      zonelens::optics::cosine_feed_for_taper(10.0, zonelens::optics::rim_angle(lens));
  const zonelens::optics::RoundPattern pattern = zonelens::optics::round_pattern(feed);
  const zonelens::optics::MarchSettings settings = settings_of(marched);
  zonelens::bench::time_against_baseline(
      state,
      [&] {
        if (what == Marched::kForwardRatio) {
          benchmark::DoNotOptimize(
              zonelens::optics::forward_ratio(lens, pattern, lens.wavelength, settings));
        } else {
          benchmark::DoNotOptimize(zonelens::optics::march_aperture(
              lens, feed, lens.wavelength, zonelens::optics::MarchOrders::kBoth, settings));
        }
      },
      [&] { benchmark::DoNotOptimize(zonelens::optics::predict_lens_figures(lens, feed)); });
  state.SetLabel(marched.name);
}

void BM_WaveMarchAgainstPrediction(benchmark::State& state) {
  time_march(state, Marched::kForwardRatio);
}
BENCHMARK(BM_WaveMarchAgainstPrediction)
    ->DenseRange(0, 8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

void BM_MarchApertureAgainstPrediction(benchmark::State& state) {
  time_march(state, Marched::kAperture);
}
BENCHMARK(BM_MarchApertureAgainstPrediction)
    ->DenseRange(0, 8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
