#include "optics/zoned_lens.h"

#include <algorithm>
#include <cmath>

namespace zonelens::optics {
namespace {

// True when the face of `lens` whose position in a row `z` gives has a
// wall between two zones.
template <typename Face>
bool face_stepped(const ZonedLens& lens, Face z) {
  for (std::size_t i = 1; i < zone_count(lens); ++i) {
    if (z(lens.zones[i]) != z(lens.zones[i - 1])) return true;
  }
  return false;
}

}  // namespace

std::size_t zone_count(const ZonedLens& lens) { return lens.zones.size() - 1; }

double thickness(const ZoneRow& zone) { return zone.aperture_z - zone.feed_z; }

bool both_faces_stepped(const ZonedLens& lens) {
  return face_stepped(lens, [](const ZoneRow& row) { return row.feed_z; }) &&
         face_stepped(lens, [](const ZoneRow& row) { return row.aperture_z; });
}

double rim_angle(const ZonedLens& lens) {
  const std::size_t count = zone_count(lens);
  return std::atan2(lens.zones[count].radius, lens.zones[count - 1].feed_z);
}

ZonedLens corrected_steps(const ZonedLens& lens) {
  ZonedLens corrected = lens;
  const double step = lens.wavelength / (lens.phase_steps * (std::sqrt(lens.permittivity) - 1.0));
  const double feed_distance = lens.zones.front().feed_z;
  const double plate = lens.min_thickness + (lens.phase_steps - 1) * step;
  for (std::size_t i = 0; i < corrected.zones.size(); ++i) {
    const double index = static_cast<double>(i % static_cast<std::size_t>(lens.phase_steps));
    corrected.zones[i].feed_z = feed_distance + index * lens.feed_ratio * step;
    corrected.zones[i].aperture_z = feed_distance + plate - index * (1.0 - lens.feed_ratio) * step;
  }
  return corrected;
}

double zone_ray_radius(const ZonedLens& lens, std::size_t row) {
  if (row == zone_count(lens)) return lens.zones[row].radius;
  const double inner = lens.zones[row].radius;
  const double outer = lens.zones[row + 1].radius;
  return std::sqrt(0.5 * (inner * inner + outer * outer));
}

double step_path_per_height(const ZonedLens& lens, double angle) {
  const double index = std::sqrt(lens.permittivity);
  const double sine = std::sin(angle);
  const double cosine = std::cos(angle);
  return lens.feed_ratio * (index - cosine) +
         (1.0 - lens.feed_ratio) * (std::sqrt(index * index - sine * sine) - cosine);
}

ZonedLens oblique_steps(const ZonedLens& lens) {
  ZonedLens oblique = lens;
  const double steps = lens.phase_steps;
  // The height of the step that delays lambda/P for the ray from the feed
  // to `radius` on a feed-side face at `feed_z`.
  auto step_height = [&](double radius, double feed_z) {
    return lens.wavelength / (steps * step_path_per_height(lens, std::atan2(radius, feed_z)));
  };
  const double feed_distance = lens.zones.front().feed_z;
  const double axis_zone_step = step_height(zone_ray_radius(lens, 0), feed_distance);
  const double thin_feed_z = feed_distance + (steps - 1.0) * lens.feed_ratio * axis_zone_step;
  const double thin_aperture_z = thin_feed_z + lens.min_thickness;
  // Every step lies between those of a ray along the axis and of a ray at
  // right angles to it, the delay rising with the angle.
  const double tallest = step_height(0.0, 1.0);
  const double shortest = step_height(1.0, 0.0);
  for (std::size_t i = 0; i < oblique.zones.size(); ++i) {
    // The steps that the row stands above the thinnest zone of its cycle.
    const double rise =
        steps - 1.0 - static_cast<double>(i % static_cast<std::size_t>(lens.phase_steps));
    const double radius = zone_ray_radius(lens, i);
    const double feed_rise = rise * lens.feed_ratio;
    // The row's feed-side face sets its ray's angle and so its own step:
    // the face where face - (thin_feed_z - feed_rise * step) is 0, which
    // rises with the face, found by halving.
    double low = thin_feed_z - feed_rise * tallest;
    double high = thin_feed_z - feed_rise * shortest;
    for (;;) {
      const double middle = 0.5 * (low + high);
      if (!(middle > low && middle < high)) break;
      const bool below = middle < thin_feed_z - feed_rise * step_height(radius, middle);
      (below ? low : high) = middle;
    }
    const double step = step_height(radius, low);
    oblique.zones[i].feed_z = thin_feed_z - feed_rise * step;
    oblique.zones[i].aperture_z = thin_aperture_z + rise * (1.0 - lens.feed_ratio) * step;
  }
  return oblique;
}

double phase_step_deg(const ZonedLens& lens) {
  const std::size_t last =
      std::min<std::size_t>(static_cast<std::size_t>(lens.phase_steps), zone_count(lens)) - 1;
  if (last == 0) return 0.0;
  const double step =
      (thickness(lens.zones[0]) - thickness(lens.zones[last])) / static_cast<double>(last);
  return 360.0 * (std::sqrt(lens.permittivity) - 1.0) * step / lens.wavelength;
}

}  // namespace zonelens::optics
