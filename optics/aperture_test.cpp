// The aperture field's bookkeeping: the samples' areas, the power of a
// feed narrower than any zone, the stand-in that the far field takes for a
// feed whose Rayleigh range reaches the aperture plane, the slabs'
// transmission, lossless and lossy, the rays lost through the rim's side
// and the faces that a ray crosses on a lens stepped on both faces.
#include "optics/aperture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "optics/lens_fixtures.h"

namespace zonelens::optics {
namespace {

constexpr double kPi = std::numbers::pi;

// The cos^q feed, the same in both planes, whose Rayleigh range is
// `range`: its directivity 2 (2q + 1) is 8 pi range / lambda.
Feed feed_of_range(double range, double wavelength) {
  const double q = 0.5 * (4.0 * kPi * range / wavelength - 1.0);
  return Feed{Feed::Kind::kCosine, q, q, {}};
}

// The samples share out the plane's area that the rays cover: a lens of
// no thickness leaves every ray on its way from the feed point, so that
// they cover the lens's area and no more; the slabs of the worked example
// spread them past its rim.
TEST(ApertureTest, SamplesShareOutTheAreaTheRaysCover) {
  ZonedLens flat = designed_lens(kWorkedExample);
  for (ZoneRow& zone : flat.zones) zone.aperture_z = zone.feed_z = kWorkedExample.feed_distance;
  const Feed feed{Feed::Kind::kCosine, 9.958, 9.958, {}};
  double covered = 0.0;
  const Aperture aperture = illuminate(flat, feed);
  for (const ApertureSample& sample : aperture.samples) covered += sample.area;
  EXPECT_NEAR(covered / aperture.area, 1.0, 1e-12);

  const Aperture thick = illuminate(designed_lens(kWorkedExample), feed);
  covered = 0.0;
  for (const ApertureSample& sample : thick.samples) covered += sample.area;
  EXPECT_GT(covered / thick.area, 1.01);
}

// A beam far narrower than the first zone still meets the lens with all its
// power, on rules of the pattern's own width: 1 - cos^(2q+1) of the rim
// angle of the 2 pi / (2q + 1) that cos^q radiates.
TEST(ApertureTest, ANarrowBeamMeetsTheLensWithItsPower) {
  const ZonedLens lens = designed_lens(kWorkedExample);
  for (double q : {1e3, 1e4, 1e6, 1e9}) {
    const Feed feed{Feed::Kind::kCosine, q, q, {}};
    const Aperture aperture = illuminate(lens, feed);
    const double cone =
        2.0 * kPi / (2.0 * q + 1.0) * (1.0 - std::pow(std::cos(aperture.rim_angle), 2.0 * q + 1.0));
    // The pattern's level is good to q 2^-54 nepers, from cos theta.
    EXPECT_NEAR(aperture.intercepted_power / cone, 1.0, 1e-12 + 2.0 * q * std::ldexp(1.0, -54))
        << q;
  }
}

// The feed gives way to the stand-in while the aperture plane comes from
// four Rayleigh ranges to one: in a smooth step, half way at 2.5.
TEST(ApertureTest, TheStandInComesInFromFourRayleighRangesToOne) {
  const ZonedLens lens = designed_lens(kWorkedExample);
  const double plane_z = illuminate(lens, Feed{}).plane_z;
  struct Case {
    double ranges;  // the plane's distance in the feed's Rayleigh ranges
    double weight;
  };
  for (const Case c :
       {Case{8.0, 0.0}, Case{4.0, 0.0}, Case{2.5, 0.5}, Case{1.0, 1.0}, Case{0.01, 1.0}}) {
    const Aperture aperture = illuminate(lens, feed_of_range(plane_z / c.ranges, lens.wavelength));
    EXPECT_NEAR(aperture.stand_in.weight, c.weight, 1e-9) << c.ranges;
  }
  double last = 0.0;
  for (double ranges = 4.0; ranges >= 1.0; ranges -= 0.125) {
    const double weight =
        illuminate(lens, feed_of_range(plane_z / ranges, lens.wavelength)).stand_in.weight;
    EXPECT_GE(weight, last) << ranges;
    EXPECT_LT(weight - last, 0.1) << ranges;
    last = weight;
  }
}

// The pattern the far field adds: the feed's own outside the cone of rays
// that meet the lens and, for a feed wholly given way to the stand-in (one
// Rayleigh range from a lens of F/D 5, still 0.03 at the rim), a pattern
// flat on the axis that meets the feed at the cone's edge in level and
// slope; a feed that keeps its place keeps its pattern everywhere.
TEST(ApertureTest, TheStandInMeetsTheFeedAtTheRim) {
  const ZonedLens lens = designed_lens({2.55, 10.0, 100.0, 1.0, 4.0, 0.5, 0.5});
  const double plane_z = illuminate(lens, Feed{}).plane_z;
  const Feed table{Feed::Kind::kTable,
                   0.0,
                   0.0,
                   {{0.0, 0.0, 0.0, 0.0}, {1.0, -3.0, -2.0, 10.0}, {40.0, -30.0, -20.0, 50.0}}};
  for (const Feed& feed : {feed_of_range(plane_z / 0.9, lens.wavelength), table,
                           Feed{Feed::Kind::kCosine, 20.0, 30.0, {}}}) {
    const Aperture aperture = illuminate(lens, feed);
    const double rim = aperture.rim_angle;
    for (Plane plane : {Plane::kE, Plane::kH}) {
      for (double theta : {rim, rim + 0.01, 1.0, 2.0}) {
        EXPECT_EQ(spill_amplitude(aperture, feed, plane, theta),
                  feed_amplitude(feed, plane, theta));
      }
      const double step = 1e-6;
      const std::complex<double> inside = spill_amplitude(aperture, feed, plane, rim - step);
      const std::complex<double> level = feed_amplitude(feed, plane, rim);
      if (aperture.stand_in.weight == 0.0) {
        for (double theta : {0.0, 0.1, rim - step}) {
          EXPECT_EQ(spill_amplitude(aperture, feed, plane, theta),
                    feed_amplitude(feed, plane, theta));
        }
        continue;
      }
      EXPECT_EQ(aperture.stand_in.weight, 1.0);
      EXPECT_GT(std::abs(level), 0.01);
      EXPECT_LT(std::abs(level - inside - step * feed_slope(feed, plane, rim)),
                1e-9 * (1.0 + std::abs(level)));
      const std::complex<double> axis = spill_amplitude(aperture, feed, plane, 0.0);
      EXPECT_LT(std::abs(spill_amplitude(aperture, feed, plane, 1e-4) - axis),
                1e-9 * (1.0 + std::abs(axis)));
    }
  }
}

// A flat slab against the closed form of its transmission,
// 1 / (cos delta + j (Y + 1/Y) sin delta / 2), with delta = k n t cos theta_t
// and Y the slab's admittance over air's at the angle: n cos theta_t /
// cos theta for TE (H plane), n cos theta / cos theta_t for TM (E plane).
TEST(ApertureTest, ASlabTransmitsAsItsClosedForm) {
  for (const double permittivity : {2.1, 3.0, 10.0}) {
    const double n = std::sqrt(permittivity);
    for (const double thickness : {0.0, 0.1, 0.25 / n, 0.5 / n, 0.73}) {
      for (const double degrees : {0.0, 20.0, 45.0, 70.0}) {
        const double theta = degrees * kPi / 180.0;
        const double sin_t = std::sin(theta) / n;
        const double cos_t = std::sqrt(1.0 - sin_t * sin_t);
        const double delta = 2.0 * kPi * n * thickness * cos_t;
        for (const Plane plane : {Plane::kE, Plane::kH}) {
          const double y =
              plane == Plane::kH ? n * cos_t / std::cos(theta) : n * std::cos(theta) / cos_t;
          const std::complex<double> closed =
              1.0 / std::complex<double>(std::cos(delta), 0.5 * (y + 1.0 / y) * std::sin(delta));
          const std::complex<double> slab = slab_transmission(theta, n, thickness, 1.0, plane);
          EXPECT_LT(std::abs(slab - closed), 1e-12)
              << permittivity << " " << thickness << " " << degrees;
        }
      }
    }
  }
}

// One flat zone of permittivity 3 under a feed narrow enough to meet it
// along the axis: half a wavelength inside it passes all the power, a
// quarter wavelength (1 - r^2)^2 / (1 + r^2)^2 with r = (n - 1)/(n + 1),
// where one pass through both faces would give (1 - r^2)^2 = 0.862 for
// both.
TEST(ApertureTest, OneFlatZonePassesItsSlabsPower) {
  const double n = std::sqrt(3.0);
  const double r = (n - 1.0) / (n + 1.0);
  const Feed narrow{Feed::Kind::kCosine, 1e4, 1e4, {}};
  struct Case {
    double thickness;
    double share;
    double tolerance;
  };
  for (const Case c : {Case{0.5 / n, 1.0, 0.002},
                       Case{0.25 / n, std::pow((1.0 - r * r) / (1.0 + r * r), 2), 0.003}}) {
    const ZonedLens lens{{{0.0, 10.0, 10.0 + c.thickness}, {20.0, 10.0, 10.0 + c.thickness}},
                         3.0,
                         1.0,
                         4,
                         0.5,
                         c.thickness};
    const Aperture aperture = illuminate(lens, narrow);
    EXPECT_NEAR(aperture.transmitted_power / aperture.intercepted_power, c.share, c.tolerance)
        << c.thickness;
  }
}

// The lossy slab against its characteristic matrix, which relates the
// tangential fields on its two faces for fields that go as e^{j w t}:
// [[cos d, j sin d / Y], [j Y sin d, cos d]], with d = k t sqrt(eps - s^2)
// for s = sin theta and the complex permittivity eps = eps' (1 - j T), and
// the admittance Y = sqrt(eps - s^2) (TE) or eps / sqrt(eps - s^2) (TM);
// cos theta and 1 / cos theta are those of the air on both sides. The
// transmission is 2 Y0 / (Y0 M11 + Y0^2 M12 + M21 + Y0 M22).
TEST(ApertureTest, LossySlabAgreesWithItsCharacteristicMatrix) {
  const double permittivity = 2.7;
  const double wavelength = 1.0;
  const std::complex<double> j(0.0, 1.0);
  for (const double tangent : {0.0, 1e-4, 0.01, 0.3, 1.0}) {
    for (const double theta : {0.0, 0.3, 0.8, 1.3}) {
      for (const double thickness : {0.37, 1.5, 4.0}) {
        for (const Plane plane : {Plane::kE, Plane::kH}) {
          const std::complex<double> eps = permittivity * std::complex<double>(1.0, -tangent);
          const double s = std::sin(theta);
          const std::complex<double> normal = std::sqrt(eps - s * s);
          const std::complex<double> y = plane == Plane::kH ? normal : eps / normal;
          const double y0 = plane == Plane::kH ? std::cos(theta) : 1.0 / std::cos(theta);
          const std::complex<double> d = 2.0 * kPi * thickness * normal / wavelength;
          const std::complex<double> m11 = std::cos(d);
          const std::complex<double> m12 = j * std::sin(d) / y;
          const std::complex<double> m21 = j * y * std::sin(d);
          const std::complex<double> expected =
              2.0 * y0 / (y0 * m11 + y0 * y0 * m12 + m21 + y0 * m11);
          const std::complex<double> slab = slab_transmission(
              theta, std::sqrt(permittivity), thickness, wavelength, plane, tangent);
          EXPECT_NEAR(std::abs(slab - expected), 0.0, 1e-12 * std::abs(expected))
              << tangent << " " << theta << " " << thickness << " " << (plane == Plane::kE);
          const std::complex<double> excess = expected * std::exp(j * d);
          EXPECT_NEAR(std::abs(slab_excess_transmission(theta, std::sqrt(permittivity), thickness,
                                                        wavelength, plane, tangent) -
                               excess),
                      0.0, 1e-12 * std::abs(excess))
              << tangent << " " << theta << " " << thickness << " " << (plane == Plane::kE);
        }
      }
    }
  }
}

// At normal incidence each pass through a lossy slab keeps
// |e^{-j k n sqrt(1 - j T) t}|^2 = exp(-4 pi n b t / lambda) of the power,
// b = sqrt((sqrt(1 + T^2) - 1) / 2), which for a small T is
// exp(-2 pi n T t / lambda): a slab thick enough that its reflections die
// out inside it loses that much more power with each added wavelength of
// thickness, whatever its faces reflect.
TEST(ApertureTest, EachPassThroughALossySlabAbsorbs) {
  const double permittivity = 2.7;
  const double n = std::sqrt(permittivity);
  struct Case {
    double tangent;
    double thickness;  // where the reflections inside have died out
  };
  for (const Case c : {Case{1e-3, 2000.0}, Case{0.01, 200.0}, Case{0.1, 20.0}, Case{1.0, 4.0}}) {
    const auto kept = [&](double thickness) {
      return std::norm(slab_transmission(0.0, n, thickness, 1.0, Plane::kE, c.tangent));
    };
    const double per_wavelength = std::log(kept(c.thickness) / kept(c.thickness + 1.0));
    const double b = std::sqrt(0.5 * (std::sqrt(1.0 + c.tangent * c.tangent) - 1.0));
    EXPECT_NEAR(per_wavelength, 4.0 * kPi * n * b, 1e-9) << c.tangent;
    // The small-T form is good to a share T^2 / 8 of the loss.
    EXPECT_NEAR(per_wavelength / (2.0 * kPi * n * c.tangent), 1.0,
                c.tangent * c.tangent / 8.0 + 1e-7)
        << c.tangent;
  }
}

// A flat lens of uniform thickness t under a feed narrow enough to meet it
// along the axis: the material's loss keeps the share of the power on its
// faces that the lossy slab passes at normal incidence over what the
// lossless one passes, while what the faces reflect stays as without the
// loss. Against one pass's exp(-2 pi n T t / lambda), the slab's
// reflections make a small loss (1 + r^2)/(1 - r^2) times as large at a
// thickness of half wavelengths inside, where they add up in phase, and
// (1 - r^2)/(1 + r^2) times at odd quarter wavelengths, to a share of the
// loss some 0.12 times the one pass's exponent.
TEST(ApertureTest, AFlatLensKeepsItsSlabsShareOfPower) {
  const double permittivity = 2.7;
  const double n = std::sqrt(permittivity);
  const double r = (n - 1.0) / (n + 1.0);
  const double in_phase = (1.0 + r * r) / (1.0 - r * r);
  const Feed narrow{Feed::Kind::kCosine, 1e4, 1e4, {}};
  struct Case {
    double thickness;
    double reflections;  // what the reflections make of one pass's loss
  };
  for (const double tangent : {1e-3, 0.01, 0.05}) {
    for (const Case c : {Case{0.5 / n, in_phase}, Case{1.0 / n, in_phase},
                         Case{0.25 / n, 1.0 / in_phase}, Case{0.75 / n, 1.0 / in_phase}}) {
      ZonedLens lens{{{0.0, 10.0, 10.0 + c.thickness}, {20.0, 10.0, 10.0 + c.thickness}},
                     permittivity,
                     1.0,
                     4,
                     0.5,
                     c.thickness};
      const Aperture lossless = illuminate(lens, narrow);
      lens.loss_tangent = tangent;
      const Aperture lossy = illuminate(lens, narrow);
      const double kept = lossy.transmitted_power / lossy.lossless_transmitted_power;
      const double slab =
          std::norm(slab_transmission(0.0, n, c.thickness, 1.0, Plane::kE, tangent)) /
          std::norm(slab_transmission(0.0, n, c.thickness, 1.0, Plane::kE));
      SCOPED_TRACE(std::to_string(tangent) + " " + std::to_string(c.thickness));
      EXPECT_NEAR(kept, slab, 1e-4 * (1.0 - slab));
      const double exponent = 2.0 * kPi * n * tangent * c.thickness;
      const double one_pass = std::exp(-exponent);
      EXPECT_NEAR((1.0 - kept) / (c.reflections * (1.0 - one_pass)), 1.0, 0.15 * exponent);
      EXPECT_EQ(lossy.lossless_transmitted_power, lossless.transmitted_power);
      EXPECT_EQ(lossy.face_power, lossless.face_power);
      EXPECT_EQ(lossless.lossless_transmitted_power, lossless.transmitted_power);
    }
  }
}

// The rays that one flat zone of radius R and thickness t loses through
// its side under a cos^q feed from F: those between theta_1, where
// F tan theta_1 + t tan theta_t(theta_1) = R, and the rim angle, of
// cos^(2q+1) theta_1 - cos^(2q+1) theta_rim of the feed's power. As t
// goes to 0 the loss goes with it.
TEST(ApertureTest, RaysThatWalkPastTheRimLeaveThroughItsSide) {
  const double permittivity = 2.7;
  const double n = std::sqrt(permittivity);
  const double radius = 8.0;
  const double feed_z = 8.0;
  const double q = 1.5;
  const Feed feed{Feed::Kind::kCosine, q, q, {}};
  const auto walk = [&](double theta, double thickness) {
    const double sin_t = std::sin(theta) / n;
    return feed_z * std::tan(theta) + thickness * sin_t / std::sqrt(1.0 - sin_t * sin_t);
  };
  double last = 1.0;
  for (const double thickness : {4.0, 2.0, 1.0, 0.5, 0.1, 0.01, 0.0}) {
    const ZonedLens lens{{{0.0, feed_z, feed_z + thickness}, {radius, feed_z, feed_z + thickness}},
                         permittivity,
                         1.0,
                         4,
                         0.5,
                         thickness};
    const Aperture aperture = illuminate(lens, feed);
    const double rim = std::atan(radius / feed_z);
    double low = 0.0;
    double high = rim;
    for (int i = 0; i < 200; ++i) {
      const double middle = 0.5 * (low + high);
      (walk(middle, thickness) > radius ? high : low) = middle;
    }
    const double exponent = 2.0 * q + 1.0;
    const double lost = std::pow(std::cos(low), exponent) - std::pow(std::cos(rim), exponent);
    const double feed_power = 2.0 * kPi / exponent;
    const double lost_share = (aperture.intercepted_power - aperture.face_power) / feed_power;
    EXPECT_NEAR(lost_share, lost, 1e-3) << thickness;
    EXPECT_NEAR(aperture.intercepted_power / feed_power, 1.0 - std::pow(std::cos(rim), exponent),
                1e-9)
        << thickness;
    EXPECT_LE(lost_share, last) << thickness;
    last = lost_share;
  }
  EXPECT_EQ(last, 0.0);
}

// On a lens stepped on both faces a ray crosses the feed face of the zone
// it meets first and the aperture face it walks to inside the material:
// its own zone's face, the wall of the step down to the thinner zone
// beyond, or that zone's face. Stepped on the aperture face only, the same
// lens keeps each ray in the slab of the zone it meets first.
TEST(ApertureTest, ARayCrossesTheFacesItWalksTo) {
  const double permittivity = 2.7;
  const double n = std::sqrt(permittivity);
  const double feed_z = 10.0;
  const double corner = 3.0;
  const double thick_face = 13.0;
  const double thin_face = 12.0;
  const Feed feed{Feed::Kind::kCosine, 1.5, 1.5, {}};
  const auto walk = [&](double theta, double z) {
    const double sin_t = std::sin(theta) / n;
    return feed_z * std::tan(theta) + (z - feed_z) * sin_t / std::sqrt(1.0 - sin_t * sin_t);
  };
  const auto lens_of = [&](double outer_feed_z) {
    return ZonedLens{{{0.0, feed_z, thick_face},
                      {corner, outer_feed_z, thin_face},
                      {6.0, outer_feed_z, thin_face}},
                     permittivity,
                     1.0,
                     2,
                     0.5,
                     thin_face - outer_feed_z};
  };
  const double first_zone = std::atan(corner / feed_z);

  int own_face = 0;
  int wall = 0;
  int next_face = 0;
  for (const TracedRay& ray : trace_rays(lens_of(10.5), feed, 1.0).rays) {
    SCOPED_TRACE(ray.theta);
    if (ray.theta > first_zone) {
      EXPECT_DOUBLE_EQ(ray.thickness, thin_face - 10.5);
    } else if (walk(ray.theta, thick_face) <= corner) {
      EXPECT_DOUBLE_EQ(ray.thickness, thick_face - feed_z);
      ++own_face;
    } else if (walk(ray.theta, thin_face) < corner) {
      // Out through the wall at the corner, between the two faces.
      const double sin_t = ray.sin_theta / n;
      const double wall_z =
          feed_z + (corner - feed_z * std::tan(ray.theta)) * std::sqrt(1.0 - sin_t * sin_t) / sin_t;
      EXPECT_NEAR(ray.thickness, wall_z - feed_z, 1e-12);
      EXPECT_GT(ray.thickness, thin_face - feed_z);
      EXPECT_LT(ray.thickness, thick_face - feed_z);
      ++wall;
    } else {
      EXPECT_DOUBLE_EQ(ray.thickness, thin_face - feed_z);
      ++next_face;
    }
  }
  EXPECT_GT(own_face, 0);
  EXPECT_GT(wall, 0);
  EXPECT_GT(next_face, 0);

  for (const TracedRay& ray : trace_rays(lens_of(feed_z), feed, 1.0).rays) {
    EXPECT_DOUBLE_EQ(ray.thickness, (ray.theta > first_zone ? thin_face : thick_face) - feed_z)
        << ray.theta;
  }
}

}  // namespace
}  // namespace zonelens::optics
