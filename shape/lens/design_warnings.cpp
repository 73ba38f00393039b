#include "shape/lens/design_warnings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>

#include "formats/zone_formula.h"
#include "optics/gain_uncertainty.h"
#include "shape/lens/prediction_figures.h"
#include "shape/text/number_text.h"

namespace zonelens::shape {
namespace {

using optics::ZonedLens;

// How far the profile's step may miss 360/P, in degrees, before it is
// worth a warning; how much larger than asked the diameter and the
// thinnest zone may come out.
constexpr double kPhaseStepTolerance = 5.0;
constexpr double kDiameterTolerance = 1.05;
constexpr double kThicknessTolerance = 1.01;

// The uncertainty of a predicted gain (dB) above which the lens is worth
// running full-wave.
constexpr double kUncertaintyWorthFullWave = 1.0;

// The report's lengths have four decimals: half of the last one is what
// a value read back from it may be off by.
constexpr double kReportHalfUnit = 0.00005;

// The designer keeps its lengths in single precision: a relative spacing
// of 2^-23.
constexpr double kSingleEpsilon = 1.0 / (1 << 23);

// The zones per wavelength that the zone radii were made with: boundary K
// lies where the path from the feed to (F, r) is F + K lambda / P.
double zones_per_wavelength_of(const ZonedLens& lens, double radius) {
  const double f = lens.zones.front().feed_z;
  const double extra = std::hypot(f, radius) - f;
  return static_cast<double>(zone_count(lens)) * lens.wavelength / extra;
}

// The diameter of zone boundary `k` for zones per wavelength `p`.
double boundary_diameter(double k, double f, double wavelength, double p) {
  return 2.0 * std::sqrt(zone_radius_squared(k, f, wavelength, p));
}

// The largest lens diameter that the designer's zone-count search could
// have been asked for and still end at the lens's zone count, for zones
// per wavelength `p`; the search estimates the count as
// trunc(D^2 P / (8 F lambda)) and takes the first zone number of its window
// whose boundary lies outside D.
double largest_requested_diameter(const ZonedLens& lens, double p) {
  const double f = lens.zones.front().feed_z;
  const double wavelength = lens.wavelength;
  const double count = static_cast<double>(zone_count(lens));
  const double inside = boundary_diameter(count, f, wavelength, p);
  const double before = boundary_diameter(count - 1.0, f, wavelength, p);
  double largest = 0.0;
  for (std::int32_t offset = kZoneWindowFirstOffset; offset <= kZoneWindowLastOffset; ++offset) {
    const double estimate = count - offset;
    // The estimate holds for D^2 from 8 F lambda e / P up to 8 F lambda (e + 1) / P.
    const double from = std::sqrt(8.0 * f * wavelength * estimate / p);
    const double to = std::sqrt(8.0 * f * wavelength * (estimate + 1.0) / p);
    // The count's boundary lies outside D; unless the count opens the
    // window, the boundary before it does not.
    const double low = offset == kZoneWindowFirstOffset ? from : std::max(from, before);
    const double high = std::min(to, inside);
    if (high > low) largest = std::max(largest, high);
  }
  return largest;
}

// What makes the prediction of a lens of class `lens_class` stray.
std::string class_cause(optics::LensClass lens_class, const ZonedLens& lens) {
  switch (lens_class) {
    case optics::LensClass::kSubWavelengthZones:
      return "zones narrower than " + shortest_text(optics::kSubWavelengthZone) +
             " wavelengths (the narrowest " +
             fixed_text(optics::narrowest_zone_wavelengths(lens), 2) + ")";
    case optics::LensClass::kOneFaceStepped:
      return "steps on one face";
    case optics::LensClass::kBothFacesStepped:
      return "steps on both faces";
  }
  return {};
}

}  // namespace

std::vector<std::string> design_warnings(const ZonedLens& lens,
                                         const optics::Prediction& prediction) {
  std::vector<std::string> warnings;
  const double step = phase_step_deg(lens);
  const double ideal = 360.0 / lens.phase_steps;
  if (std::fabs(step - ideal) > kPhaseStepTolerance) {
    // The corrected lens is worth its steps only when its predicted gain
    // over the designer's exceeds what the prediction of that difference
    // may be off by.
    const double gain = prediction.ideal_step.gain_dbi - prediction.designed.gain_dbi;
    const double difference_uncertainty = optics::gain_difference_uncertainty_db(
        prediction.designed.gain_uncertainty_db, prediction.ideal_step.gain_uncertainty_db);
    std::string warning = "each thickness step of the profile delays " + fixed_text(step, 2) +
                          " degrees, not 360/P = " + fixed_text(ideal, 2) + " degrees";
    if (gain > difference_uncertainty) {
      warning += "; --corrected-steps makes steps that delay exactly lambda/P, predicted to gain " +
                 fixed_text(gain, 2) + " dB, more than the " +
                 fixed_text(difference_uncertainty, 2) + " dB the prediction of it may be off by";
    }
    warnings.push_back(warning);
  }
  const double rim = lens.zones.back().radius;
  const double p = zones_per_wavelength_of(lens, rim);
  // How far p may be off from the rounding of the rim radius alone: to the
  // report's four decimals, or to single precision, whichever is coarser.
  const double rounding = std::max(kReportHalfUnit, rim * kSingleEpsilon);
  const double uncertainty = std::fabs(zones_per_wavelength_of(lens, rim + rounding) - p) + 1e-9;
  if (std::fabs(p - lens.phase_steps) > 2.0 * uncertainty) {
    warnings.push_back(
        "the zone radii were made with " + fixed_text(p, 3) +
        " zones per wavelength, not a whole number: the thickness steps repeat every " +
        std::to_string(lens.phase_steps) +
        " zones, so their phase does not come round to a whole wavelength");
  }
  const double requested = largest_requested_diameter(lens, p);
  if (requested > 0.0 && 2.0 * rim > kDiameterTolerance * requested) {
    warnings.push_back("the final diameter " + fixed_text(2.0 * rim, 4) +
                       " exceeds the requested diameter (at most " + fixed_text(requested, 4) +
                       ") by more than 5%: the designer's zone-count search never widens its "
                       "window");
  }
  double thinnest = thickness(lens.zones.front());
  for (std::size_t i = 0; i < zone_count(lens); ++i)
    thinnest = std::min(thinnest, thickness(lens.zones[i]));
  if (thinnest > kThicknessTolerance * lens.min_thickness + kReportHalfUnit) {
    warnings.push_back("the thinnest zone is " + fixed_text(thinnest, 4) +
                       " thick, more than the requested minimum thickness " +
                       fixed_text(lens.min_thickness, 4));
  }
  // Each predicted lens's uncertainty, named as --info names the lens.
  std::vector<std::pair<double, std::string_view>> uncertainties = {
      {prediction.designed.gain_uncertainty_db, kDesignedStepsName},
      {prediction.ideal_step.gain_uncertainty_db, kIdealStepsName}};
  if (prediction.oblique_step) {
    uncertainties.push_back({prediction.oblique_step->gain_uncertainty_db, kObliqueStepsName});
  }
  const double uncertainty_db = std::max_element(uncertainties.begin(), uncertainties.end())->first;
  if (uncertainty_db > kUncertaintyWorthFullWave) {
    std::string listed;
    for (std::size_t i = 0; i < uncertainties.size(); ++i) {
      if (i > 0) listed += i + 1 == uncertainties.size() ? " and " : ", ";
      listed += fixed_text(uncertainties[i].first, 2) + " dB (" +
                std::string(uncertainties[i].second) + ")";
    }
    warnings.push_back("the predicted gain may be off by " + listed + ", for a lens with " +
                       class_cause(optics::lens_class(lens), lens) +
                       "; run the lens full-wave with --full-wave (a small lens takes about a "
                       "minute)");
  }
  return warnings;
}

}  // namespace zonelens::shape
