// The figures that come once for each lens, one row after the other: the
// designer's lens and the lens of lambda/P steps in the order the run lists
// them, and each row labelled with its lens's name.
#ifndef ZONELENS_SHAPE_LENS_FIGURE_ROWS_H_
#define ZONELENS_SHAPE_LENS_FIGURE_ROWS_H_

#include <string>
#include <string_view>
#include <vector>

#include "shape/lens/lens_figures.h"
#include "shape/lens/prediction_figures.h"

namespace zonelens::shape {

// A lens as the rows name it, with what its figures are read from.
template <typename Source>
struct NamedLens {
  std::string_view name;
  const Source* source;
};

// The designer's lens and the lens of lambda/P steps; `corrected_first`
// puts the latter first.
template <typename Source>
std::vector<NamedLens<Source>> lenses_in_order(const Source& designed, const Source& ideal_step,
                                               bool corrected_first) {
  const NamedLens<Source> designer{kDesignedStepsName, &designed};
  const NamedLens<Source> ideal{kIdealStepsName, &ideal_step};
  return {corrected_first ? ideal : designer, corrected_first ? designer : ideal};
}

// The label of the figure `what` of `lens`: "Predicted gain (lambda/P steps)".
template <typename Source>
std::string row_label(std::string_view what, const NamedLens<Source>& lens) {
  return std::string(what) + " (" + std::string(lens.name) + ")";
}

// Adds the figure `what` of each of `lenses` to `figures`: `value_of` gives
// its value from the lens's source, in `unit`.
template <typename Source, typename ValueOf>
void add_rows(std::vector<Figure>& figures, const std::vector<NamedLens<Source>>& lenses,
              std::string_view what, const ValueOf& value_of, std::string_view unit) {
  for (const NamedLens<Source>& lens : lenses) {
    figures.push_back({row_label(what, lens), value_of(*lens.source), std::string(unit)});
  }
}

}  // namespace zonelens::shape

#endif  // ZONELENS_SHAPE_LENS_FIGURE_ROWS_H_
