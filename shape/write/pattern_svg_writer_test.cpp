// The pattern plot: its size, the angle range it shows (ten beamwidths,
// rounded up to a tick), the gain axis (60 dB under a whole 5 dB above the
// peak), the four cuts in their colours and dashes mapped onto the axes,
// gains below the axis drawn on it, the -3 dB and sidelobe marks, the
// axis labels and the legend; the markers that keep coinciding cuts told
// apart, and no text inside the plot.
#include "shape/write/pattern_svg_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "shape/write/markup_reading_fixture.h"
#include "shape/write/pattern_writers_fixture.h"
#include "shape/write/svg_elements.h"

namespace zonelens::shape {
namespace {

std::string plot_of(const PatternComparison& comparison) {
  std::ostringstream out;
  write_pattern_svg(out, comparison);
  return out.str();
}

std::string plot_of(const optics::Prediction& prediction, bool corrected_first = false) {
  return plot_of(pattern_comparison(prediction, corrected_first));
}

struct Point {
  double x;
  double y;
};

struct Cut {
  std::string colour;
  bool dashed;
  std::vector<Point> points;
};

// Each line's dash pattern in the order drawn, empty for a solid line.
std::vector<std::string> dashes_of(const std::string& svg) {
  std::vector<std::string> dashes;
  for (std::size_t at = svg.find("<polyline"); at != std::string::npos;
       at = svg.find("<polyline", at + 1)) {
    const std::string element = svg.substr(at, svg.find("/>", at) - at);
    const std::size_t dash = element.find("stroke-dasharray=\"");
    dashes.push_back(dash == std::string::npos ? "" : attribute(element, "stroke-dasharray", 0));
  }
  return dashes;
}

std::vector<Cut> cuts_of(const std::string& svg) {
  std::vector<Cut> cuts;
  for (std::size_t at = svg.find("<polyline"); at != std::string::npos;
       at = svg.find("<polyline", at + 1)) {
    const std::string element = svg.substr(at, svg.find("/>", at) - at);
    Cut cut{
        attribute(svg, "stroke", at), element.find("stroke-dasharray") != std::string::npos, {}};
    std::istringstream in(attribute(svg, "points", at));
    std::string pair;
    while (in >> pair) {
      const std::size_t comma = pair.find(',');
      cut.points.push_back(
          {std::atof(pair.substr(0, comma).c_str()), std::atof(pair.substr(comma + 1).c_str())});
    }
    cuts.push_back(cut);
  }
  return cuts;
}

TEST(PatternSvgWriter, RootSizeAndLabels) {
  const std::string svg = plot_of(airy_prediction());
  EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\""));
  const std::size_t root = svg.find("<svg");
  EXPECT_EQ(attribute(svg, "version", root), "1.1");
  EXPECT_EQ(number(svg, "width", root), kPatternWidth);
  EXPECT_EQ(number(svg, "height", root), kPatternHeight);
  EXPECT_EQ(attribute(svg, "viewBox", root), "0 0 760.00 580.00");
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
  EXPECT_TRUE(has_text(svg, "Angle off axis (degrees)"));
  EXPECT_NE(svg.find(">Gain (dBi)</text>"), std::string::npos);
  for (const char* legend : {"designed lens, E plane", "designed lens, H plane",
                             "ideal-step lens, E plane", "ideal-step lens, H plane"}) {
    EXPECT_TRUE(has_text(svg, legend)) << legend;
  }
  EXPECT_TRUE(has_text(svg, "Forward gain: designed lens 38.00 dBi, ideal-step lens 39.00 dBi"));
}

