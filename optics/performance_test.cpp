#include "optics/performance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "optics/gauss_legendre.h"

namespace zonelens::optics {
namespace {

constexpr double kPi = std::numbers::pi;

// An aperture of radius `radius` on the plane z = 0 whose field has the
// magnitude 1 and the phase `phase(rho)`, sampled `per_zone` nodes to each
// of `rings` equal-area rings, and which radiates all the power it gets.
template <typename Phase>
Aperture even_aperture(double radius, int rings, int per_zone, Phase phase) {
  Aperture aperture;
  aperture.area = kPi * radius * radius;
  aperture.rim_angle = kPi;
  aperture.intercepted_power = aperture.area;
  aperture.transmitted_power = aperture.area;
  const QuadratureRule rule = gauss_legendre(per_zone);
  for (int ring = 0; ring < rings; ++ring) {
    const double from = radius * std::sqrt(static_cast<double>(ring) / rings);
    const double to = radius * std::sqrt(static_cast<double>(ring + 1) / rings);
    for (std::size_t j = 0; j < rule.nodes.size(); ++j) {
      const double rho = 0.5 * (from + to) + 0.5 * (to - from) * rule.nodes[j];
      const double weight = 0.5 * (to - from) * rule.weights[j] * rho;
      aperture.samples.push_back({rho, std::polar(weight, phase(rho)), 0.0});
    }
  }
  return aperture;
}

// A uniform in-phase aperture gives the Airy pattern: efficiency 1, a
// first sidelobe 17.57 dB down and a -3 dB width of 58.9 lambda/D degrees.
TEST(PerformanceTest, UniformApertureGivesAiry) {
  for (double diameter : {20.0, 61.5, 200.0}) {
    const Aperture aperture = even_aperture(diameter / 2.0, 8, 24, [](double) { return 0.0; });
    const FarField field(aperture, 1.0, aperture.area, nullptr);
    const LensPerformance result = performance(aperture, field, aperture.area, 1.0);
    EXPECT_NEAR(result.efficiency.total, 1.0, 0.005) << diameter;
    EXPECT_NEAR(result.gain_dbi, 20.0 * std::log10(kPi * diameter), 0.02) << diameter;
    for (const PlaneFigures& plane : {result.e_figures, result.h_figures}) {
      EXPECT_NEAR(plane.first_sidelobe_db, -17.57, 0.05) << diameter;
      EXPECT_NEAR(plane.beamwidth_deg / (58.9 / diameter), 1.0, 0.01) << diameter;
    }
  }
}

// A thin lens whose P steps each advance the phase by 2 pi / P leaves a
// sawtooth error over each zone: phase efficiency sinc^2(1/P).
TEST(PerformanceTest, IdealThinStepLensGivesSincSquared) {
  const double f = 60.0;
  const double radius = 20.0;
  for (int p : {2, 4, 8}) {
    const auto phase = [&](double rho) {
      const double excess = std::hypot(f, rho) - f;  // in wavelengths
      const double zone = std::floor(excess * p);
      return -2.0 * kPi * excess + 2.0 * kPi * zone / p;
    };
    // Rings as fine as the zones, so that each node sees one zone.
    const Aperture aperture = even_aperture(radius, 400, 6, phase);
    const FarField field(aperture, 1.0, aperture.area, nullptr);
    const LensPerformance result = performance(aperture, field, aperture.area, 1.0);
    const double x = kPi / p;
    EXPECT_NEAR(result.efficiency.phase, std::pow(std::sin(x) / x, 2), 0.01) << p;
  }
}

TEST(PerformanceTest, AnglesRunFromTheAxisToBehind) {
  for (double diameter : {3.0, 30.9, 7000.0}) {
    const std::vector<double> angles = pattern_angles(diameter, 1.0);
    EXPECT_EQ(angles.front(), 0.0);
    EXPECT_EQ(angles.back(), kPi);
    for (std::size_t i = 1; i < angles.size(); ++i) ASSERT_GT(angles[i], angles[i - 1]);
    // The beam is sampled at least 8 times across its -3 dB width.
    EXPECT_LE(angles[1], (1.0 / 8.0) / diameter * 1.0000001);
  }
}

}  // namespace
}  // namespace zonelens::optics
