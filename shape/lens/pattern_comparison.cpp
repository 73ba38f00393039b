#include "shape/lens/pattern_comparison.h"

namespace zonelens::shape {

PatternComparison pattern_comparison(const optics::Prediction& prediction, bool corrected_first) {
  std::optional<ComparedLens> oblique;
  if (prediction.oblique_step) {
    oblique = {&*prediction.oblique_step, "oblique-step lens", "oblique_step"};
  }
  if (corrected_first) {
    return {{&prediction.ideal_step, "corrected lens", "corrected"},
            {&prediction.designed, "designed lens", "designed"},
            oblique,
            {}};
  }
  return {{&prediction.designed, "designed lens", "designed"},
          {&prediction.ideal_step, "ideal-step lens", "ideal_step"},
          oblique,
          {}};
}

std::vector<ComparedLens> compared_lenses(const PatternComparison& comparison) {
  std::vector<ComparedLens> lenses = {comparison.lens, comparison.reference};
  if (comparison.oblique) lenses.push_back(*comparison.oblique);
  return lenses;
}

}  // namespace zonelens::shape