TEST(PatternSvgWriter, AnglesToTenBeamwidthsAndFiftyDecibels) {
  const std::string svg = plot_of(airy_prediction());
  // Ten times the wider width, 2.1 degrees, in ticks of 5 (the least of 1,
  // 2 or 5 times a power of ten not below 21/8): 0 to 25.
  for (const char* tick : {"0", "5", "10", "15", "20", "25"}) {
    EXPECT_TRUE(has_text(svg, tick)) << tick;
  }
  EXPECT_TRUE(has_text(svg,
                       "Shown from 0 to 25 degrees off the axis; the prediction reaches "
                       "180 degrees"));
  // The peak 39 dBi (the reference's) rounds up to 40; the axis runs 60 dB
  // down from there, a tick every 10.
  for (const char* tick : {"-20", "-10", "0", "10", "20", "30", "40"}) {
    EXPECT_TRUE(has_text(svg, tick)) << tick;
  }
  EXPECT_FALSE(has_text(svg, "50"));
  EXPECT_FALSE(has_text(svg, "-30"));
}

TEST(PatternSvgWriter, CutsOnTheAxes) {
  const std::string svg = plot_of(airy_prediction());
  const auto [left, top, width, height] = plot_frame(svg);
  const std::vector<Cut> cuts = cuts_of(svg);
  ASSERT_EQ(cuts.size(), 4u);
  // The reference first, dashed, so that the lens's own lines lie on top.
  const std::vector<std::pair<std::string_view, bool>> expected = {
      {kEPlaneColour, true}, {kHPlaneColour, true}, {kEPlaneColour, false}, {kHPlaneColour, false}};
  // The on-axis gains, 39, 38.5, 38 and 37.5 dBi, lie 1, 1.5, 2 and 2.5 dB
  // under the top of 40, of the 60 that the frame spans.
  const double drop_db[] = {1.0, 1.5, 2.0, 2.5};
  for (std::size_t i = 0; i < cuts.size(); ++i) {
    EXPECT_EQ(cuts[i].colour, expected[i].first) << i;
    EXPECT_EQ(cuts[i].dashed, expected[i].second) << i;
    // 0 to 25 degrees in steps of 0.25: 101 points, the last on the edge.
    ASSERT_EQ(cuts[i].points.size(), 101u) << i;
    EXPECT_NEAR(cuts[i].points.front().x, left, 0.006);
    EXPECT_NEAR(cuts[i].points.back().x, left + width, 0.006);
    EXPECT_NEAR(cuts[i].points[4].x, left + width / 25.0, 0.006);
    EXPECT_NEAR(cuts[i].points.front().y, top + height * drop_db[i] / 60.0, 0.006) << i;
    for (const Point& point : cuts[i].points) {
      EXPECT_GE(point.y, top - 0.006);
      EXPECT_LE(point.y, top + height + 0.006);
    }
  }
}

TEST(PatternSvgWriter, GainsBelowTheAxisAndBeyondTheEdgeAreDrawnOnIt) {
  optics::Prediction prediction = airy_prediction();
  // A null at 1 degree and a grid that passes the edge between two points.
  prediction.designed.e_plane.gain_dbi[4] = -std::numeric_limits<double>::infinity();
  prediction.designed.e_figures.beamwidth_deg = 2.05;
  prediction.designed.h_figures.beamwidth_deg = 2.05;
  const std::string svg = plot_of(prediction);
  EXPECT_EQ(svg.find("inf"), std::string::npos);
  EXPECT_EQ(svg.find("nan"), std::string::npos);
  const std::vector<Cut> cuts = cuts_of(svg);
  const double bottom = plot_frame(svg).bottom();
  EXPECT_NEAR(cuts[2].points[4].y, bottom, 0.006);
  // 20.5 degrees, ticks of 5: 25 again, the grid's point at 25 on the edge.
  EXPECT_EQ(cuts[2].points.size(), 101u);
}

