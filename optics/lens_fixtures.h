// Lenses for the optics tests: the designer's zone geometry worked out
// from a design's inputs, as the zone table reports it.
#ifndef ZONELENS_OPTICS_LENS_FIXTURES_H_
#define ZONELENS_OPTICS_LENS_FIXTURES_H_

#include <cmath>

#include "optics/zoned_lens.h"

namespace zonelens::optics {

// The inputs of a design.
struct DesignInputs {
  double permittivity;
  double lens_radius;
  double feed_distance;
  double wavelength;
  double zones_per_wavelength;
  double feed_ratio;
  double min_thickness;
};

// The worked example: 2.55, 15, 30, 1, 4, 0.5, 0.5.
inline constexpr DesignInputs kWorkedExample{2.55, 15.0, 30.0, 1.0, 4.0, 0.5, 0.5};

// The small lens of the full-wave checks: 2.55, 5.5, 15, 1, 4, 0.5, 0.5.
inline constexpr DesignInputs kSmallLens{2.55, 5.5, 15.0, 1.0, 4.0, 0.5, 0.5};

// The lens the designer makes of `in`, rounded to single precision where
// it stores values, with the zone count of its search.
inline ZonedLens designed_lens(const DesignInputs& in) {
  const double p = in.zones_per_wavelength;
  const auto boundary = [&](int k) {
    const double q = k * in.wavelength / p;
    return static_cast<float>(std::sqrt(k * 2.0 * in.feed_distance * in.wavelength / p + q * q));
  };
  const float diameter = static_cast<float>(in.lens_radius * 2.0);
  const int estimate = static_cast<int>(diameter * static_cast<double>(diameter) * p /
                                        (in.feed_distance * 8.0 * in.wavelength));
  int count = estimate + 2;
  for (int k = estimate - 3; k <= estimate + 1; ++k) {
    if (2.0f * boundary(k) > diameter) {
      count = k;
      break;
    }
  }
  const float index = static_cast<float>(std::sqrt(in.permittivity));
  const float depth = static_cast<float>((p - 1.0) * in.wavelength / ((index - 1.0) * p));
  const float plate = static_cast<float>(depth + in.min_thickness);
  const float step = static_cast<float>(depth / p);
  const int steps = static_cast<int>(p);
  ZonedLens lens{{}, in.permittivity, in.wavelength, steps, in.feed_ratio, in.min_thickness};
  for (int i = 0; i <= count; ++i) {
    const int s = i % steps;
    lens.zones.push_back(
        {i == 0 ? 0.0 : boundary(i),
         static_cast<float>(s * in.feed_ratio * step + in.feed_distance),
         static_cast<float>((plate + in.feed_distance) - s * (1.0 - in.feed_ratio) * step)});
  }
  return lens;
}

}  // namespace zonelens::optics

#endif  // ZONELENS_OPTICS_LENS_FIXTURES_H_
