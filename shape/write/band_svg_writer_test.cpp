// The band's plot: the two curves told apart by stroke, dashes and
// markers over the band swept, the gain axis over both curves and the
// lens's marks, the legend and captions with the figures, and no text
// inside the plot or past the drawing's right edge.
#include "shape/write/band_svg_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "shape/write/band_writers_fixture.h"
#include "shape/write/markup_reading_fixture.h"
#include "shape/write/pattern_writers_fixture.h"

namespace zonelens::shape {
namespace {

std::string plot_of(const band::BandPrediction& band, bool corrected_first = false) {
  const optics::Prediction lenses = airy_prediction();
  std::ostringstream out;
  write_band_svg(out,
                 band_comparison(band, lenses, pattern_comparison(lenses, corrected_first), 0.01));
  return out.str();
}

TEST(BandSvgWriter, CurvesLegendAndCaptions) {
  const std::string svg = plot_of(tent_band());
  EXPECT_TRUE(
      svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n<svg "));
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
  // The reference first, dashed, under the lens, solid.
  const std::size_t reference = svg.find("<polyline");
  const std::size_t lens = svg.find("<polyline", reference + 1);
  ASSERT_NE(lens, std::string::npos);
  EXPECT_EQ(svg.find("<polyline", lens + 1), std::string::npos);
  EXPECT_EQ(attribute(svg, "stroke-dasharray", reference), "8 4");
  EXPECT_EQ(svg.substr(lens, svg.find("/>", lens) - lens).find("dasharray"), std::string::npos);
  // Nine points each, from the plot's left edge to its right.
  const std::string points = attribute(svg, "points", lens);
  EXPECT_EQ(std::count(points.begin(), points.end(), ','), 9);
  EXPECT_TRUE(points.starts_with("72.00,")) << points;
  EXPECT_TRUE(points.ends_with("736.00," + points.substr(points.rfind(',') + 1)));
  EXPECT_TRUE(has_text(svg, "designed lens"));
  EXPECT_TRUE(has_text(svg, "ideal-step lens"));
  EXPECT_TRUE(has_text(svg, "Frequency / design frequency"));
  EXPECT_TRUE(has_text(svg, "Forward gain (dBi)"));
  EXPECT_TRUE(has_text(svg, "designed lens: peak 36.00 dBi at 1.0000 times the design frequency"));
  EXPECT_TRUE(has_text(svg, "1 dB bandwidth 25.00 %, 3 dB bandwidth beyond the band swept"));
  EXPECT_TRUE(
      has_text(svg, "ideal-step lens: peak 37.00 dBi at 1.0500 times the design frequency"));
  EXPECT_TRUE(has_text(svg, "1 dB bandwidth 8.00 %, 3 dB bandwidth 24.00 %"));
  EXPECT_TRUE(has_text(svg,
                       "9 frequencies from 0.8 to 1.2 times the design frequency of "
                       "29.9792 GHz"));
  // The gain axis: from a whole tick above 37 dBi over the lowest gain,
  // 30.75 dBi, in ticks of 1 dB: 38 down to 30.
  EXPECT_TRUE(has_text(svg, "38"));
  EXPECT_TRUE(has_text(svg, "30"));
  EXPECT_FALSE(has_text(svg, "29"));
}

TEST(BandSvgWriter, CorrectedLensFirst) {
  const std::string svg = plot_of(tent_band(), true);
  EXPECT_TRUE(has_text(svg, "Predicted forward gain of the corrected lens against frequency"));
  EXPECT_TRUE(has_text(svg, "corrected lens: peak 37.00 dBi at 1.0500 times the design frequency"));
  EXPECT_TRUE(has_text(svg, "Dotted: 1 dB and 3 dB below the peak of the corrected lens"));
}

// Every text lies outside the plot's frame, where no curve runs, and within
// the drawing's width at the 7.2 user units that a character of the
// 13-unit font takes on average, even with both widths beyond the band.
TEST(BandSvgWriter, NoTextInsideThePlotOrPastTheEdge) {
  band::BandPrediction flat = tent_band();
  for (double& gain : flat.ideal_step.gain_dbi) gain = 37.0;
  for (const band::BandPrediction& band : {tent_band(), flat}) {
    const std::string svg = plot_of(band);
    const PlotFrame frame = plot_frame(svg);
    const std::vector<SvgText> texts = texts_of(svg);
    for (const SvgText& text : texts) {
      EXPECT_FALSE(frame.holds_text_at(text.x, text.y)) << text.text;
      if (!text.anchored) {
        EXPECT_LT(text.x + 7.2 * text.text.size(), kBandWidth) << text.text;
      }
      EXPECT_LT(text.y, kBandHeight) << text.text;
    }
    EXPECT_GT(texts.size(), 15u);
  }
}

}  // namespace
}  // namespace zonelens::shape