TEST(PatternSvgWriter, HalfPowerAndSidelobeMarks) {
  const std::string svg = plot_of(airy_prediction());
  EXPECT_TRUE(has_text(svg, "-3 dB width: E 1.96 deg, H 2.10 deg"));
  // Three significant digits, however narrow the beam.
  optics::Prediction narrow = airy_prediction();
  narrow.designed.e_figures.beamwidth_deg = 0.008304;
  EXPECT_TRUE(has_text(plot_of(narrow), "-3 dB width: E 0.00830 deg, H 2.10 deg"));
  EXPECT_TRUE(has_text(svg, "First sidelobe: E -17.6 dB, H -20.0 dB"));
  // The marks are the lens's: -3 dB under its 38 dBi, at 35 dBi, the
  // sidelobes at 20.43 and 18 dBi; the frame spans 60 dB.
  const PlotFrame frame = plot_frame(svg);
  const double top = frame.top;
  const double db = frame.height / 60.0;
  const double left = frame.left;
  const double degree = frame.width / 25.0;
  std::vector<std::pair<std::string, double>> levels;
  std::vector<std::pair<std::string, double>> ticks;
  for (std::size_t at = svg.find("<line"); at != std::string::npos;
       at = svg.find("<line", at + 1)) {
    const std::string colour = attribute(svg, "stroke", at);
    const bool dotted = svg.substr(at, svg.find("/>", at) - at).find("2 3") != std::string::npos;
    const double y1 = number(svg, "y1", at);
    if (dotted) levels.push_back({colour, y1});
    if (!dotted && number(svg, "x1", at) == number(svg, "x2", at) &&
        (colour == kEPlaneColour || colour == kHPlaneColour)) {
      ticks.push_back({colour, number(svg, "x1", at)});
      EXPECT_NEAR((y1 + number(svg, "y2", at)) / 2.0, top + 5.0 * db, 0.006);
    }
  }
  ASSERT_EQ(levels.size(), 3u);
  EXPECT_NEAR(levels[0].second, top + 5.0 * db, 0.006);
  EXPECT_EQ(levels[1].first, kEPlaneColour);
  EXPECT_NEAR(levels[1].second, top + (40.0 - 20.43) * db, 0.006);
  EXPECT_EQ(levels[2].first, kHPlaneColour);
  EXPECT_NEAR(levels[2].second, top + 22.0 * db, 0.006);
  ASSERT_EQ(ticks.size(), 2u);
  EXPECT_NEAR(ticks[0].second, left + 1.963 / 2.0 * degree, 0.006);
  EXPECT_NEAR(ticks[1].second, left + 2.1 / 2.0 * degree, 0.006);
}

TEST(PatternSvgWriter, CorrectedLensFirst) {
  const std::string svg = plot_of(airy_prediction(), true);
  EXPECT_TRUE(has_text(svg, "corrected lens, E plane"));
  EXPECT_TRUE(has_text(svg, "designed lens, H plane"));
  EXPECT_TRUE(has_text(svg, "Forward gain: corrected lens 39.00 dBi, designed lens 38.00 dBi"));
  // The corrected lens's own cuts lie on top: at 39 and 38.5 dBi.
  const std::vector<Cut> cuts = cuts_of(svg);
  ASSERT_EQ(cuts.size(), 4u);
  EXPECT_FALSE(cuts[2].dashed);
  EXPECT_LT(cuts[2].points.front().y, cuts[0].points.front().y);
}

