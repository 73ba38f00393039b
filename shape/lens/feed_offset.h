// The feed-position options that move the prediction's feed along the
// axis, --feed-offset DZ and --defocus LOW:HIGH[:N], and the check that an
// offset they give keeps the feed in front of the lens read.
#ifndef ZONELENS_SHAPE_LENS_FEED_OFFSET_H_
#define ZONELENS_SHAPE_LENS_FEED_OFFSET_H_

#include <string_view>

#include "optics/zoned_lens.h"

namespace zonelens::shape {

inline constexpr std::string_view kFeedOffsetOption = "--feed-offset";
inline constexpr std::string_view kDefocusOption = "--defocus";

// Throws FeedValueError (shape/lens/feed_option.h), naming `option` and
// `offset`, when a feed `offset` from the feed point of `lens` lies at or
// past the feed-side face of a zone; `unit` names the lens's length unit.
void check_feed_offset(std::string_view option, double offset, const optics::ZonedLens& lens,
                       std::string_view unit);

}  // namespace zonelens::shape

#endif  // ZONELENS_SHAPE_LENS_FEED_OFFSET_H_
