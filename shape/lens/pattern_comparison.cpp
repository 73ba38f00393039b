#include "shape/lens/pattern_comparison.h"

namespace zonelens::shape {

PatternComparison pattern_comparison(const optics::Prediction& prediction, bool corrected_first) {
  if (corrected_first) {
    return {{&prediction.ideal_step, "corrected lens", "corrected"},
            {&prediction.designed, "designed lens", "designed"},
            {}};
  }
  return {{&prediction.designed, "designed lens", "designed"},
          {&prediction.ideal_step, "ideal-step lens", "ideal_step"},
          {}};
}

}  // namespace zonelens::shape
