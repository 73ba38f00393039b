// The SVG drawing's content: an SVG 1.1 root with a viewBox, the section
// filled as the profile and its mirror image, drawn to scale, the two
// surfaces in their colours, the axis, the feed point and the focal
// distance, the scale bar and the caption, and the axial stretch.
// (The whole-program test renders it and looks at the pixels.)
#include "shape/write/svg_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "shape/read/two_zone_mesh.h"
#include "shape/write/markup_reading_fixture.h"

namespace zonelens::shape {
namespace {

// The two-zone lens of the export's documentation, in millimetres.
TorMesh two_zones() { return two_zone_mesh("mm"); }

std::string svg_of(const TorMesh& mesh, double axial_scale = 1.0) {
  std::ostringstream out;
  write_svg(out, mesh, Profile::from_mesh(mesh, "lens.tor"), axial_scale);
  return out.str();
}

struct Point {
  double x;
  double y;
};

std::vector<Point> points_of(const std::string& list) {
  std::vector<Point> points;
  std::istringstream in(list);
  std::string pair;
  while (in >> pair) {
    const std::size_t comma = pair.find(',');
    points.push_back(
        {std::atof(pair.substr(0, comma).c_str()), std::atof(pair.substr(comma + 1).c_str())});
  }
  return points;
}

TEST(SvgWriter, RootIsSvg11WithAViewBox) {
  const std::string svg = svg_of(two_zones());
  EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\""));
  EXPECT_EQ(attribute(svg, "version", svg.find("<svg")), "1.1");
  EXPECT_EQ(attribute(svg, "xmlns"), "http://www.w3.org/2000/svg");
  const std::string width = attribute(svg, "width");
  const std::string height = attribute(svg, "height");
  EXPECT_EQ(attribute(svg, "viewBox"), "0 0 " + width + " " + height);
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
}

TEST(SvgWriter, SectionIsTheProfileAndItsMirrorImageToScale) {
  const std::string svg = svg_of(two_zones());
  const std::size_t polygon = svg.find("<polygon");
  EXPECT_EQ(attribute(svg, "fill", polygon), kLensFill);
  const std::vector<Point> points = points_of(attribute(svg, "points", polygon));
  // Eight corners above the axis and the six off the axis again below it.
  ASSERT_EQ(points.size(), 14u);
  const double axis_y = points[0].y;
  for (std::size_t i = 1; i < 7; ++i) {
    EXPECT_NEAR(points[i].x, points[14 - i].x, 1e-9);
    EXPECT_NEAR(points[i].y - axis_y, axis_y - points[14 - i].y, 0.011);
  }
  // The diameter 9 fills the 480 units of the height at 480/9 units per mm
  // (the feed distance 10 and the thickness 1.5 take 613.33 of the 720 the
  // width allows), so the thickness takes 80 units, and the step of 0.25 at
  // radius 3 lies 13.33 units in from the feed side.
  auto [left, right] =
      std::minmax_element(points.begin(), points.end(), [](Point a, Point b) { return a.x < b.x; });
  auto [top, bottom] =
      std::minmax_element(points.begin(), points.end(), [](Point a, Point b) { return a.y < b.y; });
  EXPECT_NEAR(right->x - left->x, 80.0, 0.011);
  EXPECT_NEAR(bottom->y - top->y, 480.0, 0.011);
  EXPECT_NEAR(points[2].x - points[1].x, 13.33, 0.011);
  EXPECT_NEAR(axis_y - points[1].y, 160.0, 0.011);
}

TEST(SvgWriter, SurfacesAxisScaleBarAndCaption) {
  const std::string svg = svg_of(two_zones());
  // Each surface twice: above and below the axis.
  for (const std::string_view colour : {kFeedSideColour, kApertureSideColour, kRimColour}) {
    std::size_t count = 0;
    for (std::size_t at = svg.find("<polyline"); at != std::string::npos;
         at = svg.find("<polyline", at + 1)) {
      count += attribute(svg, "stroke", at) == colour;
    }
    EXPECT_EQ(count, 2u) << colour;
  }
  EXPECT_NE(svg.find("stroke-dasharray"), std::string::npos);
  // The bar: the largest 1, 2 or 5 times a power of ten not above half the
  // smaller of the diameter and the room beside its label: 2 mm.
  EXPECT_NE(svg.find(">2 mm</text>"), std::string::npos);
  EXPECT_NE(svg.find(">feed-side surface</text>"), std::string::npos);
  EXPECT_NE(svg.find(">aperture-side surface</text>"), std::string::npos);
  EXPECT_NE(svg.find(">Diameter 9.0000 mm, axial thickness 1.0000 to 1.5000 mm</text>"),
            std::string::npos);
  EXPECT_NE(svg.find(">Relative permittivity 2.5</text>"), std::string::npos);
}

// The polygon's corners.
std::vector<Point> section_of(const std::string& svg) {
  return points_of(attribute(svg, "points", svg.find("<polygon")));
}

double leftmost(const std::vector<Point>& points) {
  return std::min_element(points.begin(), points.end(), [](Point a, Point b) { return a.x < b.x; })
      ->x;
}

