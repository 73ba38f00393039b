// The SVG drawing's content: an SVG 1.1 root with a viewBox, the section
// filled as the profile and its mirror image, drawn to scale, the two
// surfaces in their colours, the axis, the scale bar and the caption.
// (The whole-program test renders it and looks at the pixels.)
#include "shape/svg_writer.h"
#include "shape/two_zone_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace zonelens::shape {
namespace {

// The two-zone lens of the export's documentation, in millimetres.
TorMesh two_zones() { return two_zone_mesh("mm"); }

std::string svg_of(const TorMesh& mesh) {
  std::ostringstream out;
  write_svg(out, mesh, Profile::from_mesh(mesh, "lens.tor"));
  return out.str();
}

// The value of the first `name` attribute after `from`.
std::string attribute(const std::string& svg, const std::string& name, std::size_t from = 0) {
  const std::size_t start = svg.find(" " + name + "=\"", from) + name.size() + 3;
  return svg.substr(start, svg.find('"', start) - start);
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
    points.push_back({std::atof(pair.substr(0, comma).c_str()),
                      std::atof(pair.substr(comma + 1).c_str())});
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
  // The diameter 9 fills the 480 units of the height at 480/9 units per mm,
  // so the thickness 1.5 takes 80 units, and the step of 0.25 at radius 3
  // lies 13.33 units in from the feed side.
  auto [left, right] = std::minmax_element(points.begin(), points.end(),
                                           [](Point a, Point b) { return a.x < b.x; });
  auto [top, bottom] = std::minmax_element(points.begin(), points.end(),
                                           [](Point a, Point b) { return a.y < b.y; });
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
