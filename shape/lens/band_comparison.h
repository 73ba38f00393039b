// The two lenses' curves across the band, in the order and with the names
// of the pattern outputs' comparison (the lens the outputs describe first,
// its reference second), and the frequency the band is relative to.
#ifndef ZONELENS_SHAPE_LENS_BAND_COMPARISON_H_
#define ZONELENS_SHAPE_LENS_BAND_COMPARISON_H_

#include <optional>
#include <string_view>

#include "band/band_prediction.h"
#include "shape/lens/pattern_comparison.h"

namespace zonelens::shape {

// One lens's curve, with the names the outputs give it.
struct BandLens {
  const band::BandCurve* curve;
  std::string_view name;  // "designed lens", for legends
  std::string_view key;   // "designed", for column names
};

struct BandComparison {
  const band::BandPrediction* prediction;
  BandLens lens;
  BandLens reference;
  std::optional<double> design_frequency_ghz;  // when the length unit gives one
};

// The curves of `prediction` in the order of `comparison`, which compares
// the lenses of `lens_prediction`; the results point into both. A design
// wavelength of `wavelength_metres` gives the design frequency in GHz.
BandComparison band_comparison(const band::BandPrediction& prediction,
                               const optics::Prediction& lens_prediction,
                               const PatternComparison& comparison,
                               std::optional<double> wavelength_metres);

}  // namespace zonelens::shape

#endif  // ZONELENS_SHAPE_LENS_BAND_COMPARISON_H_
