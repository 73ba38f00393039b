#include "shape/lens/design_warnings.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "optics/lens_fixtures.h"

namespace zonelens::shape {
namespace {

using optics::corrected_steps;
using optics::designed_lens;
using optics::DesignInputs;
using optics::kWorkedExample;

// A prediction of the designer's lens and the lens of lambda/P steps with
// these gains and uncertainties (dB).
optics::Prediction predicted(double designed_dbi, double designed_uncertainty_db, double ideal_dbi,
                             double ideal_uncertainty_db) {
  optics::Prediction prediction{};
  prediction.designed.gain_dbi = designed_dbi;
  prediction.designed.gain_uncertainty_db = designed_uncertainty_db;
  prediction.ideal_step.gain_dbi = ideal_dbi;
  prediction.ideal_step.gain_uncertainty_db = ideal_uncertainty_db;
  return prediction;
}

// A prediction that warns of nothing: lambda/P steps gain nothing, and
// both gains are certain to within 1 dB.
const optics::Prediction kQuiet = predicted(30.0, 0.5, 30.0, 0.5);

std::vector<std::string> design_warnings(const optics::ZonedLens& lens) {
  return shape::design_warnings(lens, kQuiet);
}

bool mentions(const std::vector<std::string>& warnings, std::string_view text) {
  for (const std::string& warning : warnings) {
    if (warning.find(text) != std::string::npos) return true;
  }
  return false;
}

// The worked example's designer steps delay 67.5 degrees, and its
// thinnest zone is the aperture-side half-step thicker than asked.
TEST(DesignWarningsTest, WorkedExample) {
  const std::vector<std::string> warnings = design_warnings(designed_lens(kWorkedExample));
  EXPECT_TRUE(mentions(warnings, "delays 67.50 degrees, not 360/P = 90.00 degrees"));
  EXPECT_TRUE(mentions(warnings, "thinnest zone is 0.8141 thick"));
  EXPECT_EQ(warnings.size(), 2u);
}

// A nearly thin lens of exact steps has nothing to warn of.
TEST(DesignWarningsTest, ThinExactStepsWarnOfNothing) {
  for (double p : {2.0, 4.0, 8.0}) {
    const std::vector<std::string> warnings =
        design_warnings(corrected_steps(designed_lens({400.0, 20.0, 100.0, 1.0, p, 0.5, 0.001})));
    EXPECT_TRUE(warnings.empty()) << warnings.front();
  }
}

// What the zone table alone tells of a design that went wrong.
TEST(DesignWarningsTest, WarningsOfTheDesign) {
  // 4.5 zones per wavelength: the radii use 4.5, the steps repeat every 4.
  DesignInputs fractional = kWorkedExample;
  fractional.zones_per_wavelength = 4.5;
  fractional.feed_ratio = 1.0;
  EXPECT_TRUE(
      mentions(design_warnings(designed_lens(fractional)), "made with 4.500 zones per wavelength"));

  // A short feed distance: 97 zones and a diameter of 98.98 for the 20 asked.
  const optics::ZonedLens wide = designed_lens({2.55, 10.0, 1.0, 1.0, 2.0, 0.5, 0.5});
  ASSERT_EQ(wide.zones.size(), 98u);
  const std::vector<std::string> short_feed = design_warnings(wide);
  EXPECT_TRUE(mentions(
      short_feed, "the final diameter 98.9798 exceeds the requested diameter (at most 20.0998)"));
  EXPECT_FALSE(mentions(short_feed, "zones per wavelength"));

  // Radii in the thousands, to single precision, still tell 4 zones per
  // wavelength from any other number.
  const std::vector<std::string> large =
      design_warnings(designed_lens({2.55, 3500.0, 3500.0, 1.0, 4.0, 0.5, 0.5}));
  EXPECT_FALSE(mentions(large, "zones per wavelength")) << large.front();
  EXPECT_TRUE(mentions(
      large, "the final diameter 7824.2256 exceeds the requested diameter (at most 7000.5002)"));

  // The worked example's 15 zones overshoot its 30 by 3% only.
  EXPECT_FALSE(mentions(design_warnings(designed_lens(kWorkedExample)), "final diameter"));
}

// --corrected-steps is advised when lambda/P steps are predicted to gain
// more than the uncertainty of that gain, the root sum of squares of the
// two gains' uncertainties (here 0.5 dB, of 0.3 and 0.4).
TEST(DesignWarningsTest, CorrectedStepsAdvisedWhenTheyGainMoreThanTheUncertainty) {
  const struct {
    double ideal_dbi;
    bool advised;
  } cases[] = {{31.0, true}, {30.51, true}, {30.49, false}, {30.0, false}, {29.0, false}};
  const optics::ZonedLens lens = designed_lens(kWorkedExample);
  for (const auto& c : cases) {
    const std::vector<std::string> warnings =
        shape::design_warnings(lens, predicted(30.0, 0.3, c.ideal_dbi, 0.4));
    // The steps that miss 360/P are a warning either way.
    EXPECT_TRUE(mentions(warnings, "delays 67.50 degrees, not 360/P = 90.00 degrees"));
    EXPECT_EQ(mentions(warnings, "--corrected-steps"), c.advised) << c.ideal_dbi;
  }
  EXPECT_TRUE(mentions(shape::design_warnings(lens, predicted(30.0, 0.3, 31.0, 0.4)),
                       "--corrected-steps makes steps that delay exactly lambda/P, predicted to "
                       "gain 1.00 dB, more than the 0.50 dB the prediction of it may be off by"));
}

// A gain uncertain by more than 1 dB, for either lens, sends the lens to
// the full-wave run, naming its class.
TEST(DesignWarningsTest, UncertainGainAdvisesTheFullWaveRun) {
  const optics::ZonedLens lens = designed_lens(kWorkedExample);
  const struct {
    double designed_uncertainty_db;
    double ideal_uncertainty_db;
    bool warned;
  } cases[] = {{1.0, 1.0, false}, {1.01, 0.5, true}, {0.5, 2.5, true}};
  for (const auto& c : cases) {
    const std::vector<std::string> warnings = shape::design_warnings(
        lens, predicted(30.0, c.designed_uncertainty_db, 30.0, c.ideal_uncertainty_db));
    EXPECT_EQ(mentions(warnings, "--full-wave"), c.warned) << c.designed_uncertainty_db;
  }
  // The worked example's zones are all wider than 0.4 wavelengths, its
  // steps shared between the faces; with all its steps on the feed side,
  // one face; at P 8 and F/D 0.5, its outer zones are sub-wavelength.
  DesignInputs one_face = kWorkedExample;
  one_face.feed_ratio = 1.0;
  DesignInputs narrow = kWorkedExample;
  narrow.zones_per_wavelength = 8.0;
  narrow.feed_distance = 15.0;
  const struct {
    DesignInputs inputs;
    const char* cause;
  } classes[] = {
      {kWorkedExample,
       "for a lens with steps on both faces; run the lens full-wave with "
       "--full-wave (a small lens takes about a minute)"},
      {one_face, "for a lens with steps on one face;"},
      {narrow, "for a lens with zones narrower than 0.4 wavelengths (the narrowest 0.17)"},
  };
  for (const auto& c : classes) {
    EXPECT_TRUE(
        mentions(shape::design_warnings(designed_lens(c.inputs), predicted(30.0, 1.5, 31.0, 2.0)),
                 "the predicted gain may be off by 1.50 dB (designer's steps) and 2.00 dB "
                 "(lambda/P steps), " +
                     std::string(c.cause)))
        << c.cause;
  }
  // A third lens, of oblique steps, is listed last, and its uncertainty
  // alone can be the one worth a full-wave run.
  optics::Prediction with_oblique = predicted(30.0, 0.5, 31.0, 0.5);
  with_oblique.oblique_step.emplace();
  with_oblique.oblique_step->gain_uncertainty_db = 1.25;
  EXPECT_TRUE(mentions(shape::design_warnings(designed_lens(kWorkedExample), with_oblique),
                       "the predicted gain may be off by 0.50 dB (designer's steps), 0.50 dB "
                       "(lambda/P steps) and 1.25 dB (oblique lambda/P steps), for a lens with "
                       "steps on both faces;"));
}

}  // namespace
}  // namespace zonelens::shape