TEST(SvgWriter, FeedPointAndFocalDistance) {
  const std::string svg = svg_of(two_zones());
  const std::vector<Point> section = section_of(svg);
  const std::size_t circle = svg.find("<circle");
  ASSERT_NE(circle, std::string::npos);
  EXPECT_EQ(attribute(svg, "fill", circle), kFeedColour);
  const double feed_x = std::atof(attribute(svg, "cx", circle).c_str());
  // On the axis, the feed distance 10 at 480/9 units per mm to the left of
  // the feed-side surface, with the margin and the axis's overhang before
  // it.
  EXPECT_EQ(std::atof(attribute(svg, "cy", circle).c_str()), section[0].y);
  EXPECT_NEAR(section[0].x - feed_x, 533.33, 0.011);
  EXPECT_NEAR(feed_x, 56.0, 0.011);
  EXPECT_NE(svg.find(">feed</text>"), std::string::npos);
  // The dimension line joins the feed to the surface below the axis, with
  // an arrowhead at each end, and its label gives the length.
  bool dimension_found = false;
  for (std::size_t at = svg.find("<line"); at != std::string::npos;
       at = svg.find("<line", at + 1)) {
    const double y1 = std::atof(attribute(svg, "y1", at).c_str());
    if (attribute(svg, "stroke", at) == kFeedColour &&
        y1 == std::atof(attribute(svg, "y2", at).c_str())) {
      EXPECT_FALSE(dimension_found) << "a second dimension line";
      dimension_found = true;
      EXPECT_GT(y1, section[0].y);
      EXPECT_NEAR(std::atof(attribute(svg, "x1", at).c_str()), feed_x, 1e-9);
      EXPECT_NEAR(std::atof(attribute(svg, "x2", at).c_str()), section[0].x, 1e-9);
    }
  }
  EXPECT_TRUE(dimension_found);
  std::size_t arrowheads = 0;
  for (std::size_t at = svg.find("<polygon"); at != std::string::npos;
       at = svg.find("<polygon", at + 1)) {
    arrowheads += attribute(svg, "fill", at) == kFeedColour;
  }
  EXPECT_EQ(arrowheads, 2u);
  EXPECT_NE(svg.find(">focal distance 10.0000 mm</text>"), std::string::npos);
  EXPECT_EQ(svg.find("stretched"), std::string::npos);
}

TEST(SvgWriter, SameDrawingWhateverTheAxisOffset) {
  // The feed point moves with ZLOFF as the nodes do.
  TorMesh moved = two_zones();
  moved.axis_offset = 5.0;
  EXPECT_EQ(svg_of(moved), svg_of(two_zones()));
}

TEST(SvgWriter, AxialScaleStretchesAlongTheAxisOnly) {
  for (const double stretch : {4.0, 0.5, 2.5}) {
    const std::string svg = svg_of(two_zones(), stretch);
    const std::vector<Point> section = section_of(svg);
    auto [left, right] = std::minmax_element(section.begin(), section.end(),
                                             [](Point a, Point b) { return a.x < b.x; });
    auto [top, bottom] = std::minmax_element(section.begin(), section.end(),
                                             [](Point a, Point b) { return a.y < b.y; });
    // Thickness 1.5 against the diameter 9, stretched.
    EXPECT_NEAR((right->x - left->x) / (bottom->y - top->y), stretch * 1.5 / 9.0, 1e-3) << stretch;
    // The feed distance 10 is stretched as the thickness is.
    const double feed_x = std::atof(attribute(svg, "cx", svg.find("<circle")).c_str());
    EXPECT_NEAR((leftmost(section) - feed_x) / (right->x - left->x), 10.0 / 1.5, 1e-3) << stretch;
    // The length written stays the true one, and the caption tells of the
    // stretch.
    EXPECT_NE(svg.find(">focal distance 10.0000 mm</text>"), std::string::npos);
    std::ostringstream stretched;
    stretched << stretch;
    EXPECT_NE(svg.find(">Axial direction stretched " + stretched.str() +
                       " times; the scale bar measures radii</text>"),
              std::string::npos)
        << stretch;
    // The drawing, from the feed to the aperture side, still fits its
    // room: 720 units across when 11.5 mm stretched K times is more than
    // 720/480 times the diameter 9 (K = 4 and 2.5), 480 up otherwise.
    EXPECT_NEAR(std::max(right->x - feed_x, bottom->y - top->y), stretch > 1.0 ? 720.0 : 480.0,
                0.011)
        << stretch;
  }
}

TEST(SvgWriter, NamesTheFilesUnit) {
  TorMesh mesh = two_zones();
  mesh.unit = *unit_for_code("m ");
  const std::string svg = svg_of(mesh);
  EXPECT_NE(svg.find(">2 m</text>"), std::string::npos);
  EXPECT_NE(svg.find(">Diameter 9.0000 m, axial thickness 1.0000 to 1.5000 m</text>"),
            std::string::npos);
}

}  // namespace
}  // namespace zonelens::shape
