// The cost of the defocus sweep: the worked example's lens with a 10 dB
// feed predicted at 21 feed offsets, the sweep's own sharing of the
// offsets among threads against the same predictions one after another on
// one thread, and the largest design's sweep.
#include <benchmark/benchmark.h>

#include <vector>

#include "feed_position/defocus_sweep.h"
#include "feed_position/feed_position.h"
#include "optics/lens_fixtures.h"

namespace {

using zonelens::feed_position::DefocusRange;

constexpr zonelens::optics::DesignInputs kLargestDesign{2.55, 3500.0, 3500.0, 1.0, 4.0, 0.5, 0.5};
constexpr DefocusRange kWorkedRange{-3.0, 3.0, 21};

zonelens::optics::Feed ten_db_feed(const zonelens::optics::ZonedLens& lens) {
  return zonelens::optics::cosine_feed_for_taper(10.0, zonelens::optics::rim_angle(lens));
}

void BM_DefocusSweep(benchmark::State& state) {
  const zonelens::optics::ZonedLens lens = zonelens::optics::designed_lens(
      state.range(0) == 0 ? zonelens::optics::kWorkedExample : kLargestDesign);
  const zonelens::optics::Feed feed = ten_db_feed(lens);
  for (auto _ : state) {
    benchmark::DoNotOptimize(zonelens::feed_position::defocus_sweep(lens, feed, kWorkedRange));
  }
  state.SetLabel(state.range(0) == 0 ? "worked" : "largest");
}
BENCHMARK(BM_DefocusSweep)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DefocusOneThread(benchmark::State& state) {
  const zonelens::optics::ZonedLens lens =
      zonelens::optics::designed_lens(zonelens::optics::kWorkedExample);
  const zonelens::optics::Feed feed = ten_db_feed(lens);
  const std::vector<double> offsets = zonelens::feed_position::defocus_offsets(kWorkedRange);
  for (auto _ : state) {
    for (const double offset : offsets) {
      benchmark::DoNotOptimize(zonelens::optics::predict_figures(
          zonelens::feed_position::moved_feed(lens, offset), feed));
    }
  }
  state.SetLabel("worked");
}
BENCHMARK(BM_DefocusOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
