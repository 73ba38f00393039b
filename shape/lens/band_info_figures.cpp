/*
 * Works out the band figures of both curves once and writes them as rows of text, two neighbouring
 * rows for each figure. The order of the lenses is settled a single time, before any row is made,
 * so it is the same in each pair. Each call of the local helper supplies a label and a function
 * from figures to value and unit, and the sequence of those calls is the sequence of the rows.
 */
#include "shape/lens/band_info_figures.h"

#include <string_view>
#include <utility>

#include "shape/lens/figure_decimals.h"
#include "shape/lens/figure_rows.h"
#include "shape/text/number_text.h"

namespace zonelens::shape {

std::string bandwidth_text(const std::optional<double>& width) {
  // The width is a fraction of the design frequency, so 0.25 is written as 25.00. The percent sign
  // is left to the caller, which must drop it when the words are returned.
  return width ? fixed_text(100.0 * *width, kPercentDecimals) : "beyond the band swept";
}

std::vector<Figure> band_info_figures(const band::BandPrediction& prediction,
                                      bool corrected_first) {
  const band::BandFigures designed =
      band::band_figures(prediction.frequencies, prediction.designed);
  const band::BandFigures ideal = band::band_figures(prediction.frequencies, prediction.ideal_step);
  const std::vector<NamedLens<band::BandFigures>> lenses =
      lenses_in_order(designed, ideal, corrected_first);
  std::vector<Figure> figures;
  // Each figure for both lenses, one line after the other: `value_of`
  // gives its value and its unit.
  auto pair = [&](std::string_view what, auto value_of) {
    for (const NamedLens<band::BandFigures>& lens : lenses) {
      // `value_of` is a template parameter, so each call can pass its own lambda; all of them
      // return the same pair of strings.
      const auto [value, unit] = value_of(*lens.source);
      figures.push_back({row_label(what, lens), value, unit});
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
