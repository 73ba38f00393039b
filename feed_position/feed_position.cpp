#include "feed_position/feed_position.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace zonelens::feed_position {

bool feed_in_front(const optics::ZonedLens& lens, double offset) {
  if (!std::isfinite(offset)) return false;
  // The last row gives the rim radius alone; its faces are those of no zone.
  for (std::size_t i = 0; i < optics::zone_count(lens); ++i) {
    if (!(lens.zones[i].feed_z + offset > 0.0)) return false;
  }
  return true;
}

optics::ZonedLens moved_feed(const optics::ZonedLens& lens, double offset) {
  optics::ZonedLens moved = lens;
  for (optics::ZoneRow& row : moved.zones) {
    row.feed_z += offset;
    row.aperture_z += offset;
  }
  return moved;
}

double nearest_face_distance(const optics::ZonedLens& lens) {
  double nearest = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < optics::zone_count(lens); ++i) {
    nearest = std::min(nearest, lens.zones[i].feed_z);
  }
  return nearest;
}

}  // namespace zonelens::feed_position
