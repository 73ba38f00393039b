/*
 * Draws two gain curves against the feed offset as one svg element. write_defocus_svg_element
 * splits the sweep into three vectors that share an index, has axes_for derive the scales from
 * them, then streams frame, feed-point line, curves, legend and caption. SVG paints in document
 * order, so the designer's curve, written after the other, stays on top where they coincide.
 */
#include "shape/write/defocus_svg_writer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "shape/lens/figure_decimals.h"
#include "shape/text/number_text.h"
#include "shape/write/plot_frame.h"
#include "shape/write/round_number.h"
#include "shape/write/svg_elements.h"

namespace zonelens::shape {
namespace {

constexpr PlotArea kPlotArea{72.0, kDefocusPlotWidth - 24.0, 48.0, 318.0};
constexpr double kTitleY = 28.0;
constexpr double kLineHeight = 18.0;
constexpr double kSwatchLength = 28.0;
constexpr double kLegendColumn = 340.0;
constexpr double kLegendTop = 394.0;

// About this many ticks along each axis; the gain's ticks whole decibels,
// as the frame labels them.
constexpr double kOffsetTicks = 6.0;
constexpr double kGainTicks = 5.0;
constexpr double kLeastGainTick = 1.0;

constexpr std::string_view kFeedPointDashes = "2 3";

// The designer's steps solid with filled circles, the steps of lambda/P
// dashed with hollow squares, their markers half a marker step apart.
constexpr CurveStyle kDesigned{kEPlaneColour, "2", "", MarkerShape::kCircle, false, 0.25};
constexpr CurveStyle kIdealStep{kHPlaneColour, "2", "7 4", MarkerShape::kSquare, true, 0.75};

// The offsets' axis on round steps, from the sweep's first offset to its
// last; the gain's from whole ticks around the sweep's gains.
PlotAxes axes_for(const DefocusPlot& plot, const std::vector<double>& designed,
                  const std::vector<double>& ideal) {
  // The ends of the sweep become the ends of the axis, so its offsets must rise from first to
  // last.
  const double low = plot.sweep.front().offset;
  const double high = plot.sweep.back().offset;
  // The zeros hold the places of the offset step and the gain scale, which are set below; the last
  // value is angle_min.
  PlotAxes axes{kPlotArea, high, 0.0, 0.0, 0.0, 0.0, low};
  axes.angle_step = round_number((high - low) / kOffsetTicks, RoundNumberSide::kNotBelow);
  const auto [designed_least, designed_most] = std::ranges::minmax(designed);
  const auto [ideal_least, ideal_most] = std::ranges::minmax(ideal);
  const double top = std::max(designed_most, ideal_most);
  const double bottom = std::min(designed_least, ideal_least);
  // Gains from 27 to 37.25 dBi give 10.25 / 5 = 2.05, rounded up to a tick of 5. A flat sweep has
  // no spread, so the inner maximum passes on 1 dB / 5 instead of zero, and the outer one then
  // holds the tick at 1 dB.
  axes.level_tick =
      std::max(kLeastGainTick, round_number(std::max(top - bottom, kLeastGainTick) / kGainTicks,
                                            RoundNumberSide::kNotBelow));
  axes.level_top = std::ceil(top / axes.level_tick) * axes.level_tick;
  // The span is counted down from the rounded top: from 40 with a tick of 5, the 13 dB to 27
  // become 15, and the axis ends at 25. A flat sweep at 30 dBi has its top at 30 too, and without
  // the least of one tick its axis would have no height.
  axes.level_span =
      std::max(1.0, std::ceil((axes.level_top - bottom) / axes.level_tick)) * axes.level_tick;
  return axes;
}

}  // namespace

void write_defocus_svg_element(std::ostream& out, const DefocusPlot& plot) {
  std::vector<double> offsets;
  std::vector<double> designed;
  std::vector<double> ideal;
  for (const feed_position::DefocusPoint& point : plot.sweep) {
    offsets.push_back(point.offset);
    designed.push_back(point.figures.designed.gain_dbi);
    ideal.push_back(point.figures.ideal_step.gain_dbi);
  }
  const PlotAxes axes = axes_for(plot, designed, ideal);
  const std::string unit(plot.unit);

  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\""
      << svg_number(kDefocusPlotWidth) << "\" height=\"" << svg_number(kDefocusPlotHeight)
      << "\" viewBox=\"0 0 " << svg_number(kDefocusPlotWidth) << " "
      << svg_number(kDefocusPlotHeight)
      << "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"13\" fill=\"" << kInkColour
      << "\">\n"
      << "  <title>Gain against the feed offset</title>\n"
      << "  <desc>The predicted forward gain in dBi against the feed's offset from the design's "
         "feed point in "
      << unit << ", the designer's steps solid and the lambda/P steps dashed.</desc>\n"
      << "  <rect x=\"0\" y=\"0\" width=\"" << svg_number(kDefocusPlotWidth) << "\" height=\""
      << svg_number(kDefocusPlotHeight) << "\" fill=\"#ffffff\"/>\n";
  put_svg_text(out, kPlotArea.left, kTitleY,
               "Predicted forward gain with the feed moved along the axis");
  put_plot_frame(out, axes, "Gain (dBi)",
                 "Feed offset from the feed point, away from the lens (" + unit + ")");
  // The strict comparisons leave the line out when the feed point is an end of the sweep, where it
  // would lie on the plot's edge. For a sweep from -3 to 3 it falls at 72 + 664 / 2 = 404.
  if (axes.angle_min < 0.0 && axes.angle_max > 0.0) {
    const double x = axes.x(0.0);
    put_svg_line(out, x, kPlotArea.top, x, kPlotArea.bottom, kInkColour, 1, kFeedPointDashes);
  }
  put_curve(out, axes, offsets, ideal, kIdealStep);
  put_curve(out, axes, offsets, designed, kDesigned);

  double x = kPlotArea.left;
  // std::pair decays the two literals to pointers, which gives both entries the one type that the
  // braced list needs.
  for (const auto& [name, style] :
       {std::pair{"designer's steps", kDesigned}, std::pair{"λ/P steps", kIdealStep}}) {
    put_curve_sample(out, x, kLegendTop - 4.0, kSwatchLength, style);
    put_svg_text(out, x + kSwatchLength + 8.0, kLegendTop, name);
    x += kLegendColumn;
  }
  auto best_text = [&](const feed_position::BestFocus& focus) {
    return length_text(focus.offset) + " " + unit + " (" +
           fixed_text(focus.gain_dbi, kDecibelDecimals) + " dBi)";
  };
  // The best offsets are printed as the caller gives them and may lie between points of the sweep.
  put_svg_text(out, kPlotArea.left, kLegendTop + kLineHeight + 12.0,
               "Best feed offset: designer's steps " + best_text(plot.best.designed) +
                   ", λ/P steps " + best_text(plot.best.ideal_step));
  out << "</svg>\n";
}

}  // namespace zonelens::shape
