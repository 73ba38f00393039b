// The far field of a lens and its feed by a wave march through the lens's
// stepped layer: each azimuthal part of the feed's field, of order 0 (its
// mean over azimuth) and of order 2 (the factor of cos 2 phi), carried
// from the plane of the lens's first face to the plane of its last on the
// radii of a discrete Hankel transform of its order, each radius by the
// exact propagator of the medium it lies in (a share of each where a
// zone's wall crosses its ring), with the Fabry-Perot factor of each zone
// over its single pass on the field behind it, at the angle of the feed's
// wave into the zone at each radius (the mean of its E and H planes). The
// march carries the field that the lens scatters, the feed's own field
// taken in closed form at every plane; an absorbing ring beyond the lens rim takes what leaves the
// grid. A lens larger than the settings' disc is marched in windows of the radii (see
// MarchSettings). The faces reflect nothing back towards the feed. The scattered field of both
// orders on the last plane is an aperture that the far field (optics/far_field.h) radiates beside
// the feed's own whole pattern.
#ifndef ZONELENS_OPTICS_WAVE_MARCH_H_
#define ZONELENS_OPTICS_WAVE_MARCH_H_

#include <complex>
#include <functional>

#include "optics/aperture.h"
#include "optics/feed.h"
#include "optics/zoned_lens.h"

namespace zonelens::optics {

// One azimuthal part of the x component of the co-polar far field of a
// feed polarised along x at `theta` (radians off the axis): on a plane in
// front of the feed that part is pattern(theta) e^{-jkR}/R at the distance
// R from the feed point.
using RoundPattern = std::function<std::complex<double>(double theta)>;

// The round pattern of `feed`, the part of order 0 (the mean over
// azimuth): (a_E(theta) cos(theta) + a_H(theta)) / 2 in the units of
// feed_amplitude.
RoundPattern round_pattern(const Feed& feed);

// The part of order 2 of `feed`, the factor of cos 2 phi:
// (a_E(theta) cos(theta) - a_H(theta)) / 2.
RoundPattern second_order_pattern(const Feed& feed);

// How finely the march samples the lens, in wavelengths. A lens whose rim
// and margin reach beyond `disc` is marched in windows, so that its cost
// grows as its radius and not as its square: a disc about the axis on a
// Hankel grid reaching `buffer` beyond it and then the absorbing ring,
// whose field is kept out to `disc`; then strips whose field is kept over
// `window` each, each marched on a strip of the radii reaching `buffer`
// beyond its kept part on both sides and then an absorbing edge of
// `window_absorber`, the zones that reach into it alone, the lens's
// material faded across those edges with the feed's field. The outermost
// strip ends as the whole lens's grid does and keeps its field to its end.
struct MarchSettings {
  double dz = 0.05;       // the longest step along the axis
  double dr = 0.125;      // about the spacing of the radii
  double margin = 3.0;    // the air beyond the lens rim before the absorbing ring
  double absorber = 8.0;  // the width of the absorbing ring
  double disc = 24.0;
  double window = 8.0;
  double buffer = 2.0;
  double window_absorber = 4.0;
};

// The ratio of the forward far field of `lens` and its feed to that of
// the feed alone, at `wavelength` (in the lens's length unit), for the
// feed whose round pattern is `pattern`, non-zero on the axis.
std::complex<double> forward_ratio(const ZonedLens& lens, const RoundPattern& pattern,
                                   double wavelength, const MarchSettings& settings = {});

// Which azimuthal parts a march carries: the round part alone gives the
// forward field, and the part of order 2 the patterns off the axis.
enum class MarchOrders { kRound, kBoth };

// What the march of `lens` leaves on the plane of its last face.
struct MarchedAperture {
  // The scattered field of order 0 (c0) on the radii of its grid and, when
  // marched, of order 2 (c2) on the radii of its own, each sample with its
  // radius's weight and its area on its grid: the tangential field, which
  // the far field radiates as such. It has no `incident` samples, so that a
  // FarField of it with the feed as its `spill` is the feed's whole pattern
  // plus the radiation of the scattered field; the rim angle and the
  // intercepted power are the feed's cone to the lens's rim. The rest of the
  // ray bookkeeping (face_power, transmitted_power,
  // lossless_transmitted_power and the stand-in) the march does not have: it
  // is left 0.
  Aperture scattered;
  // The whole field there, the feed's own and the scattered, over the
  // lens's disc: the samples of each order on its own radii, each weighed
  // and of the area of its ring's share inside the rim (samples of rings
  // outside it left out), so that the round part's areas add up to the
  // lens's area.
  std::vector<ApertureSample> round_exit;   // c0 alone
  std::vector<ApertureSample> second_exit;  // c2 alone; empty for MarchOrders::kRound
};

// The march of `lens` fed by `feed` at `wavelength`.
MarchedAperture march_aperture(const ZonedLens& lens, const Feed& feed, double wavelength,
                               MarchOrders orders = MarchOrders::kBoth,
                               const MarchSettings& settings = {});

}  // namespace zonelens::optics

#endif  // ZONELENS_OPTICS_WAVE_MARCH_H_
