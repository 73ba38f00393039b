// The predicted pattern as an SVG 1.1 plot: the gain in dBi against the
// angle off the axis in degrees, from the axis out to ten times the wider
// -3 dB beamwidth (rounded up to a whole tick), for the E and H planes of
// the lens (solid, filled markers) and of its reference (dashed, hollow
// markers, in the same two colours), and of the lens of oblique steps when
// the comparison holds it (dash-dot-dotted, filled markers), circles
// marking the E plane and squares the H plane. The lens's -3 dB level is marked out to each
// plane's half beamwidth, and each plane's first sidelobe level by a
// dotted line across the plot, their values in the captions below it;
// both axes are labelled with their units, and a legend names every line.
// What full-wave runs measured is drawn over them, dotted (a second run
// dash-dotted) in the same two colours, with a legend row for each run and
// a caption of their forward gains, the plot taller by those rows. No text
// runs inside the plot.
#ifndef ZONELENS_SHAPE_WRITE_PATTERN_SVG_WRITER_H_
#define ZONELENS_SHAPE_WRITE_PATTERN_SVG_WRITER_H_

#include <ostream>
#include <string_view>

#include "shape/lens/pattern_comparison.h"
#include "shape/write/plot_frame.h"

namespace zonelens::shape {

// The size of the plot in user units (pixels in a browser).
inline constexpr double kPatternWidth = 760.0;
inline constexpr double kPatternHeight = 580.0;

// Writes the plot of `comparison` as an SVG file.
void write_pattern_svg(std::ostream& out, const PatternComparison& comparison);

// Writes the same plot as a bare svg element, for a page to hold.
void write_pattern_svg_element(std::ostream& out, const PatternComparison& comparison);

}  // namespace zonelens::shape

#endif  // ZONELENS_SHAPE_WRITE_PATTERN_SVG_WRITER_H_
