#include "shape/write/band_csv_writer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "shape/text/number_text.h"

namespace zonelens::shape {
namespace {

// Gains to a thousandth of a decibel and efficiencies to a thousandth of a
// percent; frequencies to a thousandth of their step, and at least to the
// least decimals here.
constexpr int kGainDecimals = 3;
constexpr int kEfficiencyDecimals = 3;
constexpr int kLeastRelativeDecimals = 4;
constexpr int kLeastGhzDecimals = 3;

// Decimals enough for a step of `step` to show three significant digits.
int step_decimals(double step, int least) {
  return std::max(least, 2 - static_cast<int>(std::floor(std::log10(step))));
}

}  // namespace

void write_band_csv(std::ostream& out, const BandComparison& comparison) {
  const std::vector<double>& frequencies = comparison.prediction->frequencies;
  const double step = frequencies[1] - frequencies[0];
  const int relative_decimals = step_decimals(step, kLeastRelativeDecimals);
  out << "relative_frequency";
  if (comparison.design_frequency_ghz) out << ",frequency_ghz";
  for (const BandLens* lens : {&comparison.lens, &comparison.reference}) {
    out << "," << lens->key << "_gain_dbi";
  }
  for (const BandLens* lens : {&comparison.lens, &comparison.reference}) {
    out << "," << lens->key << "_aperture_efficiency_percent";
  }
  out << "\n";
  for (std::size_t i = 0; i < frequencies.size(); ++i) {
    out << fixed_text(frequencies[i], relative_decimals);
    if (const std::optional<double>& ghz = comparison.design_frequency_ghz) {
      out << ","
          << fixed_text(frequencies[i] * *ghz, step_decimals(step * *ghz, kLeastGhzDecimals));
    }
    for (const BandLens* lens : {&comparison.lens, &comparison.reference}) {
      out << "," << fixed_text(lens->curve->gain_dbi[i], kGainDecimals);
    }
    for (const BandLens* lens : {&comparison.lens, &comparison.reference}) {
      out << "," << fixed_text(100.0 * lens->curve->aperture_efficiency[i], kEfficiencyDecimals);
    }
    out << "\n";
  }
}

}  // namespace zonelens::shape
