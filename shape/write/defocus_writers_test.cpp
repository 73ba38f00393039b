// The defocus sweep's writers: the table's header and rows with the
// decimals that tell the offsets apart, and the plot's axes (offsets from
// the sweep's first to its last on round ticks, negative ones labelled,
// gains on whole decibels around the sweep's), the feed point's dotted line
// only where the sweep crosses it, both curves on the axes, and the
// caption of the best offsets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "shape/write/defocus_csv_writer.h"
#include "shape/write/defocus_svg_writer.h"

namespace zonelens::shape {
namespace {

using feed_position::DefocusPoint;

DefocusPoint point(double offset, double designed, double ideal) {
  DefocusPoint p{offset, {}};
  p.figures.designed.gain_dbi = designed;
  p.figures.ideal_step.gain_dbi = ideal;
  return p;
}

std::vector<DefocusPoint> sweep_of(const std::vector<double>& offsets) {
  std::vector<DefocusPoint> sweep;
  for (const double offset : offsets) {
    sweep.push_back(point(offset, 36.0 - offset * offset, 37.25 - 0.5 * offset * offset));
  }
  return sweep;
}

std::vector<std::string> rows_of(const std::vector<DefocusPoint>& sweep, std::string_view unit) {
  std::ostringstream out;
  write_defocus_csv(out, sweep, unit);
  EXPECT_TRUE(out.str().ends_with("\n"));
  std::vector<std::string> rows;
  std::istringstream in(out.str());
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  return rows;
}

TEST(DefocusCsvWriter, HeaderAndOneRowPerOffset) {
  const std::vector<std::string> rows = rows_of(sweep_of({-1.0, -0.5, 0.0, 0.5, 1.0}), "in");
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0], "feed_offset_in,designed_gain_dbi,ideal_step_gain_dbi");
  EXPECT_EQ(rows[1], "-1.0000,35.000,36.750");
  EXPECT_EQ(rows[3], "0.0000,36.000,37.250");
  EXPECT_EQ(rows[4], "0.5000,35.750,37.125");
}

// Offsets a ten-thousandth of the unit apart show three digits of the
// step; coarser ones the four decimals of a length.
TEST(DefocusCsvWriter, OffsetDecimals) {
  struct Case {
    std::vector<double> offsets;
    int decimals;
  };
  for (const Case& c : {Case{{-3.0, 3.0}, 4}, Case{{0.0, 0.001, 0.002}, 5},
                        Case{{0.0, 0.0001, 0.0002}, 6}, Case{{0.1}, 4}}) {
    EXPECT_EQ(offset_decimals(sweep_of(c.offsets)), c.decimals) << c.offsets.size();
  }
  const std::vector<std::string> rows = rows_of(sweep_of({0.0, 0.0001, 0.0002}), "m");
  EXPECT_TRUE(rows[2].starts_with("0.000100,")) << rows[2];
}

std::string plot_of(const std::vector<DefocusPoint>& sweep, const feed_position::BestFoci& best) {
  std::ostringstream out;
  write_defocus_svg_element(out, DefocusPlot{sweep, best, "mm"});
  return out.str();
}

// The tick labels below the plot area, in order.
std::vector<std::string> offset_labels(const std::string& svg) {
  std::vector<std::string> labels;
  const std::string start = "text-anchor=\"middle\">";
  for (std::size_t at = svg.find(start); at != std::string::npos; at = svg.find(start, at + 1)) {
    const std::size_t text = at + start.size();
    labels.push_back(svg.substr(text, svg.find('<', text) - text));
  }
  return labels;
}

TEST(DefocusSvgWriter, AxesCurvesAndCaption) {
  const feed_position::BestFoci best{{0.0, 36.0}, {-0.0625, 37.3125}};
  const std::string svg = plot_of(sweep_of({-3.0, -1.5, 0.0, 1.5, 3.0}), best);
  EXPECT_TRUE(
      svg.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" "
                      "width=\"760.00\" height=\"450.00\""));
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
  // Offsets from -3 to 3 a round 1 apart, then the axis's title.
  const std::vector<std::string> labels = offset_labels(svg);
  EXPECT_EQ(labels,
            (std::vector<std::string>{"-3", "-2", "-1", "0", "1", "2", "3",
                                      "Feed offset from the feed point, away from the lens (mm)"}));
  // Gains from 27 to 37.25 dBi: a fifth of the span rounded up to 5 dB,
  // ticks from 25 to 40.
  for (const char* level : {">25<", ">30<", ">35<", ">40<"}) {
    EXPECT_NE(svg.find(level), std::string::npos) << level;
  }
  EXPECT_EQ(svg.find(">45<"), std::string::npos);
  EXPECT_EQ(svg.find(">20<"), std::string::npos);
  // The feed point's dotted line at the middle of the plot area (72 to 736).
  EXPECT_NE(svg.find("<line x1=\"404.00\" y1=\"48.00\" x2=\"404.00\" y2=\"318.00\""),
            std::string::npos);
  // Both curves, from the left edge to the right, the designer's steps
  // peaking at 36 dBi: (40 - 36) / 15 of the 270 units down from the top.
  EXPECT_NE(svg.find("points=\"72.00,"), std::string::npos);
  EXPECT_NE(svg.find(" 404.00,120.00 "), std::string::npos);
  EXPECT_NE(svg.find("stroke-dasharray=\"7 4\""), std::string::npos);
  EXPECT_NE(svg.find(">Best feed offset: designer&#39;s steps 0.0000 mm (36.00 dBi), λ/P steps "
                     "-0.0625 mm (37.31 dBi)</text>"),
            std::string::npos);
}

// A sweep on one side of the feed point has no feed-point line; its
// offsets start from its own first one, and a flat sweep still has a
// gain axis a tick high.
TEST(DefocusSvgWriter, SweepBesideTheFeedPoint) {
  std::vector<DefocusPoint> sweep = {point(0.25, 30.0, 30.0), point(0.75, 30.0, 30.0)};
  const std::string svg = plot_of(sweep, {{0.25, 30.0}, {0.25, 30.0}});
  EXPECT_EQ(svg.find("stroke-dasharray=\"2 3\""), std::string::npos);
  const std::vector<std::string> labels = offset_labels(svg);
  ASSERT_GE(labels.size(), 2u);
  EXPECT_EQ(labels.front(), "0.3");
  EXPECT_NE(svg.find(">30<"), std::string::npos);
  EXPECT_NE(svg.find(">29<"), std::string::npos);
}

}  // namespace
}  // namespace zonelens::shape
