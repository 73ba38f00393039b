#include "shape/svg_writer.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "shape/number_text.h"

namespace zonelens::shape {
namespace {

// The size of the drawing, in SVG user units (pixels in a browser): the
// lens is scaled to fit the larger of its two extents into these.
constexpr double kMaxLensHeight = 480.0;
constexpr double kMaxLensWidth = 720.0;
constexpr double kMargin = 24.0;
constexpr double kAxisOverhang = 32.0;
constexpr double kMinWidth = 480.0;
constexpr double kLineHeight = 18.0;
constexpr double kGroupGap = 30.0;
constexpr double kSwatchLength = 24.0;
constexpr double kTickHeight = 5.0;
// Room to the right of the scale bar for its label.
constexpr double kScaleLabelRoom = 90.0;

constexpr std::string_view kInkColour = "#212529";
constexpr std::string_view kCentreLineDashes = "12 4 2 4";

std::string px(double value) { return fixed_text(value, 2); }

// The largest length of 1, 2 or 5 times a power of ten not above `limit`.
double round_length(double limit) {
  const double power = std::pow(10.0, std::floor(std::log10(limit)));
  for (const double step : {5.0, 2.0}) {
    if (step * power <= limit) return step * power;
  }
  return power;
}

// Maps the profile's (z, radius) to the drawing.
struct Placement {
  double scale;   // user units per length unit
  double left;    // x of the lowest z
  double z_min;
  double axis_y;  // y of the axis

  double x(double z) const { return left + scale * (z - z_min); }
  // `side` is +1 above the axis and -1 for the mirror image below it.
  double y(double radius, int side) const { return axis_y - side * scale * radius; }
};

std::string polyline(const Placement& place, const std::vector<ProfilePoint>& points,
                     std::size_t first, std::size_t last, int side) {
  std::string text;
  for (std::size_t i = first; i <= last; ++i) {
    if (!text.empty()) text += ' ';
    text += px(place.x(points[i].z)) + "," + px(place.y(points[i].radius, side));
  }
  return text;
}

void put_surface(std::ostream& out, const Placement& place, const Profile& profile,
                 std::size_t first, std::size_t last, std::string_view colour) {
  for (const int side : {1, -1}) {
    out << "  <polyline fill=\"none\" stroke=\"" << colour
        << "\" stroke-width=\"2\" stroke-linejoin=\"round\" points=\""
        << polyline(place, profile.points(), first, last, side) << "\"/>\n";
  }
}

void put_text(std::ostream& out, double x, double y, const std::string& text) {
  out << "  <text x=\"" << px(x) << "\" y=\"" << px(y) << "\">" << text << "</text>\n";
}

void put_line(std::ostream& out, double x1, double y1, double x2, double y2,
              std::string_view colour, int stroke_width = 2, std::string_view dashes = {}) {
  out << "  <line x1=\"" << px(x1) << "\" y1=\"" << px(y1) << "\" x2=\"" << px(x2)
      << "\" y2=\"" << px(y2) << "\" stroke=\"" << colour << "\" stroke-width=\""
      << stroke_width << "\"";
  if (!dashes.empty()) out << " stroke-dasharray=\"" << dashes << "\"";
  out << "/>\n";
}

}  // namespace

void write_svg(std::ostream& out, const TorMesh& mesh, const Profile& profile) {
  const std::vector<ProfilePoint>& points = profile.points();
  const std::string unit(mesh.unit.name);
  const double radius = profile.outer_radius();
  const double depth = profile.z_max() - profile.z_min();
  const double scale = std::min(kMaxLensHeight / (2.0 * radius), kMaxLensWidth / depth);
  const double lens_width = scale * depth;
  const double lens_height = scale * 2.0 * radius;
  const double width = std::max(kMinWidth, lens_width + 2.0 * (kAxisOverhang + kMargin));
  const Placement place{scale, (width - lens_width) / 2.0, profile.z_min(),
                        kMargin + scale * radius};

  const double scale_bar_y = kMargin + lens_height + kGroupGap;
  const double legend_y = scale_bar_y + kGroupGap;
  const double caption_y = legend_y + kLineHeight + kGroupGap;
  const double height = caption_y + kLineHeight + kMargin;

  out << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" << px(width)
      << "\" height=\"" << px(height) << "\" viewBox=\"0 0 " << px(width) << " " << px(height)
      << "\" font-family=\"DejaVu Sans, Arial, sans-serif\" font-size=\"13\" fill=\""
      << kInkColour << "\">\n"
      << "  <title>Zoned lens cross-section</title>\n"
      << "  <desc>The lens profile mirrored about its axis, z across with the feed to the "
         "left, radius up, drawn to scale.</desc>\n"
      << "  <rect x=\"0\" y=\"0\" width=\"" << px(width) << "\" height=\"" << px(height)
      << "\" fill=\"#ffffff\"/>\n";

  // The whole section: the profile above the axis, then its mirror image
  // back along the path below it, as one closed outline.
  out << "  <polygon fill=\"" << kLensFill << "\" stroke=\"none\" points=\""
      << polyline(place, points, 0, points.size() - 1, 1);
  for (std::size_t i = points.size() - 2; i >= 1; --i) {
    out << ' ' << px(place.x(points[i].z)) << ',' << px(place.y(points[i].radius, -1));
  }
  out << "\"/>\n";

  const double axis_end = place.x(profile.z_max()) + kAxisOverhang;
  put_line(out, place.x(profile.z_min()) - kAxisOverhang, place.axis_y, axis_end,
           place.axis_y, kInkColour, 1, kCentreLineDashes);
  put_text(out, axis_end + 4.0, place.axis_y + 4.0, "axis");

  put_surface(out, place, profile, 0, profile.rim_first(), kFeedSideColour);
  if (profile.rim_last() > profile.rim_first()) {
    put_surface(out, place, profile, profile.rim_first(), profile.rim_last(), kRimColour);
  }
  put_surface(out, place, profile, profile.rim_last(), points.size() - 1, kApertureSideColour);

  // The scale bar, with a tick at each end.
  const double bar_length =
      round_length(std::min(2.0 * radius, (width - 2.0 * kMargin - kScaleLabelRoom) / scale) / 2.0);
  const double bar_end = kMargin + scale * bar_length;
  put_line(out, kMargin, scale_bar_y, bar_end, scale_bar_y, kInkColour);
  for (const double x : {kMargin, bar_end}) {
    put_line(out, x, scale_bar_y - kTickHeight, x, scale_bar_y + kTickHeight, kInkColour);
  }
  put_text(out, bar_end + 8.0, scale_bar_y + 4.0, shortest_text(bar_length) + " " + unit);

  // The legend of the two surfaces.
  const std::pair<std::string_view, const char*> legend[] = {
      {kFeedSideColour, "feed-side surface"}, {kApertureSideColour, "aperture-side surface"}};
  double y = legend_y;
  for (const auto& [colour, text] : legend) {
    put_line(out, kMargin, y, kMargin + kSwatchLength, y, colour);
    put_text(out, kMargin + kSwatchLength + 8.0, y + 4.0, text);
    y += kLineHeight;
  }

  const ThicknessRange thickness = profile.axial_thickness();
  put_text(out, kMargin, caption_y,
           "Diameter " + length_text(2.0 * radius) + " " + unit + ", axial thickness " +
               length_text(thickness.minimum) + " to " + length_text(thickness.maximum) +
               " " + unit);
  put_text(out, kMargin, caption_y + kLineHeight,
           "Relative permittivity " + shortest_text(mesh.permittivity));
  out << "</svg>\n";
}

}  // namespace zonelens::shape
