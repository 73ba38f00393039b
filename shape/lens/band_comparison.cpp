/*
 * Carries the order and names of a pattern comparison over to the band's two curves, and turns the
 * design wavelength into a frequency.
 */
#include "shape/lens/band_comparison.h"

namespace zonelens::shape {

BandComparison band_comparison(const band::BandPrediction& prediction,
                               const optics::Prediction& lens_prediction,
                               const PatternComparison& comparison,
                               std::optional<double> wavelength_metres) {
  const auto band_lens = [&](const ComparedLens& lens) {
    // The lens is recognised by address, not by value: `comparison` must point into this very
    // `lens_prediction`, or both lenses would get the ideal_step curve.
    return BandLens{lens.performance == &lens_prediction.designed ? &prediction.designed
                                                                  : &prediction.ideal_step,
                    lens.name, lens.key};
  };
  constexpr double kSpeedOfLight = 299792458.0;  // metres per second
  std::optional<double> ghz;
  if (wavelength_metres && *wavelength_metres > 0.0) {
    // A wavelength of 0.01 m gives about 29.98 GHz; an absent, zero or negative one leaves the
    // frequency empty.
    ghz = kSpeedOfLight / *wavelength_metres / 1e9;
  }
  return {&prediction, band_lens(comparison.lens), band_lens(comparison.reference), ghz};
}

}  // namespace zonelens::shape
