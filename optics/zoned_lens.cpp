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

double phase_step_deg(const ZonedLens& lens) {
  const std::size_t last =
      std::min<std::size_t>(static_cast<std::size_t>(lens.phase_steps), zone_count(lens)) - 1;
  if (last == 0) return 0.0;
  const double step =
      (thickness(lens.zones[0]) - thickness(lens.zones[last])) / static_cast<double>(last);
  return 360.0 * (std::sqrt(lens.permittivity) - 1.0) * step / lens.wavelength;
}

}  // namespace zonelens::optics
