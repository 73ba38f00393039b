#include "shape/lens/defocus_figures.h"

#include <string>

#include "shape/lens/figure_decimals.h"
#include "shape/lens/figure_rows.h"
#include "shape/text/number_text.h"

namespace zonelens::shape {

std::vector<Figure> defocus_figures(const feed_position::BestFoci& best, std::string_view unit,
                                    bool corrected_first) {
  using feed_position::BestFocus;
  const std::vector<NamedLens<BestFocus>> lenses =
      lenses_in_order(best.designed, best.ideal_step, corrected_first);
  std::vector<Figure> figures;
  add_rows(
      figures, lenses, "Best feed offset",
      [](const BestFocus& focus) { return length_text(focus.offset); }, unit);
  add_rows(
      figures, lenses, "Gain at best feed offset",
      [](const BestFocus& focus) { return fixed_text(focus.gain_dbi, kDecibelDecimals); }, "dBi");
  return figures;
}

}  // namespace zonelens::shape
