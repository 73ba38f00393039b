// What a lens's far field shows: the pattern cuts of both planes on an
// angle grid fine enough for the beam and its sidelobes, the forward gain,
// the aperture efficiency split into its factors, and each plane's -3 dB
// beamwidth and first sidelobe, refined on the field itself between the
// grid's angles.
#ifndef ZONELENS_OPTICS_PERFORMANCE_H_
#define ZONELENS_OPTICS_PERFORMANCE_H_

#include <vector>

#include "optics/aperture.h"
#include "optics/far_field.h"
#include "optics/lens_prediction.h"

namespace zonelens::optics {

// The angles (radians) of the pattern cuts of an aperture of `diameter`:
// from 0 to pi, an eighth of lambda/D apart over the beam and its first
// sidelobes, then a degree apart where they are finer than that.
std::vector<double> pattern_angles(double diameter, double wavelength);

// The -3 dB width and the first sidelobe of one plane, with `angles` (radians)
// and `gains` (ratios) its cut.
PlaneFigures plane_figures(const FarField& field, Plane plane, const std::vector<double>& angles,
                           const std::vector<double>& gains);

// The performance of `aperture` radiating `field`; `feed_power` is the
// feed's whole radiated power.
LensPerformance performance(const Aperture& aperture, const FarField& field, double feed_power,
                            double wavelength);

}  // namespace zonelens::optics

#endif  // ZONELENS_OPTICS_PERFORMANCE_H_
