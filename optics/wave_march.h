// The forward far field of a lens and its feed by a wave march through the
// lens's stepped layer: the feed's field of revolution carried from the
// plane of the lens's first face to the plane of its last on the radii of
// a discrete order-0 Hankel transform, each radius by the exact propagator
// of the medium it lies in (a share of each where a zone's wall crosses
// its ring), with the normal-incidence Fabry-Perot factor of each zone over
// its single pass on the field behind it. The march carries the field that
// the lens scatters, the feed's own field taken in closed form at every
// plane; an absorbing ring beyond the lens rim takes what leaves the grid.
// The faces reflect nothing back towards the feed.
#ifndef ZONELENS_OPTICS_WAVE_MARCH_H_
#define ZONELENS_OPTICS_WAVE_MARCH_H_

#include <complex>
#include <functional>

#include "optics/feed.h"
#include "optics/zoned_lens.h"

namespace zonelens::optics {

// The azimuthal mean of the feed's co-polar far field at `theta`
// (radians off the axis): on a plane in front of the feed the field is
// round_pattern(theta) e^{-jkR}/R at the distance R from the feed point.
using RoundPattern = std::function<std::complex<double>(double theta)>;

// The round pattern of `feed`: (a_E(theta) cos(theta) + a_H(theta)) / 2 in
// the units of feed_amplitude, the mean over azimuth of the x component
// of the field of a feed polarised along x.
RoundPattern round_pattern(const Feed& feed);

// How finely the march samples the lens, in wavelengths.
struct MarchSettings {
  double dz = 0.05;        // the longest step along the axis
  double dr = 0.125;       // about the spacing of the radii
  double margin = 3.0;     // the air beyond the lens rim before the absorbing ring
  double absorber = 40.0;  // the width of the absorbing ring
};

// The ratio of the forward far field of `lens` and its feed to that of
// the feed alone, at `wavelength` (in the lens's length unit), for the
// feed whose round pattern is `pattern`, non-zero on the axis.
std::complex<double> forward_ratio(const ZonedLens& lens, const RoundPattern& pattern,
                                   double wavelength, const MarchSettings& settings = {});

}  // namespace zonelens::optics

#endif  // ZONELENS_OPTICS_WAVE_MARCH_H_
