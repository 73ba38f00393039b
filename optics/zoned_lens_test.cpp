// The lens of oblique steps: each step delays lambda/P for the feed's ray
// through its zone, worked out here in closed form from the lens's own
// faces, its thinnest zones keep the designer's minimum thickness on one
// pair of faces, and a feed far from the lens makes it the lens of steps
// of lambda/P at normal incidence.
#include "optics/zoned_lens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "optics/lens_fixtures.h"

namespace zonelens::optics {
namespace {

// The lenses of the checks: the worked example (both faces), a P 8 lens
// stepped on the feed face alone, a fast one stepped on the aperture face
// alone, and a P 3 lens of a quarter on the feed side.
constexpr DesignInputs kLenses[] = {kWorkedExample,
                                    {2.55, 8.0, 16.0, 1.0, 8.0, 1.0, 0.5},
                                    {2.7, 6.0, 6.0, 1.0, 8.0, 0.0, 0.5},
                                    {3.0, 12.0, 18.0, 2.0, 3.0, 0.25, 0.3}};

std::string name_of(const DesignInputs& design) {
  return "permittivity " + std::to_string(design.permittivity) + " P " +
         std::to_string(design.zones_per_wavelength) + " share " +
         std::to_string(design.feed_ratio);
}

// Each step, split between the faces by the feed ratio, delays by one
// phase step the ray from the feed to the row's area-halving radius on
// its own feed-side face: k s [f (n - cos t) + (1 - f) (sqrt(n^2 - sin^2 t)
// - cos t)] = 2 pi / P.
TEST(ObliqueSteps, EachStepDelaysOnePhaseStepForItsRay) {
  for (const DesignInputs& design : kLenses) {
    const ZonedLens lens = designed_lens(design);
    const ZonedLens oblique = oblique_steps(lens);
    ASSERT_EQ(oblique.zones.size(), lens.zones.size());
    const auto p = static_cast<std::size_t>(lens.phase_steps);
    const double n = std::sqrt(design.permittivity);
    const double f = design.feed_ratio;
    // The thinnest zone of the first cycle holds the faces of every cycle's.
    const ZoneRow& thinnest = oblique.zones[p - 1];
    int steps_checked = 0;
    for (std::size_t i = 0; i < oblique.zones.size(); ++i) {
      const ZoneRow& row = oblique.zones[i];
      const std::string what = name_of(design) + " row " + std::to_string(i);
      EXPECT_EQ(row.radius, lens.zones[i].radius) << what;
      const double rise = static_cast<double>(p - 1 - i % p);
      if (rise == 0.0) {
        EXPECT_NEAR(row.feed_z, thinnest.feed_z, 1e-12) << what;
        EXPECT_NEAR(row.aperture_z - row.feed_z, design.min_thickness, 1e-12) << what;
        continue;
      }
      const double step = (row.aperture_z - row.feed_z - design.min_thickness) / rise;
      EXPECT_NEAR(thinnest.feed_z - row.feed_z, rise * f * step, 1e-12) << what;
      EXPECT_NEAR(row.aperture_z - thinnest.aperture_z, rise * (1.0 - f) * step, 1e-12) << what;
      const double outer = i + 1 < lens.zones.size() ? lens.zones[i + 1].radius : row.radius;
      const double ray = i + 1 < lens.zones.size()
                             ? std::sqrt((row.radius * row.radius + outer * outer) / 2.0)
                             : row.radius;
      EXPECT_DOUBLE_EQ(zone_ray_radius(lens, i), ray) << what;
      const double slant = std::hypot(ray, row.feed_z);
      const double sine = ray / slant;
      const double cosine = row.feed_z / slant;
      const double delay =
          2.0 * std::numbers::pi / design.wavelength * step *
          (f * (n - cosine) + (1.0 - f) * (std::sqrt(n * n - sine * sine) - cosine));
      EXPECT_NEAR(delay, 2.0 * std::numbers::pi / lens.phase_steps, 1e-12) << what;
      // A ray aslant crosses more of the step than one along the axis.
      EXPECT_LT(step, design.wavelength / (lens.phase_steps * (n - 1.0))) << what;
      ++steps_checked;
    }
    EXPECT_GT(steps_checked, 0) << name_of(design);
    // Zone 0's feed-side face stays at the feed distance.
    EXPECT_NEAR(oblique.zones.front().feed_z, design.feed_distance, 1e-12) << name_of(design);
  }
}

// The area-halving radius splits a zone into two rings of equal area.
TEST(ObliqueSteps, TheRayHalvesItsZone) {
  const ZonedLens lens = designed_lens(kWorkedExample);
  for (std::size_t i = 0; i + 1 < lens.zones.size(); ++i) {
    const double inner = lens.zones[i].radius;
    const double outer = lens.zones[i + 1].radius;
    const double ray = zone_ray_radius(lens, i);
    EXPECT_GT(ray, inner);
    EXPECT_LT(ray, outer);
    EXPECT_NEAR(ray * ray - inner * inner, outer * outer - ray * ray, 1e-12) << i;
  }
  EXPECT_EQ(zone_ray_radius(lens, zone_count(lens)), lens.zones.back().radius);
}

// The step's path per unit height: n - 1 along the axis whatever the
// share, and each face's own law at a slant.
TEST(ObliqueSteps, PathPerHeightOfEachFace) {
  ZonedLens lens = designed_lens({2.25, 8.0, 16.0, 1.0, 4.0, 1.0, 0.5});
  const double angle = std::acos(0.6);  // sine 0.8
  for (const double share : {0.0, 0.3, 1.0}) {
    lens.feed_ratio = share;
    EXPECT_NEAR(step_path_per_height(lens, 0.0), 0.5, 1e-15) << share;
    // n = 1.5: n - cos = 0.9 on the feed face, sqrt(2.25 - 0.64) - 0.6 on the other.
    EXPECT_NEAR(step_path_per_height(lens, angle),
                share * 0.9 + (1.0 - share) * (std::sqrt(1.61) - 0.6), 1e-15)
        << share;
  }
}

// The largest difference of any face of `lens` from that of corrected_steps.
double largest_difference_from_normal_steps(const ZonedLens& lens) {
  const ZonedLens oblique = oblique_steps(lens);
  const ZonedLens normal = corrected_steps(lens);
  double largest = 0.0;
  for (std::size_t i = 0; i < lens.zones.size(); ++i) {
    largest = std::max({largest, std::fabs(oblique.zones[i].feed_z - normal.zones[i].feed_z),
                        std::fabs(oblique.zones[i].aperture_z - normal.zones[i].aperture_z)});
  }
  return largest;
}

// The lens of `design` with its feed moved `distance` further off: the
// same zones seen at angles that shrink as the distance grows.
ZonedLens moved_off(const DesignInputs& design, double distance) {
  ZonedLens lens = designed_lens(design);
  for (ZoneRow& row : lens.zones) {
    row.feed_z += distance;
    row.aperture_z += distance;
  }
  return lens;
}

// As the feed moves off, each step's ray nears the axis and the lens
// nears corrected_steps as the square of the ray's slope.
TEST(ObliqueSteps, AFarFeedMakesTheNormalSteps) {
  for (const DesignInputs& design : kLenses) {
    const double near_difference = largest_difference_from_normal_steps(moved_off(design, 1e3));
    const double far_difference = largest_difference_from_normal_steps(moved_off(design, 1e5));
    EXPECT_LT(far_difference, 1e-7 * design.wavelength) << name_of(design);
    // The slopes go as one over the feed's distance from the faces.
    const double slopes_squared =
        std::pow((1e5 + design.feed_distance) / (1e3 + design.feed_distance), 2.0);
    EXPECT_NEAR(near_difference / far_difference, slopes_squared, slopes_squared * 0.01)
        << name_of(design);
  }
}

}  // namespace
}  // namespace zonelens::optics
