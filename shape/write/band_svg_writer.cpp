/*
 * Draws forward gain against relative frequency as SVG text, with two curves on one shared scale.
 * write_band_svg puts an XML declaration before the element that write_band_svg_element writes.
 * The latter has axes_for fix the scales, then streams background, title, frame, curves, dotted
 * marks, legend and captions; SVG paints in document order, so later pieces cover earlier ones.
 * The comparison points to the prediction and its curves, which must live until the call returns.
 */
#include "shape/write/band_svg_writer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "shape/lens/band_info_figures.h"
#include "shape/text/number_text.h"
#include "shape/write/plot_frame.h"
#include "shape/write/round_number.h"
#include "shape/write/svg_elements.h"

namespace zonelens::shape {
namespace {

// The plot area within the drawing, in user units, and the lines of text
// below it.
constexpr PlotArea kPlotArea{72.0, kBandWidth - 24.0, 48.0, 378.0};
constexpr double kTitleY = 28.0;
constexpr double kLineHeight = 18.0;
constexpr double kSwatchLength = 28.0;
constexpr double kLegendColumn = 340.0;
constexpr double kLegendTop = 454.0;
constexpr double kCaptionIndent = 24.0;

// About this many ticks along each axis; the gain axis reaches from the
// tick above the highest gain down over the lowest and the lens's
// deepest mark, at least a few decibels and at most some tens.
constexpr double kFrequencyTicks = 6.0;
constexpr double kGainTicks = 6.0;
constexpr double kLeastGainSpan = 4.0;
constexpr double kGreatestGainSpan = 40.0;
// The drops below the lens's peak that the plot marks, the deepest last.
constexpr double kBandwidthDrops[] = {1.0, 3.0};

constexpr std::string_view kMarkDashes = "2 3";

// The lens solid with filled circles, the reference dashed with hollow
// squares, their markers half a marker step apart.
constexpr CurveStyle kLensStyle{kEPlaneColour, "2", "", MarkerShape::kCircle, false, 0.25};
constexpr CurveStyle kReferenceStyle{kHPlaneColour, "1.5", "8 4", MarkerShape::kSquare, true, 0.75};

// One scale serves both curves, so that their heights can be compared; the angle fields of the
// axes carry relative frequency here. The frequencies must rise, as the first and last become the
// ends of the axis, and neither they nor the lens's gains may be empty.
PlotAxes axes_for(const BandComparison& comparison) {
  const std::vector<double>& frequencies = comparison.prediction->frequencies;
  double highest = -INFINITY;
  double lowest = INFINITY;
  for (const BandLens* lens : {&comparison.lens, &comparison.reference}) {
    for (const double gain : lens->curve->gain_dbi) {
      highest = std::max(highest, gain);
      lowest = std::min(lowest, gain);
    }
  }
  // The lens's marks below its peak stay on the axis.
  const double lens_peak = *std::ranges::max_element(comparison.lens.curve->gain_dbi);
  // A flat lens curve at 36 dBi still lowers the axis to take in 33 dBi. This relies on the
  // array's last drop being the deepest.
  lowest = std::min(lowest, lens_peak - kBandwidthDrops[std::size(kBandwidthDrops) - 1]);
  const double tick =
      round_number(std::clamp(highest - lowest, kLeastGainSpan, kGreatestGainSpan) / kGainTicks,
                   RoundNumberSide::kNotBelow);
  // A highest gain already on a tick still gets a full tick above it: 37 dBi with a tick of 1
  // gives a top of 38.
  const double top = std::floor(highest / tick) * tick + tick;
  // The span is measured again from the raised top. With a top of 38 and a lowest gain of 30.75,
  // the 7.25 dB become 8 for a tick of 1 or 2, so the axis ends at 30. The greatest span lets a
  // very deep gain fall below the axis rather than flatten the rest.
  const double span =
      std::ceil(std::clamp(top - lowest, kLeastGainSpan, kGreatestGainSpan) / tick) * tick;
  PlotAxes axes{kPlotArea, frequencies.back(), 0.0, top, span, tick};
  axes.angle_min = frequencies.front();
  // Rounding up keeps the axis to six steps at most: a band from 0.8 to 1.2 needs a step of at
  // least 0.4 / 6, about 0.067.
  axes.angle_step = round_number((frequencies.back() - frequencies.front()) / kFrequencyTicks,
                                 RoundNumberSide::kNotBelow);
  return axes;
}

void put_legend(std::ostream& out, const BandComparison& comparison) {
  double x = kPlotArea.left;
  for (const auto& [lens, style] :
       {std::pair{comparison.lens, kLensStyle}, std::pair{comparison.reference, kReferenceStyle}}) {
    put_curve_sample(out, x, kLegendTop - 4.0, kSwatchLength, style);
    put_svg_text(out, x + kSwatchLength + 8.0, kLegendTop, std::string(lens.name));
    x += kLegendColumn;
  }
}

}  // namespace

// An XML declaration may stand only at the very start of a document, so it is written here and
// left out of the element, which can then sit inside a page.
void write_band_svg(std::ostream& out, const BandComparison& comparison) {
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
  write_band_svg_element(out, comparison);
}

void write_band_svg_element(std::ostream& out, const BandComparison& comparison) {
  const std::vector<double>& frequencies = comparison.prediction->frequencies;
  const PlotAxes axes = axes_for(comparison);
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\""
      << svg_number(kBandWidth) << "\" height=\"" << svg_number(kBandHeight) << "\" viewBox=\"0 0 "
      << svg_number(kBandWidth) << " " << svg_number(kBandHeight)
      << "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"13\" fill=\"" << kInkColour
      << "\">\n"
      << "  <title>Predicted gain against frequency</title>\n"
      << "  <desc>Forward gain in dBi against the frequency relative to the design frequency, "
         "the "
      << comparison.lens.name << " solid and the " << comparison.reference.name
      << " dashed.</desc>\n"
      << "  <rect x=\"0\" y=\"0\" width=\"" << svg_number(kBandWidth) << "\" height=\""
      << svg_number(kBandHeight) << "\" fill=\"#ffffff\"/>\n";
  put_svg_text(
      out, kPlotArea.left, kTitleY,
      "Predicted forward gain of the " + std::string(comparison.lens.name) + " against frequency");
  put_plot_frame(out, axes, "Forward gain (dBi)", "Frequency / design frequency");
  // The reference goes first, so that the lens's solid curve lies on top where the two cross.
  put_curve(out, axes, frequencies, comparison.reference.curve->gain_dbi, kReferenceStyle);
  put_curve(out, axes, frequencies, comparison.lens.curve->gain_dbi, kLensStyle);
  const band::BandFigures lens = band::band_figures(frequencies, *comparison.lens.curve);
  for (const double drop : kBandwidthDrops) {
    // The marks hang from the lens's own peak, not the reference's: a peak of 36 dBi puts them at
    // 35 and 33.
    const double y = axes.y(lens.peak_gain_dbi - drop);
    put_svg_line(out, kPlotArea.left, y, kPlotArea.right, y, kEPlaneColour, 1, kMarkDashes);
  }
  put_legend(out, comparison);

  // Each caption a short line: the longest, of two widths beyond the
  // band, stays within the drawing's width.
  struct Caption {
    double indent;
    std::string text;
  };
  std::vector<Caption> captions;
  for (const BandLens* named : {&comparison.lens, &comparison.reference}) {
    const band::BandFigures figures = band::band_figures(frequencies, *named->curve);
    captions.push_back({0.0, std::string(named->name) + ": peak " +
                                 fixed_text(figures.peak_gain_dbi, 2) + " dBi at " +
                                 fixed_text(figures.peak_frequency, 4) +
                                 " times the design frequency"});
    // The percent sign follows only a width that is present; otherwise bandwidth_text supplies
    // words, such as "beyond the band swept", that take no unit.
    captions.push_back({kCaptionIndent, "1 dB bandwidth " + bandwidth_text(figures.width_1db) +
                                            (figures.width_1db ? " %" : "") + ", 3 dB bandwidth " +
                                            bandwidth_text(figures.width_3db) +
                                            (figures.width_3db ? " %" : "")});
  }
  captions.push_back(
      {0.0, "Dotted: 1 dB and 3 dB below the peak of the " + std::string(comparison.lens.name)});
  captions.push_back(
      {0.0, std::to_string(frequencies.size()) + " frequencies from " +
                shortest_text(frequencies.front()) + " to " + shortest_text(frequencies.back()) +
                " times the design frequency" +
                (comparison.design_frequency_ghz
                     ? " of " + significant_text(*comparison.design_frequency_ghz, 6) + " GHz"
                     : "")});
  // The six captions start at 454 + 18 + 12 = 484 and step by 18, which puts the last baseline at
  // 574 in a drawing 592 high. One more would land on the bottom edge, so a new caption needs a
  // greater kBandHeight.
  double caption_y = kLegendTop + kLineHeight + 12.0;
  for (const Caption& caption : captions) {
    put_svg_text(out, kPlotArea.left + caption.indent, caption_y, caption.text);
    caption_y += kLineHeight;
  }
  out << "</svg>\n";
}

}  // namespace zonelens::shape
