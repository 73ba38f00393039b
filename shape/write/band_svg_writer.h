// The predicted band as an SVG 1.1 plot: the forward gain in dBi against
// the frequency relative to the design frequency across the band swept,
// the lens solid with filled circles and its reference dashed with hollow
// squares, the lens's 1 dB and 3 dB levels below its peak as dotted lines
// across the plot, and below it a legend and captions of each lens's peak
// gain, its frequency and the 1 dB and 3 dB bandwidths. No text runs
// inside the plot.
#ifndef ZONELENS_SHAPE_WRITE_BAND_SVG_WRITER_H_
#define ZONELENS_SHAPE_WRITE_BAND_SVG_WRITER_H_

#include <ostream>

#include "shape/lens/band_comparison.h"

namespace zonelens::shape {

// The size of the plot in user units (pixels in a browser).
inline constexpr double kBandWidth = 760.0;
inline constexpr double kBandHeight = 592.0;

// Writes the plot of `comparison` as an SVG file.
void write_band_svg(std::ostream& out, const BandComparison& comparison);

// Writes the same plot as a bare svg element, for a page to hold.
void write_band_svg_element(std::ostream& out, const BandComparison& comparison);

}  // namespace zonelens::shape

#endif  // ZONELENS_SHAPE_WRITE_BAND_SVG_WRITER_H_
