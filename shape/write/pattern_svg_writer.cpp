#include "shape/write/pattern_svg_writer.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shape/text/number_text.h"
#include "shape/write/plot_frame.h"
#include "shape/write/round_number.h"
#include "shape/write/svg_elements.h"

namespace zonelens::shape {
namespace {

// The plot area within the drawing, in user units, and the lines of text
// below it.
constexpr PlotArea kPlotArea{72.0, kPatternWidth - 24.0, 48.0, 378.0};
constexpr double kTitleY = 28.0;
constexpr double kLineHeight = 18.0;
constexpr double kSwatchLength = 28.0;
constexpr double kLegendColumn = 340.0;
constexpr double kLegendTop = 454.0;
constexpr double kTickLength = 6.0;
constexpr double kCaptionIndent = 24.0;
// The lines of text below the legend that the drawing's height holds: the
// -3 dB width, the first sidelobe, the forward gain and the angles shown.
constexpr std::size_t kCaptionLinesHeld = 4;
// What stands between two entries of a caption, where a long caption may
// break.
constexpr std::string_view kEntrySeparator = ", ";

// How far out the plot reaches, in beamwidths, and in about how many ticks.
constexpr double kBeamwidthsShown = 10.0;
constexpr double kAngleTicks = 8.0;
constexpr double kWidestAngle = 180.0;
// The gain axis: 60 dB below a whole 5 dB above the peak, a grid line
// every 10 dB.
constexpr double kGainSpan = 60.0;
constexpr double kGainRounding = 5.0;
constexpr double kGainTick = 10.0;
constexpr double kHalfPowerDb = -3.0;
// Beamwidths with three significant digits, from wide beams to the
// hundredths of a degree of the largest lenses.
constexpr int kWidthDigits = 3;

constexpr std::string_view kMarkDashes = "2 3";

// The four curves: the lens solid with filled markers, the reference
// dashed with hollow ones; circles for the E plane, squares for the H
// plane; each curve's markers a quarter of a marker step from the next's.
constexpr CurveStyle kLensE{kEPlaneColour, "2", "", MarkerShape::kCircle, false, 0.125};
constexpr CurveStyle kLensH{kHPlaneColour, "2", "", MarkerShape::kSquare, false, 0.375};
constexpr CurveStyle kReferenceE{kEPlaneColour, "1.5", "8 4", MarkerShape::kCircle, true, 0.625};
constexpr CurveStyle kReferenceH{kHPlaneColour, "1.5", "8 4", MarkerShape::kSquare, true, 0.875};
// The lens of oblique steps, when it is there: dash-dot-dotted, which no
// full-wave run is, with filled markers of places of their own.
constexpr CurveStyle kObliqueE{kEPlaneColour,        "1.5", "6 3 1.5 3 1.5 3",
                               MarkerShape::kCircle, false, 0.5};
constexpr CurveStyle kObliqueH{kHPlaneColour,        "1.5", "6 3 1.5 3 1.5 3",
                               MarkerShape::kSquare, false, 0.75};
// What full-wave runs measured: dotted, or dash-dotted for a second run,
// with filled markers between the others.
constexpr CurveStyle kFullWaveStyles[][2] = {
    {{kEPlaneColour, "2.5", "1 3", MarkerShape::kCircle, false, 0.25},
     {kHPlaneColour, "2.5", "1 3", MarkerShape::kSquare, false, 0.5}},
    {{kEPlaneColour, "2", "7 3 1 3", MarkerShape::kCircle, true, 0.75},
     {kHPlaneColour, "2", "7 3 1 3", MarkerShape::kSquare, true, 0.0}}};

// The style of the full-wave run `index` in one plane (0 E, 1 H).
const CurveStyle& full_wave_style(std::size_t index, int plane) {
  return kFullWaveStyles[std::min(index, std::size(kFullWaveStyles) - 1)][plane];
}

// Each lens of a comparison with its curves' styles, in the order of
// compared_lenses.
struct StyledLens {
  ComparedLens lens;
  CurveStyle e_style;
  CurveStyle h_style;
};

std::vector<StyledLens> styled_lenses(const PatternComparison& comparison) {
  std::vector<StyledLens> lenses = {{comparison.lens, kLensE, kLensH},
                                    {comparison.reference, kReferenceE, kReferenceH}};
  if (comparison.oblique) lenses.push_back({*comparison.oblique, kObliqueE, kObliqueH});
  return lenses;
}

bool usable(double width) { return std::isfinite(width) && width > 0.0; }

PlotAxes axes_for(const PatternComparison& comparison) {
  const optics::LensPerformance& lens = *comparison.lens.performance;
  double wider =
      std::max(usable(lens.e_figures.beamwidth_deg) ? lens.e_figures.beamwidth_deg : 0.0,
               usable(lens.h_figures.beamwidth_deg) ? lens.h_figures.beamwidth_deg : 0.0);
  const double grid_end = lens.angle_deg.empty() ? kWidestAngle : lens.angle_deg.back();
  const double reach = wider > 0.0 ? std::min(grid_end, kBeamwidthsShown * wider) : grid_end;
  PlotAxes axes{kPlotArea, 0.0, 0.0, 0.0, kGainSpan, kGainTick};
  axes.angle_step = round_number(reach / kAngleTicks, RoundNumberSide::kNotBelow);
  axes.angle_max = std::min(grid_end, std::ceil(reach / axes.angle_step) * axes.angle_step);

  double peak = -INFINITY;
  for (const ComparedLens& named : compared_lenses(comparison)) {
    const optics::LensPerformance& performance = *named.performance;
    peak = std::max(peak, performance.gain_dbi);
    for (const optics::PatternCut* cut : {&performance.e_plane, &performance.h_plane}) {
      for (std::size_t i = 0; i < cut->gain_dbi.size() && i < performance.angle_deg.size(); ++i) {
        if (performance.angle_deg[i] <= axes.angle_max) peak = std::max(peak, cut->gain_dbi[i]);
      }
    }
  }
  axes.level_top =
      std::isfinite(peak) ? std::floor(peak / kGainRounding) * kGainRounding + kGainRounding : 0.0;
  return axes;
}

// The lens's -3 dB level out to each plane's half beamwidth, and each
// plane's first sidelobe level across the plot; returns the two captions
// that give their values, below the plot.
std::vector<std::string> put_marks(std::ostream& out, const PlotAxes& axes,
                                   const optics::LensPerformance& lens) {
  const struct {
    const char* plane;
    std::string_view colour;
    const optics::PlaneFigures& figures;
  } planes[] = {{"E", kEPlaneColour, lens.e_figures}, {"H", kHPlaneColour, lens.h_figures}};

  const double half_power_y = axes.y(lens.gain_dbi + kHalfPowerDb);
  double widest = 0.0;
  std::string widths;
  for (const auto& plane : planes) {
    const double width = plane.figures.beamwidth_deg;
    if (!usable(width) || width / 2.0 > axes.angle_max) continue;
    widest = std::max(widest, width);
    const double x = axes.x(width / 2.0);
    put_svg_line(out, x, half_power_y - kTickLength, x, half_power_y + kTickLength, plane.colour);
    widths += std::string(widths.empty() ? "" : kEntrySeparator) + plane.plane + " " +
              significant_text(width, kWidthDigits) + " deg";
  }
  if (widest > 0.0) {
    put_svg_line(out, axes.x(0.0), half_power_y, axes.x(widest / 2.0), half_power_y, kInkColour, 1,
                 kMarkDashes);
  }

  std::string levels;
  for (const auto& plane : planes) {
    const double level = plane.figures.first_sidelobe_db;
    if (!std::isfinite(level)) continue;
    const double y = axes.y(lens.gain_dbi + level);
    put_svg_line(out, axes.area.left, y, axes.area.right, y, plane.colour, 1, kMarkDashes);
    levels += std::string(levels.empty() ? "" : kEntrySeparator) + plane.plane + " " +
              fixed_text(level, 1) + " dB";
  }
  return {"-3 dB width: " + (widths.empty() ? std::string("none") : widths),
          "First sidelobe: " + (levels.empty() ? std::string("none") : levels)};
}

// The legend, a line for each predicted lens and then one for each
// full-wave run; returns the height below its top that it takes.
double put_legend(std::ostream& out, const PatternComparison& comparison) {
  double y = kLegendTop;
  for (const StyledLens& styled : styled_lenses(comparison)) {
    double x = kPlotArea.left;
    for (const auto& [plane, style] :
         {std::pair{"E", styled.e_style}, std::pair{"H", styled.h_style}}) {
      put_curve_sample(out, x, y - 4.0, kSwatchLength, style);
      put_svg_text(out, x + kSwatchLength + 8.0, y,
                   std::string(styled.lens.name) + ", " + plane + " plane");
      x += kLegendColumn;
    }
    y += kLineHeight;
  }
  for (std::size_t i = 0; i < comparison.full_wave.size(); ++i) {
    double x = kPlotArea.left;
    for (const int plane : {0, 1}) {
      put_curve_sample(out, x, y - 4.0, kSwatchLength, full_wave_style(i, plane));
      put_svg_text(out, x + kSwatchLength + 8.0, y,
                   "full-wave (" + std::string(subject_name(comparison.full_wave[i].subject)) +
                       "), " + (plane == 0 ? "E" : "H") + " plane");
      x += kLegendColumn;
    }
    y += kLineHeight;
  }
  return y - kLegendTop;
}

// A line of a caption and where it starts.
struct CaptionLine {
  double x;
  std::string text;
};

// A caption on one line if it fits within the drawing's width; else broken
// after the comma that ends the last of its entries (a lens's or a run's)
// that fit, and so on, the lines after the first indented. An entry too
// long for a line of its own stays whole.
std::vector<CaptionLine> caption_lines(std::string_view caption) {
  std::vector<CaptionLine> lines;
  double x = kPlotArea.left;
  while (x + svg_text_width(caption) > kPatternWidth) {
    std::size_t end = caption.rfind(kEntrySeparator);
    while (end != std::string_view::npos && end > 0 &&
           x + svg_text_width(caption.substr(0, end + 1)) > kPatternWidth) {
      end = caption.rfind(kEntrySeparator, end - 1);
    }
    if (end == std::string_view::npos || end == 0) break;
    lines.push_back({x, std::string(caption.substr(0, end + 1))});
    caption.remove_prefix(end + kEntrySeparator.size());
    x = kPlotArea.left + kCaptionIndent;
  }
  lines.push_back({x, std::string(caption)});
  return lines;
}

}  // namespace

void write_pattern_svg(std::ostream& out, const PatternComparison& comparison) {
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
  write_pattern_svg_element(out, comparison);
}

void write_pattern_svg_element(std::ostream& out, const PatternComparison& comparison) {
  const optics::LensPerformance& lens = *comparison.lens.performance;
  const PlotAxes axes = axes_for(comparison);
  // What lies on the white ground, drawn first: the height of the drawing
  // follows from the lines its captions take.
  std::ostringstream drawing;
  put_svg_text(
      drawing, kPlotArea.left, kTitleY,
      "Predicted co-polar gain of the " + std::string(comparison.lens.name) + ", E and H planes");
  put_plot_frame(drawing, axes, "Gain (dBi)");
  // The lens's own curves last of the predicted ones, over the others,
  // and what full-wave runs measured over them all.
  const std::vector<StyledLens> lenses = styled_lenses(comparison);
  for (std::size_t i = lenses.size(); i-- > 0;) {
    const optics::LensPerformance& performance = *lenses[i].lens.performance;
    put_curve(drawing, axes, performance.angle_deg, performance.e_plane.gain_dbi,
              lenses[i].e_style);
    put_curve(drawing, axes, performance.angle_deg, performance.h_plane.gain_dbi,
              lenses[i].h_style);
  }
  for (std::size_t i = 0; i < comparison.full_wave.size(); ++i) {
    const FullWavePattern& measured = comparison.full_wave[i];
    put_curve(drawing, axes, measured.angle_deg, measured.e_plane_dbi, full_wave_style(i, 0));
    put_curve(drawing, axes, measured.angle_deg, measured.h_plane_dbi, full_wave_style(i, 1));
  }
  std::vector<std::string> captions = put_marks(drawing, axes, lens);

  const double legend_height = put_legend(drawing, comparison);
  std::string gains = "Forward gain: ";
  for (std::size_t i = 0; i < lenses.size(); ++i) {
    gains += std::string(i > 0 ? kEntrySeparator : "") + std::string(lenses[i].lens.name) + " " +
             fixed_text(lenses[i].lens.performance->gain_dbi, 2) + " dBi";
  }
  captions.push_back(gains);
  if (!comparison.full_wave.empty()) {
    std::string measured_gains;
    for (const FullWavePattern& measured : comparison.full_wave) {
      measured_gains += std::string(measured_gains.empty() ? "" : kEntrySeparator) +
                        std::string(subject_name(measured.subject)) + " " +
                        fixed_text(measured.gain_dbi, kFullWaveDecimals) + " dBi";
    }
    captions.push_back("Full-wave forward gain: " + measured_gains + " (" +
                       std::to_string(comparison.full_wave.front().resolution) +
                       " cells per wavelength)");
  }
  captions.push_back(
      "Shown from 0 to " + fixed_text(axes.angle_max, step_decimals(axes.angle_step)) +
      " degrees off the axis; the prediction reaches " +
      shortest_text(lens.angle_deg.empty() ? 0.0 : lens.angle_deg.back()) + " degrees");
  double caption_y = kLegendTop + legend_height + 12.0;
  std::size_t caption_line_count = 0;
  for (const std::string& caption : captions) {
    for (const CaptionLine& line : caption_lines(caption)) {
      put_svg_text(drawing, line.x, caption_y, line.text);
      caption_y += kLineHeight;
      ++caption_line_count;
    }
  }

  // The height holds the predicted lenses' legend and four lines of
  // captions; a row more for each full-wave run's legend and each further
  // line of captions.
  const double height =
      kPatternHeight +
      static_cast<double>(comparison.full_wave.size() + caption_line_count - kCaptionLinesHeld) *
          kLineHeight;
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\""
      << svg_number(kPatternWidth) << "\" height=\"" << svg_number(height) << "\" viewBox=\"0 0 "
      << svg_number(kPatternWidth) << " " << svg_number(height)
      << "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"13\" fill=\"" << kInkColour
      << "\">\n"
      << "  <title>Predicted gain pattern</title>\n"
      << "  <desc>Gain in dBi against the angle off the axis in degrees, E and H planes, the "
      << comparison.lens.name << " solid and the " << comparison.reference.name << " dashed"
      << (comparison.oblique ? ", the " + std::string(comparison.oblique->name) + " dash-dot-dotted"
                             : "")
      << (comparison.full_wave.empty() ? "" : ", full-wave runs dotted") << ".</desc>\n"
      << "  <rect x=\"0\" y=\"0\" width=\"" << svg_number(kPatternWidth) << "\" height=\""
      << svg_number(height) << "\" fill=\"#ffffff\"/>\n"
      << drawing.str();
  out << "</svg>\n";
}

}  // namespace zonelens::shape