// Full-wave runs drawn over the prediction, each in a dash of its own,
// with a legend row each and a caption of their gains, the plot taller by
// those three rows.
TEST(PatternSvgWriter, FullWaveCurvesLegendAndCaption) {
  const optics::Prediction prediction = airy_prediction();
  const std::string svg = plot_of(compared_with_runs(prediction, full_wave_runs()));
  const std::size_t root = svg.find("<svg");
  EXPECT_EQ(number(svg, "height", root), kPatternHeight + 3 * 18.0);
  EXPECT_EQ(attribute(svg, "viewBox", root), "0 0 760.00 634.00");
  const std::vector<Cut> cuts = cuts_of(svg);
  ASSERT_EQ(cuts.size(), 8u);
  const std::vector<Cut> predicted_only = cuts_of(plot_of(prediction));
  const std::vector<std::string> dashes = dashes_of(svg);
  EXPECT_EQ(dashes,
            (std::vector<std::string>{"8 4", "8 4", "", "", "1 3", "1 3", "7 3 1 3", "7 3 1 3"}));
  // The prediction's curves stay as they were, and the first run's E cut
  // starts on the axis 0.5 dB under the lens's.
  for (std::size_t i = 0; i < predicted_only.size(); ++i) {
    EXPECT_EQ(cuts[i].points.size(), predicted_only[i].points.size()) << i;
  }
  EXPECT_EQ(cuts[4].colour, cuts[2].colour);
  EXPECT_GT(cuts[4].points.front().y, cuts[2].points.front().y);
  EXPECT_LT(cuts[6].points.front().y, cuts[4].points.front().y);
  std::size_t legend_rows = 0;
  for (const std::size_t at : {svg.find("full-wave (designer"), svg.find("full-wave (lambda/P")}) {
    legend_rows += at != std::string::npos;
  }
  EXPECT_EQ(legend_rows, 2u);
  EXPECT_NE(svg.find("E plane</text>", svg.find("full-wave (lambda/P steps), ")),
            std::string::npos);
  EXPECT_NE(svg.find("Full-wave forward gain: designer"), std::string::npos);
  EXPECT_NE(svg.find("s steps 37.50 dBi, lambda/P steps 38.00 dBi (30 cells per "
                     "wavelength)</text>"),
            std::string::npos);
  EXPECT_NE(svg.find(" dashed, full-wave runs dotted.</desc>"), std::string::npos);
}

// Where the E and H cuts of both lenses coincide, each cut's markers still
// show: every cut has markers of its own shape and fill, none of them at
// the angle of another cut's marker.
TEST(PatternSvgWriter, CoincidingCutsKeepTheirMarkers) {
  optics::Prediction prediction = airy_prediction();
  prediction.ideal_step = prediction.designed;
  prediction.designed.h_plane = prediction.designed.e_plane;
  prediction.ideal_step.h_plane = prediction.designed.e_plane;
  const std::string svg = plot_of(prediction);
  const double bottom = plot_frame(svg).bottom();
  struct Marker {
    std::string shape;
    std::string colour;
    std::string fill;
    double x;
  };
  std::vector<Marker> markers;
  for (const char* shape : {"<circle", "<rect"}) {
    for (std::size_t at = svg.find(shape); at != std::string::npos; at = svg.find(shape, at + 1)) {
      if (std::string(shape) == "<rect" && attribute(svg, "width", at) != "7.00") continue;
      const bool circle = std::string(shape) == "<circle";
      const double x = circle ? number(svg, "cx", at) : number(svg, "x", at) + 3.5;
      // The legend's samples lie below the plot.
      if ((circle ? number(svg, "cy", at) : number(svg, "y", at) + 3.5) > bottom) continue;
      markers.push_back({shape, attribute(svg, "stroke", at), attribute(svg, "fill", at), x});
    }
  }
  // Ten on each of the four cuts.
  ASSERT_EQ(markers.size(), 4u * 10u);
  std::map<std::string, int> kinds;
  for (const Marker& marker : markers) ++kinds[marker.shape + marker.colour + marker.fill];
  EXPECT_EQ(kinds, (std::map<std::string, int>{{"<circle#1c7ed6#1c7ed6", 10},
                                               {"<circle#1c7ed6#ffffff", 10},
                                               {"<rect#c2255c#c2255c", 10},
                                               {"<rect#c2255c#ffffff", 10}}));
  for (std::size_t i = 0; i < markers.size(); ++i) {
    for (std::size_t j = i + 1; j < markers.size(); ++j) {
      if (markers[i].shape + markers[i].fill == markers[j].shape + markers[j].fill) continue;
      EXPECT_GT(std::fabs(markers[i].x - markers[j].x), 7.0) << i << " " << j;
    }
  }
  // The lens solid, its reference dashed.
  const std::vector<Cut> cuts = cuts_of(svg);
  ASSERT_EQ(cuts.size(), 4u);
  EXPECT_TRUE(cuts[0].dashed && cuts[1].dashed);
  EXPECT_FALSE(cuts[2].dashed || cuts[3].dashed);
}

