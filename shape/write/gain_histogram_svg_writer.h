// The histogram of a tolerance run's forward gains as an inline SVG
// element for the design report: the gains of both step rules counted in
// the same bins of a round width, each bin's two counts side by side, the
// designer's steps as filled bars and the steps of lambda/P as hollow ones
// of another colour, so that the two stay told apart in grey too.
#ifndef ZONELENS_SHAPE_WRITE_GAIN_HISTOGRAM_SVG_WRITER_H_
#define ZONELENS_SHAPE_WRITE_GAIN_HISTOGRAM_SVG_WRITER_H_

#include <cstddef>
#include <ostream>
#include <span>
#include <vector>

#include "shape/lens/lens_tolerances.h"

namespace zonelens::shape {

// The bins of a histogram: `count` bins of `width` from `start`.
struct GainBins {
  double start;
  double width;
  std::size_t count;

  // The bin of `gain`, which lies in the bins' range.
  std::size_t bin_of(double gain) const;
};

// Bins that hold every one of `gains` (at least one): about forty of a
// round width (1, 2 or 5 times a power of ten dB), their start a whole
// number of widths; gains that are all alike fill one bin a hundredth of a
// decibel wide.
GainBins gain_bins(std::span<const double> gains);

// Writes the histogram of `run` as an <svg> element.
void write_gain_histogram_element(std::ostream& out, const ToleranceRun& run);

}  // namespace zonelens::shape

#endif  // ZONELENS_SHAPE_WRITE_GAIN_HISTOGRAM_SVG_WRITER_H_
