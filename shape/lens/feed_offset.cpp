#include "shape/lens/feed_offset.h"

#include <string>

#include "feed_position/feed_position.h"
#include "shape/lens/feed_option.h"
#include "shape/text/number_text.h"

namespace zonelens::shape {

void check_feed_offset(std::string_view option, double offset, const optics::ZonedLens& lens,
                       std::string_view unit) {
  if (feed_position::feed_in_front(lens, offset)) return;
  const double nearest = feed_position::nearest_face_distance(lens);
  throw FeedValueError(std::string(option) + " needs an offset above " + length_text(-nearest) +
                       " " + std::string(unit) + " for this lens, whose nearest zone face lies " +
                       length_text(nearest) + " " + std::string(unit) +
                       " from the feed point, not " + shortest_text(offset));
}

}  // namespace zonelens::shape