// A prediction with the lens of oblique steps adds its two cuts, drawn
// first and dash-dot-dotted with filled markers of their own places, a legend
// line and its forward gain; the captions move down a line and stay in
// the drawing.
TEST(PatternSvgWriter, TheObliqueLensThird) {
  optics::Prediction prediction = airy_prediction();
  prediction.oblique_step = airy_performance(38.5);
  prediction.ideal_step = prediction.designed;
  prediction.oblique_step->h_plane = prediction.designed.e_plane;
  prediction.designed.h_plane = prediction.designed.e_plane;
  prediction.ideal_step.h_plane = prediction.designed.e_plane;
  prediction.oblique_step->e_plane = prediction.designed.e_plane;
  const std::string svg = plot_of(prediction);
  EXPECT_TRUE(has_text(svg, "oblique-step lens, E plane"));
  EXPECT_TRUE(has_text(svg, "oblique-step lens, H plane"));
  EXPECT_TRUE(has_text(svg,
                       "Forward gain: designed lens 38.00 dBi, ideal-step lens 38.00 dBi, "
                       "oblique-step lens 38.50 dBi"));
  EXPECT_NE(svg.find("the designed lens solid and the ideal-step lens dashed, the oblique-step "
                     "lens dash-dot-dotted.</desc>"),
            std::string::npos);
  const std::vector<Cut> cuts = cuts_of(svg);
  ASSERT_EQ(cuts.size(), 6u);
  const std::size_t first = svg.find("<polyline");
  EXPECT_EQ(attribute(svg, "stroke-dasharray", first), "6 3 1.5 3 1.5 3");
  EXPECT_EQ(attribute(svg, "stroke-dasharray", svg.find("<polyline", first + 1)),
            "6 3 1.5 3 1.5 3");
  EXPECT_TRUE(cuts[2].dashed && cuts[3].dashed);
  EXPECT_FALSE(cuts[4].dashed || cuts[5].dashed);
  // All six cuts coincide; no two of their markers in the plot share a place.
  const double bottom = plot_frame(svg).bottom();
  std::vector<double> places;
  for (const char* shape : {"<circle", "<rect"}) {
    for (std::size_t at = svg.find(shape); at != std::string::npos; at = svg.find(shape, at + 1)) {
      if (std::string(shape) == "<rect" && attribute(svg, "width", at) != "7.00") continue;
      const bool circle = std::string(shape) == "<circle";
      if ((circle ? number(svg, "cy", at) : number(svg, "y", at) + 3.5) > bottom) continue;
      places.push_back(circle ? number(svg, "cx", at) : number(svg, "x", at) + 3.5);
    }
  }
  ASSERT_EQ(places.size(), 6u * 10u);
  for (std::size_t i = 0; i < places.size(); ++i) {
    for (std::size_t j = i + 1; j < places.size(); ++j) {
      EXPECT_GT(std::fabs(places[i] - places[j]), 7.0) << i << " " << j;
    }
  }
  // The last caption a line lower than with two lenses, inside the drawing.
  const auto last_baseline = [](const std::string& plot) {
    const std::size_t at = plot.rfind("<text");
    return number(plot, "y", at);
  };
  const double two_lenses = last_baseline(plot_of(airy_prediction()));
  EXPECT_DOUBLE_EQ(last_baseline(svg), two_lenses + 18.0);
  EXPECT_LE(last_baseline(svg) + 4.0, kPatternHeight);
}

