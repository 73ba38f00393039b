#include "optics/gain_uncertainty.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zonelens::optics {
namespace {

// The uncertainty is the margin times the larger of the floor and
//   exp(kIntercept + kNarrowZone ln(1/w) + kSmallRadius / R
//       + kStepPhaseError |s - 1/P| + kFewSteps ln(1/P) + kSpillover ln(1/S))
// with w the narrowest zone's width and R the rim radius in wavelengths, s
// the phase delay of one thickness step in turns, P the phase steps and S
// the share of the feed's power that meets the lens. The prediction strays
// most where zones are narrow (a zone no longer acts as a local slab),
// where the lens is small (its rim and the feed's wave past it weigh
// more), where the steps do not delay one phase step each, where there are
// few steps and where most of the feed's power passes the lens by (the
// gain then rests on the little that meets it, and on the wave past the
// rim). fullwave/gain_uncertainty_fit.py fits the
// coefficients to the full-wave corpus: the least sum of the logarithm of
// the uncertainty over its cases with every case's gain error within it,
// and the margin that its leave-one-lens-out fits need to cover every
// held-out lens.

// The fit's constants, written by fullwave/gain_uncertainty_fit.py.
constexpr double kIntercept = -0.0235;
constexpr double kNarrowZone = 1.2921;
constexpr double kSmallRadius = 2.3589;
constexpr double kStepPhaseError = 0.0000;
constexpr double kFewSteps = 0.7855;
constexpr double kSpillover = 0.0732;
constexpr double kFloorDb = 0.2500;
constexpr double kMargin = 1.1077;
// The end of the fit's constants.

}  // namespace

double narrowest_zone_wavelengths(const ZonedLens& lens) {
  double narrowest = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < zone_count(lens); ++i) {
    narrowest = std::min(narrowest, lens.zones[i + 1].radius - lens.zones[i].radius);
  }
  return narrowest / lens.wavelength;
}

double gain_uncertainty_db(const ZonedLens& lens, double spillover) {
  const double steps = static_cast<double>(lens.phase_steps);
  const double step_turns = phase_step_deg(lens) / 360.0;
  const double exponent = kIntercept - kNarrowZone * std::log(narrowest_zone_wavelengths(lens)) +
                          kSmallRadius * lens.wavelength / lens.zones.back().radius +
                          kStepPhaseError * std::abs(step_turns - 1.0 / steps) -
                          kFewSteps * std::log(steps) - kSpillover * std::log(spillover);
  return kMargin * std::max(kFloorDb, std::exp(exponent));
}

// The errors of two lenses with the same zone radii are alike, but on the
// corpus not so alike that the difference of their gains strays less than
// either gain does; taken as independent, their uncertainties add in
// quadrature, which covers the difference on every corpus lens and feed.
double gain_difference_uncertainty_db(double first_db, double second_db) {
  return std::hypot(first_db, second_db);
}

LensClass lens_class(const ZonedLens& lens) {
  if (narrowest_zone_wavelengths(lens) < kSubWavelengthZone) {
    return LensClass::kSubWavelengthZones;
  }
  return both_faces_stepped(lens) ? LensClass::kBothFacesStepped : LensClass::kOneFaceStepped;
}

}  // namespace zonelens::optics
