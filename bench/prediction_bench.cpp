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
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shape/shape_program.h"

namespace {

namespace fs = std::filesystem;

// The designs: their answers after the report's name.
struct Design {
  const char* name;
  const char* answers;
};
constexpr Design kDesigns[] = {
    {"worked", "2.55\n15 30\n1\n4\n0.5\n0.5\n"},
    {"largest", "2.55\n3500 3500\n1\n4\n0.5\n0.5\n"},
};

// A folder that goes when the program ends.
struct ScratchFolder {
  fs::path path;
  ~ScratchFolder() { fs::remove_all(path); }
};

// A scratch folder holding NAME.tor and NAME.txt of each design, made
// once by the designer.
const fs::path& design_folder() {
  static const ScratchFolder folder{[] {
    const fs::path dir =
        fs::temp_directory_path() / ("zonelens-prediction-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const Design& design : kDesigns) {
      const std::string name = design.name;
      std::ofstream(dir / (name + ".ans")) << name << ".txt\n"
                                           << design.answers << "1\n"
                                           << name << ".tor\n3\n0.0\n0\n";
      const std::string command = "cd '" + dir.string() + "' && printf '1\\n" + name +
                                  ".ans\\n' | '" ZONELENS_BINARY "' > /dev/null";
      if (std::system(command.c_str()) != 0) std::abort();
    }
    return dir;
  }()};
  return folder.path;
}

double seconds_of_run(const std::vector<std::string>& arguments) {
  std::vector<std::string_view> views(arguments.begin(), arguments.end());
  std::ostringstream out;
  std::ostringstream err;
  const auto start = std::chrono::steady_clock::now();
  const int status = zonelens::shape::run_shape_program(views, out, err);
  const auto end = std::chrono::steady_clock::now();
  if (status != 0) std::abort();
  benchmark::DoNotOptimize(out.str().data());
  return std::chrono::duration<double>(end - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_InfoWithPrediction(benchmark::State& state) {
  const Design& design = kDesigns[state.range(0)];
  const std::string base = (design_folder() / design.name).string();
  const std::vector<std::string> plain = {base + ".tor", "--info"};
  const std::vector<std::string> predicted = {base + ".tor", "--info", "--report", base + ".txt"};
  std::vector<double> baselines;
  std::vector<double> ratios;
  bool baseline_first = true;
  for (auto _ : state) {
    // The order switches from pair to pair.
    double baseline = 0.0;
    double with_prediction = 0.0;
    if (baseline_first) {
      baseline = seconds_of_run(plain);
      with_prediction = seconds_of_run(predicted);
    } else {
      with_prediction = seconds_of_run(predicted);
      baseline = seconds_of_run(plain);
    }
    baseline_first = !baseline_first;
    state.SetIterationTime(with_prediction);
    baselines.push_back(baseline);
    ratios.push_back(with_prediction / baseline);
  }
  state.SetLabel(design.name);
  state.counters["baseline_ms"] = 1e3 * median(baselines);
  state.counters["ratio"] = median(ratios);
}
BENCHMARK(BM_InfoWithPrediction)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
