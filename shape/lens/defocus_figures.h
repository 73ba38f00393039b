// The --info figures of the defocus sweep: for each step rule, the feed
// offset of best predicted gain and the gain there, in the pairs of the
// prediction's figures, the lens whose geometry the run outputs first.
#ifndef ZONELENS_SHAPE_LENS_DEFOCUS_FIGURES_H_
#define ZONELENS_SHAPE_LENS_DEFOCUS_FIGURES_H_

#include <string_view>
#include <vector>

#include "feed_position/defocus_sweep.h"
#include "shape/lens/lens_figures.h"

namespace zonelens::shape {

// The figures of `best`, offsets in `unit`; `corrected_first` puts the
// lens of lambda/P steps before the designer's.
std::vector<Figure> defocus_figures(const feed_position::BestFoci& best, std::string_view unit,
                                    bool corrected_first);

}  // namespace zonelens::shape

#endif  // ZONELENS_SHAPE_LENS_DEFOCUS_FIGURES_H_