// With the lens of oblique steps and two full-wave runs, the predicted
// lenses' cuts come first and the runs' over them, each of the five lines
// in a dash of its own, and no two filled or hollow markers of one shape
// share a place; the legend lists the predicted lenses first, and the
// last caption stays in the drawing, a line lower for the runs' gains,
// which take two.
TEST(PatternSvgWriter, TheObliqueLensBesideFullWaveRuns) {
  optics::Prediction prediction = airy_prediction();
  prediction.oblique_step = airy_performance(38.5);
  std::vector<FullWavePattern> runs = full_wave_runs();
  runs[1].subject = FullWaveSubject::kObliqueStep;
  const std::string svg = plot_of(compared_with_runs(prediction, runs));
  const std::vector<std::string> dashes = dashes_of(svg);
  EXPECT_EQ(dashes, (std::vector<std::string>{"6 3 1.5 3 1.5 3", "6 3 1.5 3 1.5 3", "8 4", "8 4",
                                              "", "", "1 3", "1 3", "7 3 1 3", "7 3 1 3"}));
  std::vector<std::size_t> legend;
  for (const char* line :
       {"designed lens, E plane", "ideal-step lens, E plane", "oblique-step lens, E plane",
        "full-wave (designer&#39;s steps), E plane",
        "full-wave (oblique lambda/P steps), E plane"}) {
    legend.push_back(svg.find(std::string(">").append(line).append("</text>")));
    EXPECT_NE(legend.back(), std::string::npos) << line;
  }
  EXPECT_TRUE(std::ranges::is_sorted(legend));
  EXPECT_NE(svg.find(", the oblique-step lens dash-dot-dotted, full-wave runs dotted.</desc>"),
            std::string::npos);
  // The runs' gains too long for a line: broken after the first run's.
  EXPECT_TRUE(has_text(svg, "Full-wave forward gain: designer&#39;s steps 37.50 dBi,"));
  EXPECT_TRUE(has_text(svg, "oblique lambda/P steps 38.00 dBi (30 cells per wavelength)"));
  // Each marker's kind (shape, fill) and its place along the angle axis,
  // in the legend's samples: one sample per line and plane.
  const double bottom = plot_frame(svg).bottom();
  std::map<std::string, std::vector<double>> places;
  for (const char* shape : {"<circle", "<rect"}) {
    for (std::size_t at = svg.find(shape); at != std::string::npos; at = svg.find(shape, at + 1)) {
      if (std::string(shape) == "<rect" && attribute(svg, "width", at) != "7.00") continue;
      const bool circle = std::string(shape) == "<circle";
      if ((circle ? number(svg, "cy", at) : number(svg, "y", at) + 3.5) > bottom) continue;
      places[shape + attribute(svg, "fill", at)].push_back(circle ? number(svg, "cx", at)
                                                                  : number(svg, "x", at) + 3.5);
    }
  }
  for (const auto& [kind, xs] : places) {
    for (std::size_t i = 0; i < xs.size(); ++i) {
      for (std::size_t j = i + 1; j < xs.size(); ++j) {
        EXPECT_GT(std::fabs(xs[i] - xs[j]), 1.0) << kind << " " << i << " " << j;
      }
    }
  }
  const std::size_t root = svg.find("<svg");
  EXPECT_EQ(number(svg, "height", root), kPatternHeight + 4 * 18.0);
  const double last_baseline = number(svg, "y", svg.rfind("<text"));
  EXPECT_LE(last_baseline + 4.0, kPatternHeight + 4 * 18.0);
}

