// The defocus sweep: the predicted figures of a lens with its feed at each
// of an even row of offsets along the axis (positive away from the lens),
// and the offset of best forward gain for each step rule, the designer's
// steps and the steps of lambda/P. The feed's pattern is the same at every
// offset: the feed moves, it is not chosen anew for each place.
#ifndef ZONELENS_FEED_POSITION_DEFOCUS_SWEEP_H_
#define ZONELENS_FEED_POSITION_DEFOCUS_SWEEP_H_

#include <vector>

#include "optics/feed.h"
#include "optics/lens_prediction.h"
#include "optics/zoned_lens.h"

namespace zonelens::feed_position {

// The offsets swept: `count` of them, evenly from `low` to `high`, both
// ends among them.
struct DefocusRange {
  double low;
  double high;
  int count;
  bool operator==(const DefocusRange&) const = default;
};

// The sweep's offsets when the range names no count.
inline constexpr int kDefaultDefocusSteps = 21;

// The offsets of `range`, from `low` to `high`: low + (high - low) i /
// (count - 1), the last one `high` itself. For count at least 2.
std::vector<double> defocus_offsets(const DefocusRange& range);

// The figures of both lenses with the feed at one offset.
struct DefocusPoint {
  double offset;
  optics::PredictedFigures figures;
};

// The sweep of `range` for `lens` fed by `feed`, every offset one that
// feed_in_front() takes; the points in the order of their offsets. The
// offsets are predicted side by side, each point on its own, so that the
// sweep is the same however the work is shared out.
std::vector<DefocusPoint> defocus_sweep(const optics::ZonedLens& lens, const optics::Feed& feed,
                                        const DefocusRange& range);

// The best gain of one step rule and its offset.
struct BestFocus {
  double offset;
  double gain_dbi;
};

struct BestFoci {
  BestFocus designed;    // the designer's steps
  BestFocus ideal_step;  // the steps of lambda/P
};

// The best of each step rule in `sweep` (of `lens` fed by `feed`, at least
// one point): the lowest offset of the sweep's highest gain, or, when that
// point has a neighbour on each side, the vertex of the parabola through
// the three if the lens with its feed there gains more. The gain varies
// slowly with the offset, as the square of the phase error that the
// offset brings, so that the vertex finds the best offset far more
// closely than the sweep's steps.
BestFoci best_foci(const optics::ZonedLens& lens, const optics::Feed& feed,
                   const std::vector<DefocusPoint>& sweep);

}  // namespace zonelens::feed_position

#endif  // ZONELENS_FEED_POSITION_DEFOCUS_SWEEP_H_
