#include "optics/performance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "optics/gauss_legendre.h"

namespace zonelens::optics {
namespace {

constexpr double kPi = std::numbers::pi;

// An aperture of radius `radius` on the plane z = 0 whose round part a0
// is `field(rho)` and whose a2 part is `a2_share` times it, sampled
// `per_zone` nodes to each of `rings` equal-area rings, and which radiates
// all the power it gets, along the axis.
template <typename Field>
Aperture ring_aperture(double radius, int rings, int per_zone, Field field, double a2_share = 0.0) {
  Aperture aperture;
  aperture.area = kPi * radius * radius;
  aperture.rim_angle = kPi;
  const QuadratureRule rule = gauss_legendre(per_zone);
  double power = 0.0;
  for (int ring = 0; ring < rings; ++ring) {
    const double from = radius * std::sqrt(static_cast<double>(ring) / rings);
    const double to = radius * std::sqrt(static_cast<double>(ring + 1) / rings);
    for (std::size_t j = 0; j < rule.nodes.size(); ++j) {
      const double rho = 0.5 * (from + to) + 0.5 * (to - from) * rule.nodes[j];
      const double weight = 0.5 * (to - from) * rule.weights[j] * rho;
      const std::complex<double> a0 = field(rho);
      aperture.samples.push_back(
          {rho, weight * a0, weight * a2_share * a0, 1.0, 2.0 * kPi * weight});
      power += 2.0 * kPi * weight * (1.0 + a2_share * a2_share) * std::norm(a0);
    }
  }
  aperture.intercepted_power = power;
  aperture.face_power = power;
  aperture.transmitted_power = power;
  aperture.lossless_transmitted_power = power;
  return aperture;
}

// The efficiency split of `aperture` radiating `field` for a feed of
// `feed_power`, the aperture's own samples its whole field on the plane.
EfficiencySplit split_of(const Aperture& aperture, const FarField& field, double feed_power) {
  std::vector<ApertureSample> round;
  std::vector<ApertureSample> second;
  for (const ApertureSample& sample : aperture.samples) {
    round.push_back({sample.radius, sample.c0, 0.0, 1.0, sample.area});
    second.push_back({sample.radius, 0.0, sample.c2, 1.0, sample.area});
  }
  return efficiency_split(aperture, round, second, field, feed_power, 1.0);
}

// The same with a field of magnitude 1 and the phase `phase(rho)`.
template <typename Phase>
Aperture even_aperture(double radius, int rings, int per_zone, Phase phase) {
  return ring_aperture(radius, rings, per_zone,
                       [&](double rho) { return std::polar(1.0, phase(rho)); });
}

// A uniform in-phase aperture gives the Airy pattern: efficiency 1, a
// first sidelobe 17.57 dB down and a -3 dB width of 58.9 lambda/D degrees.
TEST(PerformanceTest, UniformApertureGivesAiry) {
  for (double diameter : {20.0, 61.5, 200.0}) {
    const Aperture aperture = even_aperture(diameter / 2.0, 8, 24, [](double) { return 0.0; });
    const FarField field(aperture, 1.0, aperture.area, nullptr);
    const LensPerformance result = performance(aperture, field, 1.0);
    const EfficiencySplit split = split_of(aperture, field, aperture.area);
    EXPECT_NEAR(split.total, 1.0, 0.005) << diameter;
    EXPECT_NEAR(split.taper, 1.0, 1e-12) << diameter;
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
    const double x = kPi / p;
    EXPECT_NEAR(split_of(aperture, field, aperture.area).phase, std::pow(std::sin(x) / x, 2), 0.01)
        << p;
  }
}

// The taper of amplitude laws with closed forms in u = (rho / R)^2, over
// which the area is even: |mean of a|^2 / mean of |a|^2. A parabola on a
// pedestal C + (1 - C)(1 - u) gives 3 (1 + C)^2 / (4 (1 + C + C^2)), 3/4 on
// no pedestal; a Gaussian exp(-g u) gives (2/g) tanh(g/2). An aperture in
// phase that radiates all its power along the axis has no other loss: the
// efficiency is the taper.
TEST(PerformanceTest, TaperOfAmplitudeLawsWithClosedForms) {
  struct Law {
    std::string name;
    std::function<double(double)> amplitude;  // of u
    double taper;
  };
  const auto parabola = [](double c) {
    return Law{"parabola on " + std::to_string(c),
               [c](double u) { return c + (1.0 - c) * (1.0 - u); },
               3.0 * (1.0 + c) * (1.0 + c) / (4.0 * (1.0 + c + c * c))};
  };
  const auto gaussian = [](double g) {
    return Law{"gaussian " + std::to_string(g), [g](double u) { return std::exp(-g * u); },
               2.0 / g * std::tanh(0.5 * g)};
  };
  const double radius = 10.0;
  for (const Law& law :
       {parabola(1.0), parabola(0.0), parabola(0.316), gaussian(1.15), gaussian(4.6)}) {
    const Aperture aperture = ring_aperture(radius, 8, 24, [&](double rho) {
      return std::complex<double>(law.amplitude(rho * rho / (radius * radius)), 0.0);
    });
    const FarField field(aperture, 1.0, aperture.transmitted_power, nullptr);
    const EfficiencySplit split = split_of(aperture, field, aperture.transmitted_power);
    EXPECT_NEAR(split.taper, law.taper, 1e-12) << law.name;
    for (double other : {split.spillover, split.rim_side, split.transmission, split.dielectric_loss,
                         split.wave, split.polarisation, split.phase, split.rim}) {
      EXPECT_NEAR(other, 1.0, 1e-12) << law.name;
    }
    EXPECT_NEAR(split.total, law.taper, 1e-12) << law.name;
  }
}

// The a2 part of the x-polarised field (a2 cos 2 phi co-polar, a2 sin 2 phi
// cross-polar) carries power but no field along the axis: it is the
// polarisation loss |a0|^2 / (|a0|^2 + |a2|^2), and leaves the taper of a
// uniform a0 at 1.
TEST(PerformanceTest, TheA2PartIsAPolarisationLoss) {
  for (double share : {0.0, 0.1, 0.5, 1.0}) {
    const Aperture aperture = ring_aperture(
        10.0, 8, 24, [](double) { return std::complex<double>(1.0, 0.0); }, share);
    const FarField field(aperture, 1.0, aperture.transmitted_power, nullptr);
    const EfficiencySplit split = split_of(aperture, field, aperture.transmitted_power);
    EXPECT_NEAR(split.polarisation, 1.0 / (1.0 + share * share), 1e-12) << share;
    EXPECT_NEAR(split.taper, 1.0, 1e-12) << share;
    EXPECT_NEAR(split.total, 1.0 / (1.0 + share * share), 1e-12) << share;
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
