// The uncertainty of a predicted gain: it grows where the corpus shows the
// prediction straying (narrow zones, a small lens, steps that miss one
// phase step, few steps, a feed whose power mostly passes the lens by),
// has a floor, and the class of a lens follows its zone table.
#include "optics/gain_uncertainty.h"

#include <gtest/gtest.h>

#include "optics/lens_fixtures.h"

namespace zonelens::optics {
namespace {

// About the share of the power of the worked example's 10 dB cos^q feed
// that meets the lens.
constexpr double kTaperedSpillover = 0.91;

// The worked example: 2.55, radius 15, feed distance 30, P 4, share 0.5.
TEST(GainUncertaintyTest, GrowsWhereThePredictionStrays) {
  const ZonedLens worked = designed_lens(kWorkedExample);
  const double u = gain_uncertainty_db(worked, kTaperedSpillover);
  // Steps of lambda/P are no less certain than the designer's: the wave
  // march counts the designer's steps' phase error, which leaves the
  // corpus no error growing with it.
  EXPECT_LE(gain_uncertainty_db(corrected_steps(worked), kTaperedSpillover), u);
  // A shorter feed distance narrows the outer zones.
  DesignInputs fast = kWorkedExample;
  fast.feed_distance = 15.0;
  EXPECT_GT(gain_uncertainty_db(designed_lens(fast), kTaperedSpillover), u);
  // A smaller lens at the same F/D.
  DesignInputs small = kWorkedExample;
  small.lens_radius = 5.0;
  small.feed_distance = 10.0;
  EXPECT_GT(gain_uncertainty_db(designed_lens(small), kTaperedSpillover), u);
  // Fewer steps over zones as wide.
  DesignInputs few = kWorkedExample;
  few.zones_per_wavelength = 2.0;
  few.feed_distance = 15.0;
  EXPECT_GT(gain_uncertainty_db(corrected_steps(designed_lens(few)), kTaperedSpillover),
            gain_uncertainty_db(corrected_steps(designed_lens(kWorkedExample)), kTaperedSpillover));
}

// A feed of which less power meets the lens (the corpus's small dipole
// puts under a tenth of its power on a lens) leaves its gain less certain;
// a feed whose power all meets the lens adds nothing.
TEST(GainUncertaintyTest, GrowsAsTheFeedsPowerPassesTheLensBy) {
  const ZonedLens worked = designed_lens(kWorkedExample);
  EXPECT_GT(gain_uncertainty_db(worked, 0.08), gain_uncertainty_db(worked, kTaperedSpillover));
  EXPECT_GT(gain_uncertainty_db(worked, kTaperedSpillover), gain_uncertainty_db(worked, 1.0));
}

// Large, slow lenses of lambda/P steps and wide zones all sit on the floor.
TEST(GainUncertaintyTest, HasAFloor) {
  const double floor = gain_uncertainty_db(
      corrected_steps(designed_lens({2.55, 60.0, 600.0, 1.0, 8.0, 0.5, 0.5})), kTaperedSpillover);
  EXPECT_GT(floor, 0.0);
  EXPECT_EQ(
      gain_uncertainty_db(corrected_steps(designed_lens({4.0, 80.0, 800.0, 1.0, 8.0, 0.0, 1.0})),
                          kTaperedSpillover),
      floor);
  EXPECT_GT(gain_uncertainty_db(designed_lens(kWorkedExample), kTaperedSpillover), floor);
}

// The difference of two gains: their uncertainties in quadrature.
TEST(GainUncertaintyTest, DifferenceAddsInQuadrature) {
  EXPECT_DOUBLE_EQ(gain_difference_uncertainty_db(0.3, 0.4), 0.5);
  EXPECT_DOUBLE_EQ(gain_difference_uncertainty_db(1.0, 0.0), 1.0);
}

TEST(GainUncertaintyTest, ClassOfTheZoneTable) {
  DesignInputs feed_side = kWorkedExample;
  feed_side.feed_ratio = 1.0;
  DesignInputs aperture_side = kWorkedExample;
  aperture_side.feed_ratio = 0.0;
  DesignInputs narrow = kWorkedExample;
  narrow.zones_per_wavelength = 8.0;
  narrow.feed_distance = 15.0;
  const struct {
    DesignInputs inputs;
    LensClass lens_class;
  } cases[] = {{kWorkedExample, LensClass::kBothFacesStepped},
               {feed_side, LensClass::kOneFaceStepped},
               {aperture_side, LensClass::kOneFaceStepped},
               {narrow, LensClass::kSubWavelengthZones}};
  for (const auto& c : cases) {
    const ZonedLens lens = designed_lens(c.inputs);
    EXPECT_EQ(lens_class(lens), c.lens_class) << c.inputs.feed_ratio;
    // The corrected lens keeps the radii and the share of the steps.
    EXPECT_EQ(lens_class(corrected_steps(lens)), c.lens_class) << c.inputs.feed_ratio;
  }
  // The narrowest zone is the outermost: the worked example's 15 zones
  // reach 15.46, the last one from 14.95.
  const ZonedLens worked = designed_lens(kWorkedExample);
  const std::size_t last = worked.zones.size() - 1;
  EXPECT_DOUBLE_EQ(narrowest_zone_wavelengths(worked),
                   worked.zones[last].radius - worked.zones[last - 1].radius);
}

}  // namespace
}  // namespace zonelens::optics
