// What full-wave runs measured as the outputs take it: a cut's gain
// between and beyond the run's angles, and the --info lines of one run
// and of two, each figure for both runs one line after the other; how each
// subject names its script's columns and its figures.
#include "shape/lens/full_wave_pattern.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zonelens::shape {
namespace {

FullWavePattern measured(FullWaveSubject subject, double gain_dbi) {
  FullWavePattern pattern;
  pattern.subject = subject;
  pattern.resolution = 30;
  pattern.gain_dbi = gain_dbi;
  pattern.e_width_deg = 4.8;
  pattern.h_width_deg = 4.746;
  pattern.e_sidelobe_db = -15.2;
  pattern.angle_deg = {0.0, 0.5, 1.0, 90.0};
  pattern.e_plane_dbi = {17.41, 17.0, 15.0, -30.0};
  pattern.h_plane_dbi = {17.41, 16.5, 14.0, -40.0};
  return pattern;
}

TEST(FullWavePattern, GainBetweenAndBeyondTheRunsAngles) {
  const FullWavePattern pattern = measured(FullWaveSubject::kDesigned, 17.41);
  const std::vector<std::pair<double, std::optional<double>>> cases = {
      {0.0, 17.41},          {0.5, 17.0},           {0.75, 16.0},
      {0.25, 17.205},        {45.5, -7.5},          {90.0, -30.0},
      {90.01, std::nullopt}, {-0.01, std::nullopt}, {180.0, std::nullopt}};
  for (const auto& [angle, expected] : cases) {
    const std::optional<double> gain = full_wave_gain_at(pattern, pattern.e_plane_dbi, angle);
    ASSERT_EQ(gain.has_value(), expected.has_value()) << angle;
    if (gain) {
      EXPECT_NEAR(*gain, *expected, 1e-12) << angle;
    }
  }
  EXPECT_EQ(full_wave_gain_at(pattern, pattern.h_plane_dbi, 0.75), 15.25);
  EXPECT_EQ(full_wave_gain_at(FullWavePattern{}, {}, 0.0), std::nullopt);
}

TEST(FullWavePattern, FiguresOfEachRunInTurn) {
  const std::vector<Figure> figures = full_wave_figures(
      {measured(FullWaveSubject::kCorrected, 17.7), measured(FullWaveSubject::kDesigned, 17.405)});
  std::vector<std::string> lines;
  for (const Figure& figure : figures) {
    lines.push_back(figure.label + ": " + figure.value + " " + figure.unit);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Full-wave grid (lambda/P steps): 30 cells per wavelength",
                       "Full-wave grid (designer's steps): 30 cells per wavelength",
                       "Full-wave gain (lambda/P steps): 17.70 dBi",
                       "Full-wave gain (designer's steps): 17.41 dBi",
                       "Full-wave -3 dB beamwidth, E plane (lambda/P steps): 4.80 deg",
                       "Full-wave -3 dB beamwidth, E plane (designer's steps): 4.80 deg",
                       "Full-wave -3 dB beamwidth, H plane (lambda/P steps): 4.75 deg",
                       "Full-wave -3 dB beamwidth, H plane (designer's steps): 4.75 deg",
                       "Full-wave first sidelobe, E plane (lambda/P steps): -15.20 dB",
                       "Full-wave first sidelobe, E plane (designer's steps): -15.20 dB",
                       "Full-wave first sidelobe, H plane (lambda/P steps): none dB",
                       "Full-wave first sidelobe, H plane (designer's steps): none dB",
                   }));
  EXPECT_EQ(full_wave_figures({measured(FullWaveSubject::kFeedAlone, 1.72)})[1].label,
            "Full-wave gain (feed alone)");
}

// The oblique-step lens's run names its columns as the meep script of
// that lens does, and its figures as --info names that lens.
TEST(FullWavePattern, SubjectKeysAndNames) {
  const struct {
    FullWaveSubject subject;
    std::string_view key;
    std::string_view name;
  } cases[] = {{FullWaveSubject::kDesigned, "designed", "designer's steps"},
               {FullWaveSubject::kCorrected, "corrected", "lambda/P steps"},
               {FullWaveSubject::kObliqueStep, "oblique", "oblique lambda/P steps"},
               {FullWaveSubject::kFeedAlone, "feed", "feed alone"}};
  for (const auto& c : cases) {
    EXPECT_EQ(subject_key(c.subject), c.key) << c.key;
    EXPECT_EQ(subject_name(c.subject), c.name) << c.key;
  }
  EXPECT_EQ(full_wave_figures({measured(FullWaveSubject::kObliqueStep, 17.9)})[1].label,
            "Full-wave gain (oblique lambda/P steps)");
}

}  // namespace
}  // namespace zonelens::shape
