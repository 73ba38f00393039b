// The --info figures of the predicted band, in pairs as the other
// predicted figures come (the lens whose geometry the run outputs first):
// each lens's peak gain in the band and the frequency of the peak
// relative to the design frequency, and the widths of the band around the
// peak within 1 dB and 3 dB of it in percent of the design frequency, or
// "beyond the band swept" where an edge lies outside the sweep.
#ifndef ZONELENS_SHAPE_LENS_BAND_INFO_FIGURES_H_
#define ZONELENS_SHAPE_LENS_BAND_INFO_FIGURES_H_

#include <optional>
#include <string>
#include <vector>

#include "band/band_prediction.h"
#include "shape/lens/lens_figures.h"

namespace zonelens::shape {

// The value of a bandwidth (a relative width) in percent, or the words for
// an edge beyond the sweep.
std::string bandwidth_text(const std::optional<double>& width);

// The figures of `prediction`; `corrected_first` puts the lens of lambda/P
// steps before the designer's.
std::vector<Figure> band_info_figures(const band::BandPrediction& prediction, bool corrected_first);

}  // namespace zonelens::shape

#endif  // ZONELENS_SHAPE_LENS_BAND_INFO_FIGURES_H_
