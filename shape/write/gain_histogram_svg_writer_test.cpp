// The histogram's bins, which hold every gain in bins of a round width,
// and its drawing: a bar for each bin that a rule's samples fall in, the
// rules told apart by fill and colour, and a legend that names both.
#include "shape/write/gain_histogram_svg_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "shape/lens/prediction_figures.h"
#include "shape/text/markup_text.h"

namespace zonelens::shape {
namespace {

std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

TEST(GainBins, EveryGainInABinOfARoundWidth) {
  const struct {
    std::vector<double> gains;
    double width;
  } cases[] = {
      {{36.0, 37.6}, 0.05},              // 1.6 dB over 40 bins: 0.04, rounded up to 0.05
      {{36.06, 36.061, 36.07}, 0.0005},  // 0.01 dB: 0.00025, up to 0.0005
      {{-3.0, 5.0, 1.0}, 0.2},           // 8 dB: 0.2
      {{37.29, 37.29, 37.29}, 0.01},     // no spread: one bin a hundredth wide
      {{12.0}, 0.01},
  };
  for (const auto& c : cases) {
    const GainBins bins = gain_bins(c.gains);
    EXPECT_DOUBLE_EQ(bins.width, c.width) << c.gains.front();
    // The start a whole number of widths.
    EXPECT_NEAR(bins.start / bins.width, std::round(bins.start / bins.width), 1e-6);
    EXPECT_LE(bins.count, 42u);
    for (const double gain : c.gains) {
      const std::size_t bin = bins.bin_of(gain);
      ASSERT_LT(bin, bins.count);
      EXPECT_LE(bins.start + static_cast<double>(bin) * bins.width, gain + 1e-9);
      EXPECT_GE(bins.start + static_cast<double>(bin + 1) * bins.width, gain - 1e-9);
    }
  }
  EXPECT_EQ(gain_bins(std::vector<double>{37.29, 37.29}).count, 1u);
}

// The end of a text element that shows `text`.
std::string text_element(std::string_view text) {
  return std::string(">").append(escaped_markup(text)).append("</text>");
}

tolerance::Sample sample(double designed_gain, double ideal_gain) {
  tolerance::Sample made{};
  made.designed.gain_dbi = designed_gain;
  made.ideal_step.gain_dbi = ideal_gain;
  return made;
}

TEST(GainHistogram, ABarForEachBinARuleFillsAndBothNamed) {
  // The designer's samples in two bins, the lambda/P ones in one.
  ToleranceRun run{{{0.05, 0.0}, 4, 1}, {}, {}, {}};
  run.samples = {sample(36.0, 37.5), sample(36.0, 37.5), sample(36.5, 37.5), sample(36.0, 37.5)};
  std::ostringstream out;
  write_gain_histogram_element(out, run);
  const std::string svg = out.str();
  EXPECT_TRUE(svg.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\""));
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
  // The background, three bars, the frame and two legend swatches.
  EXPECT_EQ(count_of(svg, "<rect "), 7u);
  // Filled bars of the designer's steps, hollow ones of lambda/P: two
  // bars and the swatch of each.
  EXPECT_EQ(count_of(svg, "fill=\"#1c7ed6\" stroke=\"#1c7ed6\""), 3u);
  EXPECT_EQ(count_of(svg, "fill=\"#ffffff\" stroke=\"#c2255c\""), 2u);
  EXPECT_NE(svg.find(text_element(kDesignedStepsName)), std::string::npos);
  EXPECT_NE(svg.find(text_element(kIdealStepsName)), std::string::npos);
  EXPECT_NE(svg.find(">Forward gain of 4 samples of the lens as it might be built</text>"),
            std::string::npos);
  // The tallest bar, three samples, reaches the top of the count axis.
  EXPECT_NE(svg.find(">3</text>"), std::string::npos);
}

}  // namespace
}  // namespace zonelens::shape
