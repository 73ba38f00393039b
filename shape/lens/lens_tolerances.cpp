#include "shape/lens/lens_tolerances.h"

#include <algorithm>
#include <string>
#include <thread>

#include "shape/lens/figure_decimals.h"
#include "shape/lens/prediction_figures.h"
#include "shape/text/number_text.h"

namespace zonelens::shape {
namespace {

// The threads a run of samples takes at most: past them the samples gain
// little and the machine is left to the rest of its work.
constexpr unsigned kMaxThreads = 8;

// Throws ToleranceValueError unless `value` lies below `limit`. The message
// gives the limit to single precision, a text that reads as the limit: the
// limit itself, worked out in double precision, may differ from a round
// number past its sixteenth digit (2.55 - 1 is 1.5499999999999998).
void check_below(std::string_view option, std::string_view what, double value, double limit,
                 std::string_view why) {
  if (value < limit) return;
  throw ToleranceValueError(std::string(option) + " needs " + std::string(what) + " below " +
                            shortest_text(static_cast<float>(limit)) + " for this lens, " +
                            std::string(why) + ", not \"" + shortest_text(value) + "\"");
}

}  // namespace

ToleranceRun run_tolerances(const optics::ZonedLens& lens, const optics::Feed& feed,
                            const tolerance::SamplingPlan& plan) {
  const tolerance::Tolerances limits = tolerance::tolerance_limits(lens);
  check_below(kPermittivityToleranceOption, "a number", plan.tolerances.permittivity,
              limits.permittivity, "so that the permittivity stays above 1");
  check_below(kSurfaceToleranceOption, "a length", plan.tolerances.surface, limits.surface,
              "so that every zone keeps a thickness and every face stays in front of the feed");
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
  ToleranceRun run{plan, tolerance::sample_lenses(lens, feed, plan, threads), {}, {}};
  run.designed = tolerance::gain_statistics(
      tolerance::sample_gains(run.samples, tolerance::StepRule::kDesigner));
  run.ideal_step = tolerance::gain_statistics(
      tolerance::sample_gains(run.samples, tolerance::StepRule::kLambdaP));
  return run;
}

std::vector<Figure> tolerance_figures(const ToleranceRun& run, std::string_view unit,
                                      bool corrected_first) {
  const tolerance::SamplingPlan& plan = run.plan;
  std::vector<Figure> figures = {
      {"Permittivity tolerance", shortest_text(plan.tolerances.permittivity), ""},
      {"Surface tolerance", shortest_text(plan.tolerances.surface), std::string(unit)},
      {"Tolerance samples", std::to_string(plan.samples), ""},
      {"Tolerance seed", std::to_string(plan.seed), ""},
  };
  struct Rule {
    std::string_view name;
    const tolerance::GainStatistics* statistics;
  };
  const Rule designed{kDesignedStepsName, &run.designed};
  const Rule ideal{kIdealStepsName, &run.ideal_step};
  const Rule rules[] = {corrected_first ? ideal : designed, corrected_first ? designed : ideal};
  auto pair = [&](std::string_view what, auto value_of, std::string_view figure_unit) {
    for (const Rule& rule : rules) {
      figures.push_back({std::string(what) + " (" + std::string(rule.name) + ")",
                         value_of(*rule.statistics), std::string(figure_unit)});
    }
  };
  using Statistics = tolerance::GainStatistics;
  auto decibels = [](double value) { return fixed_text(value, kDecibelDecimals); };
  pair(
      "Tolerance mean gain", [&](const Statistics& s) { return decibels(s.mean_dbi); }, "dBi");
  pair(
      "Tolerance gain standard deviation",
      [&](const Statistics& s) { return decibels(s.standard_deviation_db); }, "dB");
  pair(
      "Tolerance gain 95% of samples reach",
      [&](const Statistics& s) { return decibels(s.reached_gain_dbi); }, "dBi");
  pair(
      "Tolerance worst gain", [&](const Statistics& s) { return decibels(s.worst_dbi); }, "dBi");
  pair(
      "Tolerance worst sample", [](const Statistics& s) { return std::to_string(s.worst_sample); },
      "");
  return figures;
}

}  // namespace zonelens::shape
