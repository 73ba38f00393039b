// The tolerances' check against the lens, with the messages that name the
// largest value the lens takes, and the --info figures of a run in the
// order of the prediction's figures.
#include "shape/lens/lens_tolerances.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "optics/lens_fixtures.h"

namespace zonelens::shape {
namespace {

// The message of run_tolerances for the worked example with `tolerances`,
// or "no error".
std::string refusal_of(const tolerance::Tolerances& tolerances) {
  const optics::ZonedLens lens = optics::designed_lens(optics::kWorkedExample);
  const optics::Feed feed = optics::cosine_feed_for_taper(10.0, optics::rim_angle(lens));
  try {
    const ToleranceRun run = run_tolerances(lens, feed, {tolerances, 2, kDefaultSeed});
    EXPECT_EQ(run.samples.size(), 2u);
  } catch (const ToleranceValueError& error) {
    return error.what();
  }
  return "no error";
}

TEST(RunTolerances, RefusesWhatWouldLeaveTheLensesThatCanBeFed) {
  // The worked example: permittivity 2.55; the lambda/P lens's thinnest
  // zone 0.5 thick, so half of it for each face.
  const std::string permittivity =
      "--permittivity-tolerance needs a number below 1.55 for this lens, so that the "
      "permittivity stays above 1, not ";
  const std::string surface =
      "--surface-tolerance needs a length below 0.25 for this lens, so that every zone keeps a "
      "thickness and every face stays in front of the feed, not ";
  const struct {
    tolerance::Tolerances tolerances;
    std::string message;
  } cases[] = {
      {{1.55, 0.0}, permittivity + "\"1.55\""},
      {{3.0, 0.0}, permittivity + "\"3\""},
      {{0.0, 0.25}, surface + "\"0.25\""},
      {{0.0, 0.3}, surface + "\"0.3\""},
      {{1.6, 0.3}, permittivity + "\"1.6\""},  // the permittivity's first
      {{1.5, 0.0}, "no error"},
      {{0.0, 0.24}, "no error"},
      {{0.0, 0.0}, "no error"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(refusal_of(c.tolerances), c.message)
        << c.tolerances.permittivity << " " << c.tolerances.surface;
  }
}

TEST(ToleranceFigures, PairedAsThePredictionsFigures) {
  ToleranceRun run{{{0.05, 0.02}, 200, 9}, {}, {}, {}};
  run.designed = {36.0612, 0.0812, 35.9449, 35.8351, 124};
  run.ideal_step = {37.2901, 0.0468, 37.2249, 37.1449, 72};
  const std::vector<Figure> designer_first = tolerance_figures(run, "mm", false);
  const std::vector<std::vector<std::string>> expected = {
      {"Permittivity tolerance", "0.05", ""},
      {"Surface tolerance", "0.02", "mm"},
      {"Tolerance samples", "200", ""},
      {"Tolerance seed", "9", ""},
      {"Tolerance mean gain (designer's steps)", "36.06", "dBi"},
      {"Tolerance mean gain (lambda/P steps)", "37.29", "dBi"},
      {"Tolerance gain standard deviation (designer's steps)", "0.08", "dB"},
      {"Tolerance gain standard deviation (lambda/P steps)", "0.05", "dB"},
      {"Tolerance gain 95% of samples reach (designer's steps)", "35.94", "dBi"},
      {"Tolerance gain 95% of samples reach (lambda/P steps)", "37.22", "dBi"},
      {"Tolerance worst gain (designer's steps)", "35.84", "dBi"},
      {"Tolerance worst gain (lambda/P steps)", "37.14", "dBi"},
      {"Tolerance worst sample (designer's steps)", "124", ""},
      {"Tolerance worst sample (lambda/P steps)", "72", ""},
  };
  ASSERT_EQ(designer_first.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(designer_first[i].label, expected[i][0]);
    EXPECT_EQ(designer_first[i].value, expected[i][1]) << expected[i][0];
    EXPECT_EQ(designer_first[i].unit, expected[i][2]) << expected[i][0];
  }
  // With the corrected lens first, each pair swaps; the lines before the
  // pairs stay.
  const std::vector<Figure> corrected_first = tolerance_figures(run, "mm", true);
  ASSERT_EQ(corrected_first.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const std::size_t swapped = i < 4 ? i : i ^ 1;
    EXPECT_EQ(corrected_first[i].label, expected[swapped][0]);
    EXPECT_EQ(corrected_first[i].value, expected[swapped][1]);
  }
}

}  // namespace
}  // namespace zonelens::shape
