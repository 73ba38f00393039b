// The feed moved along the lens axis: the lens as a feed that sits
// `offset` further from it (a negative offset nearer) sees it. The
// prediction puts the feed point at z = 0, so a feed moved away from the
// lens is the same feed with every face of the lens moved away from it by
// the offset; the zone radii, the material and the zoning stay.
#ifndef ZONELENS_FEED_POSITION_FEED_POSITION_H_
#define ZONELENS_FEED_POSITION_FEED_POSITION_H_

#include "optics/zoned_lens.h"

namespace zonelens::feed_position {

// Whether a feed `offset` from the feed point of `lens` lies in front of
// every zone's feed-side face: `offset` is finite and each zone's feed_z
// plus `offset`, as moved_feed() adds them, is above 0.
bool feed_in_front(const optics::ZonedLens& lens, double offset);

// The lens as the feed `offset` away from its feed point sees it, for an
// offset that feed_in_front() takes: each row's feed_z and aperture_z plus
// `offset`. An offset of 0 gives `lens` itself, to the bit.
optics::ZonedLens moved_feed(const optics::ZonedLens& lens, double offset);

// The distance along the axis from the feed point to the nearest zone's
// feed-side face: the offsets that feed_in_front() takes lie above its
// negative.
double nearest_face_distance(const optics::ZonedLens& lens);

}  // namespace zonelens::feed_position

#endif  // ZONELENS_FEED_POSITION_FEED_POSITION_H_
