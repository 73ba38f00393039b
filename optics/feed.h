// The feed of a lens: its co-polar far-field amplitude in the E and H
// planes, with its phase centre at the feed point on the lens axis. A feed
// polarised along x radiates E_theta = E(theta) cos phi and
// E_phi = -H(theta) sin phi, so that its radiation intensity is
// |E|^2 cos^2 phi + |H|^2 sin^2 phi.
#ifndef ZONELENS_OPTICS_FEED_H_
#define ZONELENS_OPTICS_FEED_H_

#include <complex>
#include <vector>

namespace zonelens::optics {

// The two principal planes of the pattern.
enum class Plane { kE, kH };

// One row of a tabulated feed pattern.
struct FeedSample {
  double theta_deg;  // off the axis, from 0 and increasing
  double e_db;       // E-plane amplitude, dB
  double h_db;       // H-plane amplitude, dB
  double phase_deg;  // phase of both planes (0 when the table gives none)
};

// The feed's amplitude pattern.
struct Feed {
  enum class Kind {
    kCosine,  // cos^q theta in front of the feed (q_e, q_h), nothing behind it
    kDipole,  // a small transverse dipole: cos theta in the E plane, 1 in the H plane
    kTable,   // the samples of `table`, linear in dB and degrees between them, 0 past the last
  };
  Kind kind = Kind::kCosine;
  double q_e = 0.0;
  double q_h = 0.0;
  std::vector<FeedSample> table;
};

// The cos^q feed whose level at `rim_angle` (radians) is `taper_db` below
// its peak, in both planes.
Feed cosine_feed_for_taper(double taper_db, double rim_angle);

// The feed's amplitude in `plane` at `theta` (radians, 0 to pi) off the
// axis.
std::complex<double> feed_amplitude(const Feed& feed, Plane plane, double theta);

// The power the feed radiates between the cones `from` and `to` (radians):
// pi times the integral of (|E|^2 + |H|^2) sin theta.
double feed_power(const Feed& feed, double from, double to);

}  // namespace zonelens::optics

#endif  // ZONELENS_OPTICS_FEED_H_
