#include "shape/write/plot_frame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "shape/text/markup_text.h"
#include "shape/text/number_text.h"
#include "shape/write/svg_elements.h"

namespace zonelens::shape {
namespace {

constexpr std::string_view kGridColour = "#dee2e6";
constexpr double kTickLength = 6.0;
constexpr double kMarkerRadius = 3.5;

// The level of a curve at `angle`, linear between its points (each
// clamped onto the axis first), or NaN where the curve does not reach.
double level_at(const PlotAxes& axes, const std::vector<double>& angles,
                const std::vector<double>& levels, double angle) {
  const std::size_t count = std::min(angles.size(), levels.size());
  for (std::size_t i = 0; i < count; ++i) {
    if (angles[i] < angle) continue;
    if (angles[i] == angle || i == 0) return axes.clamped(levels[i]);
    const double share = (angle - angles[i - 1]) / (angles[i] - angles[i - 1]);
    const double before = axes.clamped(levels[i - 1]);
    return before + share * (axes.clamped(levels[i]) - before);
  }
  return NAN;
}

void put_marker(std::ostream& out, double x, double y, const CurveStyle& style) {
  const std::string fill = style.hollow ? "#ffffff" : std::string(style.colour);
  const std::string paint = "\" fill=\"" + fill + "\" stroke=\"" + std::string(style.colour) +
                            "\" stroke-width=\"1.5\"/>\n";
  if (style.marker == MarkerShape::kCircle) {
    out << "  <circle cx=\"" << svg_number(x) << "\" cy=\"" << svg_number(y) << "\" r=\""
        << svg_number(kMarkerRadius) << paint;
    return;
  }
  out << "  <rect x=\"" << svg_number(x - kMarkerRadius) << "\" y=\""
      << svg_number(y - kMarkerRadius) << "\" width=\"" << svg_number(2.0 * kMarkerRadius)
      << "\" height=\"" << svg_number(2.0 * kMarkerRadius) << paint;
}

void put_stroke(std::ostream& out, const CurveStyle& style) {
  out << " fill=\"none\" stroke=\"" << style.colour << "\" stroke-width=\"" << style.width
      << "\" stroke-linejoin=\"round\"";
  if (!style.dashes.empty()) out << " stroke-dasharray=\"" << style.dashes << "\"";
}

}  // namespace

double PlotAxes::x(double angle) const {
  return area.left + (area.right - area.left) * (angle - angle_min) / (angle_max - angle_min);
}

double PlotAxes::clamped(double level) const {
  return level > level_bottom() ? std::min(level, level_top) : level_bottom();
}

double PlotAxes::y(double level) const {
  return area.top + (area.bottom - area.top) * (level_top - clamped(level)) / level_span;
}

int step_decimals(double step) {
  return std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
}

void put_plot_frame(std::ostream& out, const PlotAxes& axes, std::string_view level_title,
                    std::string_view angle_title) {
  const PlotArea& area = axes.area;
  const int angle_decimals = step_decimals(axes.angle_step);
  const int first = static_cast<int>(std::ceil(axes.angle_min / axes.angle_step - 1e-9));
  for (int i = first; i * axes.angle_step <= axes.angle_max + 1e-9 * axes.angle_step; ++i) {
    const double angle = i * axes.angle_step;
    const double x = axes.x(angle);
    put_svg_line(out, x, area.top, x, area.bottom, kGridColour, 1);
    put_svg_line(out, x, area.bottom, x, area.bottom + kTickLength, kInkColour, 1);
    put_svg_text(out, x, area.bottom + kTickLength + 14.0, fixed_text(angle, angle_decimals),
                 "middle");
  }
  for (double level = axes.level_bottom(); level <= axes.level_top + 1e-9;
       level += axes.level_tick) {
    const double y = axes.y(level);
    put_svg_line(out, area.left, y, area.right, y, kGridColour, 1);
    put_svg_line(out, area.left - kTickLength, y, area.left, y, kInkColour, 1);
    put_svg_text(out, area.left - kTickLength - 4.0, y + 4.0, fixed_text(level, 0), "end");
  }
  out << "  <rect x=\"" << svg_number(area.left) << "\" y=\"" << svg_number(area.top)
      << "\" width=\"" << svg_number(area.right - area.left) << "\" height=\""
      << svg_number(area.bottom - area.top) << "\" fill=\"none\" stroke=\"" << kInkColour
      << "\" stroke-width=\"1\"/>\n";
  put_svg_text(out, (area.left + area.right) / 2.0, area.bottom + kTickLength + 38.0, angle_title,
               "middle");
  const double title_x = area.left - 52.0;
  const double title_y = (area.top + area.bottom) / 2.0;
  out << "  <text x=\"" << svg_number(title_x) << "\" y=\"" << svg_number(title_y)
      << "\" text-anchor=\"middle\" transform=\"rotate(-90 " << svg_number(title_x) << " "
      << svg_number(title_y) << ")\">" << escaped_markup(level_title) << "</text>\n";
}

void put_curve(std::ostream& out, const PlotAxes& axes, const std::vector<double>& angles,
               const std::vector<double>& levels, const CurveStyle& style) {
  std::string points;
  auto add = [&](double angle, double level) {
    if (!points.empty()) points += ' ';
    points += svg_number(axes.x(angle)) + "," + svg_number(axes.y(level));
  };
  for (std::size_t i = 0; i < angles.size() && i < levels.size(); ++i) {
    if (angles[i] <= axes.angle_max) {
      add(angles[i], levels[i]);
      continue;
    }
    if (i > 0 && angles[i - 1] < axes.angle_max) {
      add(axes.angle_max, level_at(axes, angles, levels, axes.angle_max));
    }
    break;
  }
  out << "  <polyline";
  put_stroke(out, style);
  out << " points=\"" << points << "\"/>\n";
  for (int k = 0; k < kMarkersPerCurve; ++k) {
    const double angle = axes.angle_min + (axes.angle_max - axes.angle_min) *
                                              (k + style.marker_phase) / kMarkersPerCurve;
    const double level = level_at(axes, angles, levels, angle);
    if (std::isfinite(level)) put_marker(out, axes.x(angle), axes.y(level), style);
  }
}

void put_curve_sample(std::ostream& out, double x, double y, double length,
                      const CurveStyle& style) {
  out << "  <line x1=\"" << svg_number(x) << "\" y1=\"" << svg_number(y) << "\" x2=\""
      << svg_number(x + length) << "\" y2=\"" << svg_number(y) << "\"";
  put_stroke(out, style);
  out << "/>\n";
  put_marker(out, x + length / 2.0, y, style);
}

}  // namespace zonelens::shape
