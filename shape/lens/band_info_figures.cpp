#include "shape/lens/band_info_figures.h"

#include <string_view>
#include <utility>

#include "shape/lens/figure_decimals.h"
#include "shape/lens/prediction_figures.h"
#include "shape/text/number_text.h"

namespace zonelens::shape {

std::string bandwidth_text(const std::optional<double>& width) {
  return width ? fixed_text(100.0 * *width, kPercentDecimals) : "beyond the band swept";
}

std::vector<Figure> band_info_figures(const band::BandPrediction& prediction,
                                      bool corrected_first) {
  struct Lens {
    std::string_view name;
    band::BandFigures figures;
  };
  const Lens designed{kDesignedStepsName,
                      band::band_figures(prediction.frequencies, prediction.designed)};
  const Lens ideal{kIdealStepsName,
                   band::band_figures(prediction.frequencies, prediction.ideal_step)};
  const Lens lenses[] = {corrected_first ? ideal : designed, corrected_first ? designed : ideal};
  std::vector<Figure> figures;
  // Each figure for both lenses, one line after the other: `value_of`
  // gives its value and its unit.
  auto pair = [&](std::string_view what, auto value_of) {
    for (const Lens& lens : lenses) {
      const auto [value, unit] = value_of(lens.figures);
      figures.push_back({std::string(what) + " (" + std::string(lens.name) + ")", value, unit});
    }
  };
  using Figures = band::BandFigures;
  using Value = std::pair<std::string, std::string>;
  // A width has no unit where it is beyond the sweep.
  const auto width_value = [](const std::optional<double>& width) {
    return Value{bandwidth_text(width), width ? "%" : ""};
  };
  pair("Peak gain in band", [](const Figures& f) {
    return Value{fixed_text(f.peak_gain_dbi, kDecibelDecimals), "dBi"};
  });
  pair("Frequency of peak gain / design", [](const Figures& f) {
    return Value{fixed_text(f.peak_frequency, kRatioDecimals), ""};
  });
  pair("1 dB gain bandwidth", [&](const Figures& f) { return width_value(f.width_1db); });
  pair("3 dB gain bandwidth", [&](const Figures& f) { return width_value(f.width_3db); });
  return figures;
}

}  // namespace zonelens::shape
