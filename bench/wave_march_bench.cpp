// The cost of the wave march against the physical-optics prediction of the
// same lens's figures (predict_lens_figures), both for a feed 10 dB down at
// the rim, in alternating pairs: the forward ratio (the march of order 0)
// and the aperture of both orders that the far field's widths need, for
// the small lens, the worked example and lenses of radius 50 and 150
// wavelengths (F/D 1, as the worked example). The march's radii grow as the lens's radius plus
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

// Which of the march's results a case times.
enum class Marched { kForwardRatio, kAperture };

void time_march(benchmark::State& state, Marched what) {
  const MarchedLens& marched = kLenses[state.range(0)];
  const zonelens::optics::ZonedLens lens = zonelens::optics::designed_lens(marched.design);
  const zonelens::optics::Feed feed =
      zonelens::optics::cosine_feed_for_taper(10.0, zonelens::optics::rim_angle(lens));
  const zonelens::optics::RoundPattern pattern = zonelens::optics::round_pattern(feed);
  zonelens::bench::time_against_baseline(
      state,
      [&] {
        if (what == Marched::kForwardRatio) {
          benchmark::DoNotOptimize(zonelens::optics::forward_ratio(lens, pattern, lens.wavelength));
        } else {
          benchmark::DoNotOptimize(zonelens::optics::march_aperture(lens, feed, lens.wavelength));
        }
      },
      [&] { benchmark::DoNotOptimize(zonelens::optics::predict_lens_figures(lens, feed)); });
  state.SetLabel(marched.name);
}

void BM_WaveMarchAgainstPrediction(benchmark::State& state) {
  time_march(state, Marched::kForwardRatio);
}
BENCHMARK(BM_WaveMarchAgainstPrediction)
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

void BM_MarchApertureAgainstPrediction(benchmark::State& state) {
  time_march(state, Marched::kAperture);
}
BENCHMARK(BM_MarchApertureAgainstPrediction)
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace
