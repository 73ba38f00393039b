// The co-polar far field of a lens in its E and H planes: the radiation
// of the aperture field (a Huygens source on the aperture plane) and, in
// the directions past the lens rim, the feed's own radiation that misses
// the lens. Amplitudes are scaled so that the radiation intensity is their
// squared magnitude, in the units of the feed's pattern.
#ifndef ZONELENS_OPTICS_FAR_FIELD_H_
#define ZONELENS_OPTICS_FAR_FIELD_H_

#include <complex>

#include "optics/aperture.h"
#include "optics/feed.h"

namespace zonelens::optics {

// The far field of one aperture; keeps references to `aperture` and
// `spill`, which must outlive it.
class FarField {
 public:
  // `radiated_power` is the power the gain is relative to; `spill`, when
  // not null, is the feed whose radiation past the aperture's rim angle
  // adds to the field.
  FarField(const Aperture& aperture, double wavelength, double radiated_power, const Feed* spill);

  // The field's amplitude in `plane` at `theta` (radians) off the axis.
  std::complex<double> amplitude(Plane plane, double theta) const;

  // Both planes' amplitudes at `theta`, for the price of one.
  void amplitudes(double theta, std::complex<double>& e, std::complex<double>& h) const;

  // The gain (as a ratio, not in dB) for an amplitude.
  double gain(std::complex<double> amplitude) const;

 private:
  const Aperture& aperture_;
  double k_;
  double radiated_power_;
  const Feed* spill_;
};

}  // namespace zonelens::optics

#endif  // ZONELENS_OPTICS_FAR_FIELD_H_