// Every text that starts at its x ends within the drawing's width, by the
// width its font gives it, and lies above the drawing's bottom: with two
// lenses or three, beside no full-wave run, one, or two, the runs' gains
// of one, two or three digits before the point. Where the three lenses
// stand beside both runs of steps, the gains of the full-wave runs would
// not fit on one line: they break after the first run's entry, the second
// line indented, and the drawing grows by that line.
TEST(PatternSvgWriter, EveryTextWithinTheDrawing) {
  const optics::Prediction two = airy_prediction();
  optics::Prediction oblique = airy_prediction();
  oblique.oblique_step = airy_performance(38.5);
  std::vector<FullWavePattern> both = full_wave_runs();
  both[1].subject = FullWaveSubject::kObliqueStep;
  std::vector<FullWavePattern> wide = both;
  for (FullWavePattern& run : wide) {
    run.gain_dbi = -137.5;
    run.resolution = 100;
  }
  std::vector<FullWavePattern> single = full_wave_runs();
  single.pop_back();
  const struct {
    const char* name;
    const optics::Prediction& prediction;
    const std::vector<FullWavePattern> runs;
    double extra_rows;
  } cases[] = {
      {"two lenses", two, {}, 0.0},
      {"three lenses", oblique, {}, 0.0},
      {"two lenses, both runs", two, full_wave_runs(), 3.0},
      {"three lenses, one run", oblique, single, 2.0},
      {"three lenses, both runs", oblique, both, 4.0},
      {"three lenses, both runs, wide figures", oblique, wide, 4.0},
  };
  for (const auto& plot : cases) {
    const std::string svg = plot_of(compared_with_runs(plot.prediction, plot.runs));
    const double height = number(svg, "height", svg.find("<svg"));
    EXPECT_EQ(height, kPatternHeight + plot.extra_rows * 18.0) << plot.name;
    for (const SvgText& text : texts_of(svg)) {
      if (!text.anchored) {
        EXPECT_LE(text.x + svg_text_width(unescaped_markup(text.text)), kPatternWidth)
            << plot.name << ": " << text.text;
      }
      EXPECT_LE(text.y + 4.0, height) << plot.name << ": " << text.text;
    }
  }
  const std::string svg = plot_of(compared_with_runs(oblique, both));
  const std::size_t first =
      svg.find(">Full-wave forward gain: designer&#39;s steps 37.50 dBi,</text>");
  ASSERT_NE(first, std::string::npos);
  const std::size_t second = svg.find("<text", first);
  EXPECT_EQ(number(svg, "x", second), number(svg, "x", svg.rfind("<text", first)) + 24.0);
  EXPECT_EQ(number(svg, "y", second), number(svg, "y", svg.rfind("<text", first)) + 18.0);
  EXPECT_NE(svg.find(">oblique lambda/P steps 38.00 dBi (30 cells per wavelength)</text>", second),
            std::string::npos);
}

// The widths of DejaVu Sans at 13 units: a digit 1303/2048 of the size,
// a space 651/2048, and a byte outside printable ASCII a whole em.
TEST(PatternSvgWriter, TextWidthsOfTheFont) {
  EXPECT_DOUBLE_EQ(svg_text_width(""), 0.0);
  EXPECT_DOUBLE_EQ(svg_text_width("0"), 1303.0 * 13.0 / 2048.0);
  EXPECT_DOUBLE_EQ(svg_text_width("38 dBi"), (2 * 1303 + 651 + 1300 + 1405 + 569) * 13.0 / 2048.0);
  EXPECT_DOUBLE_EQ(svg_text_width("~\t\xc2"), (1716 + 2 * 2048) * 13.0 / 2048.0);
}

// Every text lies outside the plot's frame, where no cut runs.
TEST(PatternSvgWriter, NoTextInsideThePlot) {
  const std::string svg = plot_of(airy_prediction());
  const PlotFrame frame = plot_frame(svg);
  const std::vector<SvgText> texts = texts_of(svg);
  for (const SvgText& text : texts) {
    EXPECT_FALSE(frame.holds_text_at(text.x, text.y)) << text.text;
  }
  EXPECT_GT(texts.size(), 20u);
}

}  // namespace
}  // namespace zonelens::shape
