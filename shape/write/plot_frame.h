// The frame that zonelens-shape's plots of a level in dB against the angle
// off the axis share: the plot area, its grid, ticks and tick labels, the
// two axis titles, and curves that stay told apart where they coincide:
// each curve carries markers of its own shape and fill, placed at angles
// staggered from those of the other curves, so that curves drawn one over
// the other still show every curve's markers. Every label that the frame
// writes lies outside the plot area, where no curve runs.
#ifndef ZONELENS_SHAPE_WRITE_PLOT_FRAME_H_
#define ZONELENS_SHAPE_WRITE_PLOT_FRAME_H_

#include <ostream>
#include <string_view>
#include <vector>

namespace zonelens::shape {

// The colours of the two planes.
inline constexpr std::string_view kEPlaneColour = "#1c7ed6";
inline constexpr std::string_view kHPlaneColour = "#c2255c";
inline constexpr std::string_view kInkColour = "#212529";

// The plot area within a drawing, in user units.
struct PlotArea {
  double left;
  double right;
  double top;
  double bottom;
};

// Maps angle and level to the plot.
struct PlotAxes {
  PlotArea area;
  double angle_max;   // degrees at the right edge
  double angle_step;  // between the angle ticks
  double level_top;   // dB at the top edge
  double level_span;  // dB from the top edge to the bottom one
  double level_tick;  // dB between the level ticks
  // What the horizontal axis starts from at the left edge: an angle of 0
  // but for a plot against another quantity, the ticks then on the
  // multiples of angle_step from it.
  double angle_min = 0.0;

  double x(double angle) const;
  double level_bottom() const { return level_top - level_span; }
  // A level outside the axis (minus infinity included) is drawn on its edge.
  double clamped(double level) const;
  double y(double level) const;
};

// The decimals that a tick step of `step` needs.
int step_decimals(double step);

// The title below the plot of a level against the angle off the axis.
inline constexpr std::string_view kAngleAxisTitle = "Angle off axis (degrees)";

// The grid, the ticks and their labels, the frame, and the axis titles:
// `angle_title` below and `level_title` along the left edge.
void put_plot_frame(std::ostream& out, const PlotAxes& axes, std::string_view level_title,
                    std::string_view angle_title = kAngleAxisTitle);

// The shape of a curve's markers.
enum class MarkerShape { kCircle, kSquare };

// How a curve is drawn: its stroke, and its markers, filled or hollow, at
// the angles (k + marker_phase) / kMarkersPerCurve of the plot's width
// from its left edge.
struct CurveStyle {
  std::string_view colour;
  std::string_view width;   // the stroke width, as written
  std::string_view dashes;  // a stroke-dasharray, empty for a solid line
  MarkerShape marker;
  bool hollow;
  double marker_phase;  // from 0 to 1
};

// The markers of a curve across the plot's width.
inline constexpr int kMarkersPerCurve = 10;

// A curve of `levels` (dB) at `angles` (degrees, increasing) out to the
// plot's right edge, the last point interpolated onto the edge, then its
// markers.
void put_curve(std::ostream& out, const PlotAxes& axes, const std::vector<double>& angles,
               const std::vector<double>& levels, const CurveStyle& style);

// A legend's sample of `style`: a line from (x, y) `length` long with one
// marker at its middle.
void put_curve_sample(std::ostream& out, double x, double y, double length,
                      const CurveStyle& style);

}  // namespace zonelens::shape

#endif  // ZONELENS_SHAPE_WRITE_PLOT_FRAME_H_
