// The strip's radii, spatial frequencies, absorbing edges, rings and round
// trip through its transform.
#include "optics/strip_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace zonelens::optics {
namespace {

// A strip from 10 to 20 a quarter apart (40 radii, a transform of 64),
// an inner edge of 2 and an outer of 3.
StripGrid quarter_strip() { return StripGrid(10.0, 20.0, 0.25, 0, 2.0, 3.0); }

TEST(StripGridTest, RadiiAndFrequencies) {
  const StripGrid grid = quarter_strip();
  ASSERT_EQ(grid.size(), 64U);
  EXPECT_DOUBLE_EQ(grid.radii().front(), 10.125);
  EXPECT_DOUBLE_EQ(grid.radii()[39], 19.875);
  // Bin m < N/2 is m cycles over the transform's 16 units, bin N - m the same.
  const double cycle = 2.0 * std::numbers::pi / 16.0;
  const struct {
    std::size_t bin;
    double frequency;
  } bins[] = {{0, 0.0}, {1, cycle}, {31, 31 * cycle}, {32, 32 * cycle}, {63, cycle}};
  for (const auto& b : bins) EXPECT_DOUBLE_EQ(grid.frequencies()[b.bin], b.frequency) << b.bin;
}

TEST(StripGridTest, AbsorbingEdges) {
  // The inner edge from 10 to 12, the outer from 17 to the strip's end at
  // 20, and the radii past it to the transform's end wholly absorbing.
  const StripGrid grid = quarter_strip();
  const struct {
    std::size_t n;
    double depth;
    double width;
  } cases[] = {{0, 0.9375, 2.0}, {7, 0.0625, 2.0},       {8, 0.0, 3.0},
               {27, 0.0, 3.0},   {28, 0.125 / 3.0, 3.0}, {39, 0.9583333333333334, 3.0},
               {40, 1.0, 3.0},   {63, 1.0, 3.0}};
  for (const auto& c : cases) {
    const AbsorbingDepth edge = grid.absorbing_depth(c.n);
    EXPECT_NEAR(edge.depth, c.depth, 1e-15) << c.n;
    EXPECT_EQ(edge.width, c.width) << c.n;
  }
}

TEST(StripGridTest, RingsAndShares) {
  // Radius 10.125's ring is [10, 10.25]; a zone from 10.2 covers the part
  // of it beyond 10.2 by area.
  const StripGrid grid = quarter_strip();
  EXPECT_DOUBLE_EQ(grid.ring_area(0, 0.0, 100.0), std::numbers::pi * (10.25 * 10.25 - 100.0));
  const std::vector<double> shares = grid.ring_shares(10.2, 10.5);
  EXPECT_DOUBLE_EQ(shares[0], (10.25 * 10.25 - 10.2 * 10.2) / (10.25 * 10.25 - 100.0));
  EXPECT_DOUBLE_EQ(shares[1], 1.0);
  EXPECT_DOUBLE_EQ(shares[2], 0.0);
}

TEST(StripGridTest, TransformsOfTheRootOfTheRadius) {
  // A field of sqrt(r) f: 1 / sqrt(r) is the transform's constant, all in
  // bin 0; and to_fields undoes to_spectra, as to_field does for either
  // spectrum alone.
  const StripGrid grid = quarter_strip();
  std::vector<std::complex<double>> flat(grid.size()), field(grid.size());
  for (std::size_t n = 0; n < grid.size(); ++n) {
    flat[n] = 1.0 / std::sqrt(grid.radii()[n]);
    field[n] = {std::sin(0.3 * n), std::cos(0.11 * n * n)};
  }
  std::vector<std::complex<double>> flat_spectrum(grid.size()), spectrum(grid.size());
  grid.to_spectra(flat, field, flat_spectrum, spectrum);
  EXPECT_NEAR(std::abs(flat_spectrum[0] - 64.0), 0.0, 1e-12);
  for (std::size_t m = 1; m < grid.size(); ++m) EXPECT_NEAR(std::abs(flat_spectrum[m]), 0.0, 1e-12);
  std::vector<std::complex<double>> back_flat(grid.size()), back(grid.size());
  grid.to_fields(flat_spectrum, spectrum, back_flat, back);
  for (std::size_t n = 0; n < grid.size(); ++n) {
    EXPECT_NEAR(std::abs(back[n] - field[n]), 0.0, 1e-13) << n;
    EXPECT_NEAR(std::abs(back_flat[n] - flat[n]), 0.0, 1e-14) << n;
  }
  std::vector<std::complex<double>> alone(grid.size()), flat_alone(grid.size());
  grid.to_field(spectrum, alone);
  grid.to_field(flat_spectrum, flat_alone);
  EXPECT_EQ(alone, back);
  EXPECT_EQ(flat_alone, back_flat);
}

TEST(StripGridTest, CurvatureScreen) {
  // Over dz in a medium of wavenumber k, exp(-j dz (1/4 - p^2) / (2 k r^2)):
  // a phase lag for order 0, a lead for order 2.
  const double k = 2.0 * std::numbers::pi;
  const struct {
    int order;
    double term;
  } cases[] = {{0, 0.25}, {2, -3.75}};
  for (const auto& c : cases) {
    const StripGrid grid(10.0, 20.0, 0.25, c.order, 2.0, 3.0);
    const std::vector<std::complex<double>> screen = grid.curvature_screen(k, 0.5);
    const double r = grid.radii()[5];
    EXPECT_NEAR(std::arg(screen[5]), -0.5 * c.term / (2.0 * k * r * r), 1e-15) << c.order;
    EXPECT_NEAR(std::abs(screen[5]), 1.0, 1e-15) << c.order;
  }
}

}  // namespace
}  // namespace zonelens::optics
