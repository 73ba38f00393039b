// How far a lens's predicted forward gain may lie from its full-wave gain:
// a bound fitted to the full-wave corpus (fullwave/corpus.csv), as a
// function of the lens's zone table and of the share of its feed's power
// that meets it, so that it holds for any lens the prediction is run on
// (the designer's steps, steps of lambda/P, or any other profile of the
// same kind) and any feed, and the class of lens it falls in.
#ifndef ZONELENS_OPTICS_GAIN_UNCERTAINTY_H_
#define ZONELENS_OPTICS_GAIN_UNCERTAINTY_H_

#include "optics/zoned_lens.h"

namespace zonelens::optics {

// The uncertainty (dB) of the predicted forward gain of `lens` lit by a
// feed of which the share `spillover` of the power meets the lens (the
// prediction's EfficiencySplit::spillover): the full-wave gain lies within
// this many dB of the prediction, for the feeds the corpus was run with.
double gain_uncertainty_db(const ZonedLens& lens, double spillover);

// The uncertainty (dB) of the difference between the predicted gains of
// two lenses with the same zone radii, such as a lens and its lens of
// lambda/P steps, from the uncertainties of their gains.
double gain_difference_uncertainty_db(double first_db, double second_db);

// Where a lens stands among the kinds of lens the prediction strays on.
enum class LensClass {
  kSubWavelengthZones,  // its narrowest zone is narrower than kSubWavelengthZone
  kOneFaceStepped,      // its steps are all on one face
  kBothFacesStepped,    // its steps are shared between both faces
};

// The zone width (in wavelengths) below which a zone is too narrow to act
// as a local slab.
inline constexpr double kSubWavelengthZone = 0.4;

// The class of `lens`.
LensClass lens_class(const ZonedLens& lens);

// The width of the narrowest zone of `lens`, in wavelengths.
double narrowest_zone_wavelengths(const ZonedLens& lens);

}  // namespace zonelens::optics

#endif  // ZONELENS_OPTICS_GAIN_UNCERTAINTY_H_
