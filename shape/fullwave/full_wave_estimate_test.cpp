// The grid and the time of a full-wave run, against the layout that the
// meep script gives its stand-in lens and the feed alone, worked out by
// hand from the script's air, PML and box gap.
#include "shape/fullwave/full_wave_estimate.h"

#include <gtest/gtest.h>

#include <string>

namespace zonelens::shape {
namespace {

// The script's own stand-in lens: one ring from the axis to 3
// wavelengths, from 10 to 11.5 wavelengths past the feed.
MeepLens stand_in_lens(double wavelength) {
  return MeepLens{"designed",    {{0.0, 3.0 * wavelength, 10.0 * wavelength, 11.5 * wavelength}},
                  2.5,           wavelength,
                  "millimetres", 0.001};
}

TEST(FullWaveEstimate, GridOfTheLensAndOfTheFeedAlone) {
  // Radius 3 + 3 and length 11.5 + 6 wavelengths; 60 steps per unit of
  // time for 25 + hypot(3.75 / 2, 12.25) + (sqrt(2.5) - 1) 1.5 = 38.264.
  const FullWaveGrid lens = full_wave_grid(stand_in_lens(1.0), 30, false);
  EXPECT_EQ(lens.radial_cells, 180);
  EXPECT_EQ(lens.axial_cells, 525);
  EXPECT_EQ(lens.time_steps, 2296);
  // The feed alone: 3 by 6 wavelengths, and 25 + hypot(0.375, 0.75).
  const FullWaveGrid feed = full_wave_grid(stand_in_lens(1.0), 30, true);
  EXPECT_EQ(feed.radial_cells, 90);
  EXPECT_EQ(feed.axial_cells, 180);
  EXPECT_EQ(feed.time_steps, 1550);
}

// A feed moved back from the feed point lengthens the grid and the
// feed's way to the box's top by its offset.
TEST(FullWaveEstimate, TheFeedOffsetLengthensTheGrid) {
  MeepLens lens = stand_in_lens(2.0);
  lens.feed_offset = 3.0;  // 1.5 wavelengths
  const FullWaveGrid moved = full_wave_grid(lens, 30, false);
  EXPECT_EQ(moved.radial_cells, 180);
  EXPECT_EQ(moved.axial_cells, 570);
  // 25 + hypot(1.875, 13.75) + 0.8717 = 39.7490 time units.
  EXPECT_EQ(moved.time_steps, 2385);
  // The feed alone: 6 wavelengths long, and 25 + hypot(0.375, 0.75).
  const FullWaveGrid feed = full_wave_grid(lens, 30, true);
  EXPECT_EQ(feed.axial_cells, 180);
  EXPECT_EQ(feed.time_steps, 1550);
}

TEST(FullWaveEstimate, LengthsInWavelengthsAndTheCubeOfTheResolution) {
  const FullWaveGrid in_wavelengths = full_wave_grid(stand_in_lens(1.0), 30, false);
  const FullWaveGrid in_millimetres = full_wave_grid(stand_in_lens(12.5), 30, false);
  EXPECT_EQ(in_millimetres.radial_cells, in_wavelengths.radial_cells);
  EXPECT_EQ(in_millimetres.axial_cells, in_wavelengths.axial_cells);
  EXPECT_EQ(in_millimetres.time_steps, in_wavelengths.time_steps);
  const FullWaveGrid finer = full_wave_grid(stand_in_lens(1.0), 60, false);
  EXPECT_NEAR(estimated_seconds(finer) / estimated_seconds(in_wavelengths), 8.0, 0.01);
}

TEST(FullWaveEstimate, TheLineTellsTheGridTimeAndSpread) {
  // 6.1e6 cells times steps a second: 76 s for the small test lens's grid.
  const std::string line = estimate_text({257, 683, 2630}, 1);
  EXPECT_EQ(line,
            "257 x 683 cells, at least 2630 time steps: about 76 s (nine in ten runs of the "
            "full-wave corpus, on a busy machine, took 0.75 to 1.35 times their estimate; an idle "
            "one is faster)");
  EXPECT_NE(estimate_text({1000, 1000, 1098}, 1).find(": about 3.0 minutes ("), std::string::npos);
  EXPECT_NE(estimate_text({257, 683, 2630}, 4)
                .find(": about 76 s of processor time, about 19 s on 4 processes ("),
            std::string::npos);
}

}  // namespace
}  // namespace zonelens::shape
