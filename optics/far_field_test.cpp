#include "optics/far_field.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "optics/aperture.h"
#include "optics/lens_fixtures.h"

namespace zonelens::optics {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;

// Lenses that are not there: the worked example's zones, stepped and
// thick, and the small lens's radii with faces of no thickness, both of
// permittivity 1.
ZonedLens air_lens(const DesignInputs& design, bool flat) {
  ZonedLens lens = designed_lens(design);
  lens.permittivity = 1.0;
  if (flat) {
    for (ZoneRow& zone : lens.zones) zone.aperture_z = zone.feed_z = design.feed_distance;
  }
  return lens;
}

// Feeds of either kind of pattern: a cos^q feed, the dipole, and a table
// with a phase that varies over the lens.
std::vector<Feed> feeds() {
  Feed table{Feed::Kind::kTable, 0.0, 0.0, {}};
  for (int degrees = 0; degrees <= 180; degrees += 10) {
    const double d = degrees;
    table.table.push_back({d, -0.002 * d * d, -0.001 * d * d, 0.5 * d});
  }
  return {Feed{Feed::Kind::kCosine, 3.0, 2.0, {}}, Feed{Feed::Kind::kDipole, 0.0, 0.0, {}}, table};
}

// Without a lens the field on the aperture plane is the feed's own
// everywhere: the far field is the feed's radiation at every angle, in
// front and behind.
TEST(FarFieldTest, WithoutALensOnlyTheFeedRadiates) {
  const DesignInputs small{2.55, 5.5, 15.0, 1.0, 4.0, 0.5, 0.5};
  for (const ZonedLens& lens : {air_lens(kWorkedExample, false), air_lens(small, true)}) {
    for (const Feed& feed : feeds()) {
      const Aperture aperture = illuminate(lens, feed);
      const FarField field(aperture, lens.wavelength, 1.0, &feed);
      for (double degrees = 0.0; degrees <= 180.0; degrees += 0.25) {
        const double theta = degrees * kDegree;
        std::complex<double> e;
        std::complex<double> h;
        field.amplitudes(theta, e, h);
        EXPECT_LT(std::abs(e - feed_amplitude(feed, Plane::kE, theta)), 1e-9) << degrees;
        EXPECT_LT(std::abs(h - feed_amplitude(feed, Plane::kH, theta)), 1e-9) << degrees;
      }
    }
  }
}

// A feed whose beam is far narrower than the first zone sends nothing past
// the rim: its stand-in's direct radiation and the stand-in's field over
// the lens cancel, and the far field is the lens's aperture field alone at
// every angle. (Its own pattern, 2 (2q + 1) = 66 dBi on the axis, would
// not cancel: the spot its rays light on the plane radiates far less.)
TEST(FarFieldTest, ANarrowFeedSendsNothingPastTheRim) {
  const ZonedLens lens = designed_lens(kWorkedExample);
  for (double q : {1e4, 1e6, 1e9}) {
    const Feed feed{Feed::Kind::kCosine, q, q, {}};
    const Aperture aperture = illuminate(lens, feed);
    const FarField with_feed(aperture, lens.wavelength, 1.0, &feed);
    const FarField lens_alone(aperture, lens.wavelength, 1.0, nullptr);
    for (double degrees = 0.0; degrees <= 180.0; degrees += 0.5) {
      const double theta = degrees * kDegree;
      for (Plane plane : {Plane::kE, Plane::kH}) {
        const std::complex<double> alone = lens_alone.amplitude(plane, theta);
        EXPECT_LE(std::abs(with_feed.amplitude(plane, theta) - alone),
                  1e-12 * std::abs(lens_alone.aperture_amplitude_on_axis()))
            << q << " " << degrees;
      }
    }
  }
}

// On the axis the feed's field outside the cone of rays that meet the
// lens is its edge wave. With u = sec t over the plane at distance z, the
// feed's field over the cone radiates j k z e^{jkz} times the integral of
// f(u) e^{-jkzu} from 1 to u at the rim, f being the co-polar amplitude
// (E + H)/2 times the Huygens factor (1 + 1/u)/2. Integrating by parts
// twice, the feed's radiation less that is
// e^{-jkz(u_r - 1)} (f(u_r) + f'(u_r)/(jkz)) - f'(1)/(jkz), to 1/(kz)^2.
TEST(FarFieldTest, TheFeedOutsideTheLensGivesItsEdgeWaveOnTheAxis) {
  for (double feed_distance : {15.0, 30.0}) {
    const ZonedLens lens = air_lens({2.55, 5.5, feed_distance, 1.0, 4.0, 0.5, 0.5}, true);
    const Feed dipole{Feed::Kind::kDipole, 0.0, 0.0, {}};
    Aperture outside = illuminate(lens, dipole);
    outside.samples.clear();
    const FarField field(outside, lens.wavelength, 1.0, &dipole);
    const double kz = 2.0 * kPi * outside.plane_z / lens.wavelength;
    // For the dipole (E + H)/2 = (1 + 1/u)/2 too, so f = ((1 + 1/u)/2)^2.
    const auto f = [](double u) { return std::pow(0.5 * (1.0 + 1.0 / u), 2); };
    const auto slope = [](double u) { return -(1.0 + 1.0 / u) / (2.0 * u * u); };
    const double rim = 1.0 / std::cos(outside.rim_angle);
    const std::complex<double> jkz(0.0, kz);
    const std::complex<double> edge =
        std::polar(1.0, -kz * (rim - 1.0)) * (f(rim) + slope(rim) / jkz) - slope(1.0) / jkz;
    EXPECT_LT(std::abs(field.amplitude(Plane::kE, 0.0) - edge), 2e-4) << feed_distance;
    EXPECT_LT(std::abs(field.amplitude(Plane::kH, 0.0) - edge), 2e-4) << feed_distance;
  }
}

TEST(FarFieldTest, ATangentialFieldRadiatesByPlane) {
  // Two samples leaving along the axis, one of each order: as the
  // tangential field, jk e^{jkz cos} times c0 J0 - c2 J2 in the E plane
  // and cos theta times c0 J0 + c2 J2 in the H plane, nothing behind the
  // plane; otherwise each times the Huygens obliquity (1 + cos theta) / 2.
  constexpr double kWavelength = 0.8;
  const double k = 2.0 * kPi / kWavelength;
  Aperture aperture;
  aperture.plane_z = 3.0;
  aperture.samples = {{1.7, {0.4, -0.3}, 0.0, 1.0, 0.5}, {2.9, 0.0, {-0.2, 0.6}, 1.0, 0.5}};
  for (const bool tangential : {true, false}) {
    aperture.tangential_field = tangential;
    const FarField field(aperture, kWavelength, 1.0, nullptr);
    for (const double degrees : {0.0, 7.0, 35.0, 89.0, 91.0, 150.0}) {
      const double theta = degrees * kDegree;
      const double u = k * std::sin(theta);
      const std::complex<double> round =
          aperture.samples[0].c0 * std::cyl_bessel_j(0.0, u * aperture.samples[0].radius);
      const std::complex<double> second =
          aperture.samples[1].c2 * std::cyl_bessel_j(2.0, u * aperture.samples[1].radius);
      const std::complex<double> factor =
          std::complex<double>(0.0, k) * std::polar(1.0, k * aperture.plane_z * std::cos(theta));
      const double huygens = 0.5 * (1.0 + std::cos(theta));
      const double e_weight = tangential ? (degrees < 90.0 ? 1.0 : 0.0) : huygens;
      const double h_weight = tangential ? std::max(0.0, std::cos(theta)) : huygens;
      const std::complex<double> e = factor * e_weight * (round - second);
      const std::complex<double> h = factor * h_weight * (round + second);
      EXPECT_LT(std::abs(field.amplitude(Plane::kE, theta) - e), 1e-12) << tangential << degrees;
      EXPECT_LT(std::abs(field.amplitude(Plane::kH, theta) - h), 1e-12) << tangential << degrees;
    }
  }
}

}  // namespace
}  // namespace zonelens::optics
