// The cost of the predicted performance in zonelens-shape --info: the
// whole run (reading the tor file and the report, the figures, the
// prediction of both lenses) against the baseline of --info from the tor
// file alone, for the worked example and the largest design (2.55;
// 3500 3500; 1; 4; 0.5; 0.5). The two runs alternate, one pair per
// iteration; the reported time is that of the run with the prediction,
// and the counters give the median baseline and the median of the pair
// ratios. The budget is 0.5 s for the worked example and 5 s for the
// largest design.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/designer_files.h"
#include "bench/shape_run.h"

namespace {

constexpr zonelens::bench::Design kDesigns[] = {zonelens::bench::kWorkedDesign,
                                                zonelens::bench::kLargestDesign};

const std::filesystem::path& design_folder() { return zonelens::bench::designer_folder(kDesigns); }

void BM_InfoWithPrediction(benchmark::State& state) {
  const zonelens::bench::Design& design = kDesigns[state.range(0)];
  const std::string base = (design_folder() / design.name).string();
  const std::vector<std::string> plain = {base + ".tor", "--info"};
  const std::vector<std::string> predicted = {base + ".tor", "--info", "--report", base + ".txt"};
  zonelens::bench::time_run_against_baseline(state, predicted, plain);
  state.SetLabel(design.name);
}
BENCHMARK(BM_InfoWithPrediction)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
