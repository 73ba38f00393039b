// The cost of the tolerances: 200 samples of the worked example as it
// might be built (both step rules of each, figures only, on the threads
// zonelens-shape gives them) against 200 predictions of the same lens as
// zonelens-shape --info makes one (both lenses, with their patterns). The
// budget is a wall-time ratio of 1: 200 samples cost at most 200 single
// predictions. The two alternate, the order switching from pair to pair;
// the counters give the medians of the pairs' ratios of wall time and of
// CPU time (every thread of the process).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "bench/designer_files.h"
#include "optics/lens_prediction.h"
#include "shape/lens/lens_tolerances.h"
#include "shape/lens/predicted_lens.h"
#include "shape/read/report_reader.h"
#include "shape/read/tor_reader.h"

namespace {

constexpr zonelens::bench::Design kDesigns[] = {zonelens::bench::kWorkedDesign};

// The samples, and the predictions they are measured against.
constexpr int kSamples = 200;

struct Seconds {
  double wall;
  double cpu;
};

double cpu_now() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

template <typename Work>
Seconds seconds_of(const Work& work) {
  const double cpu_start = cpu_now();
  const auto start = std::chrono::steady_clock::now();
  work();
  const auto end = std::chrono::steady_clock::now();
  return {std::chrono::duration<double>(end - start).count(), cpu_now() - cpu_start};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_TolerancesAgainstPredictions(benchmark::State& state) {
  const std::string base = (zonelens::bench::designer_folder(kDesigns) / "worked").string();
  const zonelens::shape::TorMesh mesh = zonelens::shape::read_tor_file(base + ".tor");
  const zonelens::optics::ZonedLens lens = zonelens::shape::zoned_lens(
      zonelens::shape::read_report_file(base + ".txt", mesh), mesh, base + ".txt");
  const zonelens::optics::Feed feed =
      zonelens::shape::chosen_feed(zonelens::shape::kDefaultFeed, lens, {});
  const zonelens::tolerance::SamplingPlan plan{{0.05, 0.02}, kSamples, 1};

  std::vector<double> wall_ratios;
  std::vector<double> cpu_ratios;
  bool samples_first = true;
  for (auto _ : state) {
    const auto sample = [&] {
      benchmark::DoNotOptimize(zonelens::shape::run_tolerances(lens, feed, plan));
    };
    const auto predict = [&] {
      for (int i = 0; i < kSamples; ++i) {
        benchmark::DoNotOptimize(zonelens::optics::predict(lens, feed));
      }
    };
    Seconds samples{};
    Seconds predictions{};
    if (samples_first) {
      samples = seconds_of(sample);
      predictions = seconds_of(predict);
    } else {
      predictions = seconds_of(predict);
      samples = seconds_of(sample);
    }
    samples_first = !samples_first;
    state.SetIterationTime(samples.wall);
    wall_ratios.push_back(samples.wall / predictions.wall);
    cpu_ratios.push_back(samples.cpu / predictions.cpu);
  }
  state.counters["wall_ratio"] = median(wall_ratios);
  state.counters["cpu_ratio"] = median(cpu_ratios);
}
BENCHMARK(BM_TolerancesAgainstPredictions)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);

}  // namespace
