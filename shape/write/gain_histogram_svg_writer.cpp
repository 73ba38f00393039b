#include "shape/write/gain_histogram_svg_writer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "shape/lens/prediction_figures.h"
#include "shape/text/number_text.h"
#include "shape/write/plot_frame.h"
#include "shape/write/round_number.h"
#include "shape/write/svg_elements.h"

namespace zonelens::shape {
namespace {

constexpr double kWidth = 760.0;
constexpr double kHeight = 420.0;
constexpr PlotArea kPlotArea{72.0, kWidth - 24.0, 48.0, 318.0};
constexpr double kTitleY = 28.0;
constexpr double kTickLength = 6.0;
constexpr double kLegendY = 386.0;
constexpr double kLegendColumn = 340.0;
constexpr double kSwatchSize = 12.0;

constexpr double kBinsAimedAt = 40.0;
constexpr double kLoneBinWidthDb = 0.01;
// The ticks of each axis, about as many as this.
constexpr double kGainTicks = 8.0;
constexpr double kCountTicks = 5.0;

// The two rules' bars: the designer's steps filled, lambda/P hollow.
struct BarStyle {
  std::string_view colour;
  bool hollow;
};
constexpr BarStyle kDesignedBars{kEPlaneColour, false};
constexpr BarStyle kIdealBars{kHPlaneColour, true};

void put_bar(std::ostream& out, double left, double top, double width, double bottom,
             const BarStyle& style) {
  out << "  <rect x=\"" << svg_number(left) << "\" y=\"" << svg_number(top) << "\" width=\""
      << svg_number(width) << "\" height=\"" << svg_number(bottom - top) << "\" fill=\""
      << (style.hollow ? std::string_view("#ffffff") : style.colour) << "\" stroke=\""
      << style.colour << "\" stroke-width=\"1.5\"/>\n";
}

}  // namespace

std::size_t GainBins::bin_of(double gain) const {
  const double place = std::floor((gain - start) / width);
  return place <= 0.0 ? 0 : std::min(count - 1, static_cast<std::size_t>(place));
}

GainBins gain_bins(std::span<const double> gains) {
  const auto [lowest, highest] = std::ranges::minmax_element(gains);
  const double span = *highest - *lowest;
  const double width =
      span > 0.0 ? round_number(span / kBinsAimedAt, RoundNumberSide::kNotBelow) : kLoneBinWidthDb;
  const double start = std::floor(*lowest / width) * width;
  const auto count = static_cast<std::size_t>(std::floor((*highest - start) / width)) + 1;
  return {start, width, count};
}

void write_gain_histogram_element(std::ostream& out, const ToleranceRun& run) {
  const std::vector<double> designed =
      tolerance::sample_gains(run.samples, tolerance::StepRule::kDesigner);
  const std::vector<double> ideal =
      tolerance::sample_gains(run.samples, tolerance::StepRule::kLambdaP);
  std::vector<double> every = designed;
  every.insert(every.end(), ideal.begin(), ideal.end());
  const GainBins bins = gain_bins(every);

  struct Rule {
    std::string_view name;
    const std::vector<double>* gains;
    BarStyle style;
    std::vector<int> counts;
  };
  Rule rules[] = {{kDesignedStepsName, &designed, kDesignedBars, {}},
                  {kIdealStepsName, &ideal, kIdealBars, {}}};
  int most = 1;
  for (Rule& rule : rules) {
    rule.counts.assign(bins.count, 0);
    for (const double gain : *rule.gains) most = std::max(most, ++rule.counts[bins.bin_of(gain)]);
  }
  const double count_tick =
      std::max(1.0, round_number(most / kCountTicks, RoundNumberSide::kNotBelow));
  const double count_top = std::ceil(most / count_tick) * count_tick;
  const double gain_end = bins.start + static_cast<double>(bins.count) * bins.width;
  const double gain_tick =
      round_number((gain_end - bins.start) / kGainTicks, RoundNumberSide::kNotBelow);

  const PlotArea& area = kPlotArea;
  auto x_of = [&](double gain) {
    return area.left + (gain - bins.start) / (gain_end - bins.start) * (area.right - area.left);
  };
  auto y_of = [&](double count) {
    return area.bottom - count / count_top * (area.bottom - area.top);
  };

  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << svg_number(kWidth)
      << "\" height=\"" << svg_number(kHeight) << "\" viewBox=\"0 0 " << svg_number(kWidth) << " "
      << svg_number(kHeight)
      << "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"13\" fill=\"" << kInkColour
      << "\">\n"
      << "  <title>Gains of the tolerance samples</title>\n"
      << "  <desc>The number of samples in each bin of forward gain in dBi, the "
      << kDesignedStepsName << " filled and the " << kIdealStepsName << " hollow.</desc>\n"
      << "  <rect x=\"0\" y=\"0\" width=\"" << svg_number(kWidth) << "\" height=\""
      << svg_number(kHeight) << "\" fill=\"#ffffff\"/>\n";
  put_svg_text(out, area.left, kTitleY,
               "Forward gain of " + std::to_string(run.samples.size()) +
                   " samples of the lens as it might be built");

  // The count grid and its labels, then the gain ticks below the plot.
  for (double count = 0.0; count <= count_top; count += count_tick) {
    const double y = y_of(count);
    put_svg_line(out, area.left, y, area.right, y, "#dee2e6", 1);
    put_svg_text(out, area.left - kTickLength - 2.0, y + 4.0, fixed_text(count, 0), "end");
  }
  const int gain_decimals = step_decimals(gain_tick);
  for (double tick = std::ceil(bins.start / gain_tick) * gain_tick;
       tick <= gain_end + gain_tick * 1e-9; tick += gain_tick) {
    const double x = x_of(tick);
    put_svg_line(out, x, area.bottom, x, area.bottom + kTickLength, kInkColour, 1);
    put_svg_text(out, x, area.bottom + kTickLength + 14.0, fixed_text(tick, gain_decimals),
                 "middle");
  }

  // Each bin's two bars side by side, the designer's on the left.
  const double bin_pixels = (area.right - area.left) / static_cast<double>(bins.count);
  const double bar_pixels = bin_pixels * 0.4;
  for (std::size_t bin = 0; bin < bins.count; ++bin) {
    const double left = area.left + static_cast<double>(bin) * bin_pixels + bin_pixels * 0.1;
    for (std::size_t r = 0; r < 2; ++r) {
      const int count = rules[r].counts[bin];
      if (count == 0) continue;
      put_bar(out, left + static_cast<double>(r) * bar_pixels, y_of(count), bar_pixels, area.bottom,
              rules[r].style);
    }
  }
  out << "  <rect x=\"" << svg_number(area.left) << "\" y=\"" << svg_number(area.top)
      << "\" width=\"" << svg_number(area.right - area.left) << "\" height=\""
      << svg_number(area.bottom - area.top) << "\" fill=\"none\" stroke=\"" << kInkColour
      << "\" stroke-width=\"1\"/>\n";
  put_svg_text(out, (area.left + area.right) / 2.0, area.bottom + 40.0, "Forward gain (dBi)",
               "middle");
  out << "  <text x=\"" << svg_number(18.0) << "\" y=\""
      << svg_number((area.top + area.bottom) / 2.0)
      << "\" text-anchor=\"middle\" transform=\"rotate(-90 " << svg_number(18.0) << " "
      << svg_number((area.top + area.bottom) / 2.0) << ")\">Samples</text>\n";

  double x = area.left;
  for (const Rule& rule : rules) {
    put_bar(out, x, kLegendY - kSwatchSize + 2.0, kSwatchSize, kLegendY + 2.0, rule.style);
    put_svg_text(out, x + kSwatchSize + 8.0, kLegendY, rule.name);
    x += kLegendColumn;
  }
  out << "</svg>\n";
}

}  // namespace zonelens::shape
