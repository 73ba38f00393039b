// The defocus sweep as an SVG 1.1 plot for the design report: the forward
// gain in dBi against the feed's offset from the design's feed point, the
// designer's steps solid and the steps of lambda/P dashed (told apart by
// colour and markers where they coincide), the feed point marked by a
// dotted line when the sweep crosses it, and a caption with each lens's
// best offset and the gain there.
#ifndef ZONELENS_SHAPE_WRITE_DEFOCUS_SVG_WRITER_H_
#define ZONELENS_SHAPE_WRITE_DEFOCUS_SVG_WRITER_H_

#include <ostream>
#include <string_view>
#include <vector>

#include "feed_position/defocus_sweep.h"

namespace zonelens::shape {

// The size of the plot in user units (pixels in a browser).
inline constexpr double kDefocusPlotWidth = 760.0;
inline constexpr double kDefocusPlotHeight = 450.0;

// What the plot shows; it holds references to the caller's values.
struct DefocusPlot {
  const std::vector<feed_position::DefocusPoint>& sweep;  // at least two points
  const feed_position::BestFoci& best;
  std::string_view unit;  // of the offsets ("mm")
};

// Writes the plot as a bare svg element, for a page to hold.
void write_defocus_svg_element(std::ostream& out, const DefocusPlot& plot);

}  // namespace zonelens::shape

#endif  // ZONELENS_SHAPE_WRITE_DEFOCUS_SVG_WRITER_H_
