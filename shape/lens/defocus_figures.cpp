#include "shape/lens/defocus_figures.h"

#include <string>

#include "shape/lens/figure_decimals.h"
#include "shape/lens/prediction_figures.h"
#include "shape/text/number_text.h"

namespace zonelens::shape {

std::vector<Figure> defocus_figures(const feed_position::BestFoci& best, std::string_view unit,
                                    bool corrected_first) {
  struct Lens {
    std::string_view name;
    const feed_position::BestFocus* focus;
  };
  const Lens designed{kDesignedStepsName, &best.designed};
  const Lens ideal{kIdealStepsName, &best.ideal_step};
  const Lens lenses[] = {corrected_first ? ideal : designed, corrected_first ? designed : ideal};
  std::vector<Figure> figures;
  for (const Lens& lens : lenses) {
    figures.push_back({"Best feed offset (" + std::string(lens.name) + ")",
                       length_text(lens.focus->offset), std::string(unit)});
  }
  for (const Lens& lens : lenses) {
    figures.push_back({"Gain at best feed offset (" + std::string(lens.name) + ")",
                       fixed_text(lens.focus->gain_dbi, kDecibelDecimals), "dBi"});
  }
  return figures;
}

}  // namespace zonelens::shape
