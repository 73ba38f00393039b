// The explorer's outputs, each from the rows in the grid's order.
#include "explore/explore_outputs.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <sstream>
#include <tuple>

#include "shape/text/markup_text.h"
#include "shape/text/number_text.h"

namespace zonelens::explore {
namespace {

// The decimals of the figures in the CSV and the table.
constexpr int kGainDecimals = 4;
constexpr int kShareDecimals = 4;
constexpr int kAngleDecimals = 3;
// Used for the thicknesses and the zone width; the lengths taken from the answers are written by
// shortest_text instead.
constexpr int kLengthDecimals = 4;

// A figure that is NaN or infinite becomes empty text, which leaves its CSV field blank.
// best_table relies on this to tell when a lens has no sidelobe.
std::string figure(double value, int decimals) {
  return std::isfinite(value) ? shape::fixed_text(value, decimals) : "";
}

// The radius is widened before doubling, so the ratio is worked out in double precision: a
// distance of 150 and a radius of 100 give 0.75.
double f_over_d(const DesignRow& row) {
  return row.answers.feed_distance / (2.0 * static_cast<double>(row.answers.lens_radius));
}

// Quotes a field only when it holds a comma or a quotation mark, and doubles each mark inside: a
// "b" becomes "a ""b""". Applied to the status, the one free text in a row.
std::string csv_field(const std::string& text) {
  if (text.find_first_of(",\"") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// The map's size and margins, in pixels.
constexpr double kWidth = 720.0;
constexpr double kHeight = 440.0;
constexpr double kLeft = 70.0;
// Wider than the other margins because the legend stands in it, from x = 532 on.
constexpr double kRight = 200.0;
constexpr double kTop = 30.0;
constexpr double kBottom = 50.0;

const char* const kColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd",
                                "#ff7f0e", "#8c564b", "#e377c2", "#17becf"};
// Past the colours, the curves take them again with a dash pattern, so
// that no two curves look alike.
const char* const kDashes[] = {"", " stroke-dasharray=\"6 3\"", " stroke-dasharray=\"2 2\"",
                               " stroke-dasharray=\"8 2 2 2\""};

}  // namespace

// Returns positions in `rows`, best first, so the result is meaningful only together with that
// same vector.
std::vector<std::size_t> best_rows(const std::vector<DesignRow>& rows,
                                   const ExploreOptions& options, std::size_t count) {
  std::vector<std::size_t> kept;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // NaN has to be kept out before sorting, since comparisons with it would break the ordering
    // that the sort requires.
    if (rows[i].ok() && std::isfinite(score(rows[i], options))) kept.push_back(i);
  }
  // Stable, so designs of equal score stay in the grid's order and the ranking is the same from
  // run to run.
  std::stable_sort(kept.begin(), kept.end(), [&](std::size_t a, std::size_t b) {
    return score(rows[a], options) > score(rows[b], options);
  });
  // Guarded because resize would otherwise grow a short list with zeros, each naming row 0.
  if (kept.size() > count) kept.resize(count);
  return kept;
}

namespace {

// The gain uncertainty of the lens of `steps` in `row`, or the larger of
// both lenses'.
double gain_uncertainty_db(const DesignRow& row, Steps steps) {
  switch (steps) {
    case Steps::kDesigner:
      return row.designer.gain_uncertainty_db;
    case Steps::kLambdaP:
      return row.lambda_p.gain_uncertainty_db;
    case Steps::kBoth:
      break;
  }
  // With both lenses in play the larger value covers either one: 0.3 and 0.5 dB give 0.5.
  return std::max(row.designer.gain_uncertainty_db, row.lambda_p.gain_uncertainty_db);
}

}  // namespace

// Every row gets a line, with or without figures, and each branch below must write as many fields
// as the header names: five from the answers, two for the zones, twelve figures and the status.
void write_csv(std::ostream& out, const std::vector<DesignRow>& rows, Steps steps) {
  out << "focal_distance,f_over_d,zones_per_wavelength,feed_share,min_thickness,zone_count,"
         "final_diameter,thinnest_zone,thickest_zone,narrowest_zone,gain_designer_dbi,"
         "gain_lambda_p_dbi,gain_uncertainty_db,aperture_efficiency,beamwidth_deg,first_sidelobe_db,"
         "aperture_efficiency_lambda_p,beamwidth_lambda_p_deg,first_sidelobe_lambda_p_db,"
         "status\n";
  for (const DesignRow& row : rows) {
    const zones::Answers& a = row.answers;
    out << shape::shortest_text(a.feed_distance) << ',' << figure(f_over_d(row), 4) << ','
        << shape::shortest_text(a.zones_per_wavelength) << ',' << shape::shortest_text(a.feed_ratio)
        << ',' << shape::shortest_text(a.min_thickness) << ',';
    // A design that only breaks a constraint still has its figures, and they are written. It is
    // recognised by how its status begins, so rewording that status would blank these columns.
    const bool made = row.ok() || row.status.starts_with("breaks");
    // Decided apart from `made`, so a row without figures can still show its zone count and
    // diameter. With a count out of range, both fields stay empty.
    if (row.zone_count >= 0 && row.zone_count <= zones::kMaxZone) {
      out << row.zone_count << ',' << shape::shortest_text(row.final_diameter);
    } else {
      out << ',';
    }
    if (made) {
      out << ',' << figure(row.min_thickness, kLengthDecimals) << ','
          << figure(row.max_thickness, kLengthDecimals) << ','
          << figure(row.min_zone_width, kLengthDecimals) << ','
          << figure(row.designer.gain_dbi, kGainDecimals) << ','
          << figure(row.lambda_p.gain_dbi, kGainDecimals) << ','
          << figure(gain_uncertainty_db(row, steps), kGainDecimals) << ','
          << figure(row.designer.aperture_efficiency, kShareDecimals) << ','
          << figure(row.designer.beamwidth_deg, kAngleDecimals) << ','
          << figure(row.designer.first_sidelobe_db, kGainDecimals) << ','
          << figure(row.lambda_p.aperture_efficiency, kShareDecimals) << ','
          << figure(row.lambda_p.beamwidth_deg, kAngleDecimals) << ','
          << figure(row.lambda_p.first_sidelobe_db, kGainDecimals);
    } else {
      // One comma for each of the twelve figures of the other branch, which keeps the status in
      // the last column.
      out << ",,,,,,,,,,,,";
    }
    out << ',' << csv_field(row.status) << '\n';
  }
}

// Goes through the rows once to gather the curves and the range of both axes, then draws. It
// writes a bare svg element with no XML declaration, so write_html can place it inside a page.
void write_map(std::ostream& out, const std::vector<DesignRow>& rows, const ExploreOptions& options,
               const std::vector<std::size_t>& best) {
  // One curve per zones per wavelength and share: at each F/D the best
  // gain over the minimum thicknesses.
  std::map<std::pair<float, float>, std::map<float, double>> curves;
  // Starting from infinities lets the first point set all four limits.
  double x_low = std::numeric_limits<double>::infinity();
  double x_high = -x_low;
  double y_low = x_low;
  double y_high = -x_low;
  for (const DesignRow& row : rows) {
    if (!row.ok()) continue;
    const double gain = ranked_figures(row, options.steps).gain_dbi;
    if (!std::isfinite(gain)) continue;
    // The map is sorted by P and then by share, which fixes the order of the colours and of the
    // legend whatever the order of the rows.
    auto& curve = curves[{row.answers.zones_per_wavelength, row.answers.feed_ratio}];
    // Rows that differ only in minimum thickness have the same distance and radius, so they give
    // the same key and meet in one point.
    const float x = static_cast<float>(f_over_d(row));
    const auto [at, added] = curve.emplace(x, gain);
    // emplace leaves an existing point alone, so a better gain has to be put in by hand: 30.1
    // followed by 31.4 leaves 31.4.
    if (!added) at->second = std::max(at->second, gain);
    x_low = std::min(x_low, static_cast<double>(x));
    x_high = std::max(x_high, static_cast<double>(x));
    y_low = std::min(y_low, gain);
    y_high = std::max(y_high, gain);
  }
  // Without a curve the limits are still infinite, and the ticks could not be worked out from
  // them.
  if (curves.empty()) {
    x_low = 0.0;
    x_high = 1.0;
    y_low = 0.0;
    y_high = 1.0;
  }
  // A single focal distance would make px divide by zero. The axis then runs one unit to the
  // right, with the point on the left edge.
  if (x_high - x_low < 1e-9) x_high = x_low + 1.0;
  // Leaves at least half a decibel free at each end and rounds to whole decibels: gains from 30.2
  // to 33.7 give an axis from 29 to 35. The height is therefore never zero, even for a single
  // gain.
  y_low = std::floor(y_low - 0.5);
  y_high = std::ceil(y_high + 0.5);
  const double plot_width = kWidth - kLeft - kRight;
  const double plot_height = kHeight - kTop - kBottom;
  auto px = [&](double x) { return kLeft + (x - x_low) / (x_high - x_low) * plot_width; };
  // Turned over because y grows downwards in SVG: y_high lands on the top edge at 30 and y_low on
  // the bottom edge at 390.
  auto py = [&](double y) { return kTop + (y_high - y) / (y_high - y_low) * plot_height; };
  auto number = [](double v) { return shape::fixed_text(v, 2); };
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << number(kWidth) << "\" height=\""
      << number(kHeight) << "\" viewBox=\"0 0 " << number(kWidth) << ' ' << number(kHeight)
      << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
      << "<rect x=\"" << number(kLeft) << "\" y=\"" << number(kTop) << "\" width=\""
      << number(plot_width) << "\" height=\"" << number(plot_height)
      << "\" fill=\"none\" stroke=\"black\"/>\n";
  // Five ticks on each axis, at their ends and between.
  for (int i = 0; i <= 4; ++i) {
    const double x = x_low + (x_high - x_low) * i / 4.0;
    const double y = y_low + (y_high - y_low) * i / 4.0;
    out << "<text x=\"" << number(px(x)) << "\" y=\"" << number(kHeight - kBottom + 18)
        << "\" text-anchor=\"middle\">" << shape::fixed_text(x, 3) << "</text>\n"
        << "<text x=\"" << number(kLeft - 6) << "\" y=\"" << number(py(y) + 4)
        << "\" text-anchor=\"end\">" << shape::fixed_text(y, 1) << "</text>\n";
  }
  out << "<text x=\"" << number(kLeft + plot_width / 2) << "\" y=\"" << number(kHeight - 10)
      << "\" text-anchor=\"middle\">F/D</text>\n"
      << "<text x=\"16\" y=\"" << number(kTop + plot_height / 2)
      << "\" text-anchor=\"middle\" transform=\"rotate(-90 16 " << number(kTop + plot_height / 2)
      << ")\">gain (dBi)</text>\n";
  std::size_t index = 0;
  for (const auto& [key, curve] : curves) {
    const char* colour = kColours[index % std::size(kColours)];
    // The dash changes after each full round of colours: curves 0 to 7 are solid, and curve 8
    // takes the first colour again with the "6 3" dash. Eight colours and four patterns give 32
    // looks.
    const char* dash = kDashes[(index / std::size(kColours)) % std::size(kDashes)];
    out << "<polyline fill=\"none\" stroke=\"" << colour << "\"" << dash
        << " stroke-width=\"1.5\" points=\"";
    bool first = true;
    // The inner map is sorted by F/D, so the line runs from left to right without doubling back.
    for (const auto& [x, gain] : curve) {
      out << (first ? "" : " ") << number(px(x)) << ',' << number(py(gain));
      first = false;
    }
    out << "\"/>\n";
    // One legend row every 16 pixels, at 44, 60 and so on, in the order of the curves.
    const double legend_y = kTop + 14.0 + 16.0 * static_cast<double>(index);
    out << "<line x1=\"" << number(kWidth - kRight + 12) << "\" y1=\"" << number(legend_y - 4)
        << "\" x2=\"" << number(kWidth - kRight + 32) << "\" y2=\"" << number(legend_y - 4)
        << "\" stroke=\"" << colour << "\"" << dash << " stroke-width=\"1.5\"/>\n"
        << "<text x=\"" << number(kWidth - kRight + 38) << "\" y=\"" << number(legend_y) << "\">P "
        << shape::shortest_text(key.first) << ", share " << shape::shortest_text(key.second)
        << "</text>\n";
    ++index;
  }
  if (!best.empty()) {
    const DesignRow& row = rows[best.front()];
    // The cast repeats the rounding of the curve's key, so the ring sits exactly above its point.
    const double x = px(static_cast<float>(f_over_d(row)));
    // Shows the gain even when the objective is another figure. The ring can then lie below its
    // curve, which holds the best gain over the thicknesses.
    const double y = py(ranked_figures(row, options.steps).gain_dbi);
    out << "<circle cx=\"" << number(x) << "\" cy=\"" << number(y)
        << "\" r=\"6\" fill=\"none\" stroke=\"black\" stroke-width=\"2\"><title>best design"
        << "</title></circle>\n"
        << "<text x=\"" << number(x + 9) << "\" y=\"" << number(y - 9) << "\">best</text>\n";
  }
  out << "</svg>\n";
}

std::string best_table(const std::vector<DesignRow>& rows, const ExploreOptions& options,
                       const std::vector<std::size_t>& best) {
  std::ostringstream out;
  out << "rank  focal_distance  F/D     P       share   min_thickness  zones  gain_dBi  "
         "efficiency  beamwidth_deg  sidelobe_dB\n";
  std::size_t rank = 1;
  // Fills up to the width and adds two spaces. Longer text is not cut but pushes the rest of the
  // line along. The widths below must agree with the heading above.
  auto pad = [](std::string text, std::size_t width) {
    if (text.size() < width) text += std::string(width - text.size(), ' ');
    return text + "  ";
  };
  for (std::size_t i : best) {
    const DesignRow& row = rows[i];
    const LensFigures figures = ranked_figures(row, options.steps);
    // The efficiency is a share and is shown as a percentage: 0.6234 becomes "62.3%".
    std::string line =
        pad(std::to_string(rank++), 4) + pad(shape::shortest_text(row.answers.feed_distance), 14) +
        pad(shape::fixed_text(f_over_d(row), 3), 6) +
        pad(shape::shortest_text(row.answers.zones_per_wavelength), 6) +
        pad(shape::shortest_text(row.answers.feed_ratio), 6) +
        pad(shape::shortest_text(row.answers.min_thickness), 13) +
        pad(std::to_string(row.zone_count), 5) + pad(figure(figures.gain_dbi, 2), 8) +
        pad(figure(100.0 * figures.aperture_efficiency, 1) + "%", 10) +
        pad(figure(figures.beamwidth_deg, 2), 13);
    // The last column, so it needs no padding; an empty figure is spelled out as "none".
    const std::string lobe = figure(figures.first_sidelobe_db, 2);
    line += lobe.empty() ? "none" : lobe;
    out << line << "\n";
  }
  if (best.empty()) out << "no design keeps every constraint\n";
  return out.str();
}

void write_html(std::ostream& out, const std::vector<DesignRow>& rows,
                const ExploreOptions& options, const std::vector<std::size_t>& best) {
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<title>zonelens-explore: the best designs</title>\n"
         "<style>body{font-family:sans-serif;margin:2em}pre{font-size:13px}</style>\n"
         "</head>\n<body>\n<h1>The best designs</h1>\n";
  write_map(out, rows, options, best);
  // The table is aligned with spaces, which pre preserves, and its text is escaped so that no
  // character in it reads as markup.
  out << "<pre>" << shape::escaped_markup(best_table(rows, options, best)) << "</pre>\n"
      << "</body>\n</html>\n";
}

// The answers stand in the order the designer asks for them, with radius and focal distance
// sharing a line, so the order of the pieces must not change.
std::string answer_text(const DesignRow& row, const ExploreOptions& options,
                        const std::string& answers_path) {
  // Only the stem is used: "out/best.ans" gives "best.txt" and "best.tor", with no directory in
  // either name.
  const std::filesystem::path stem = std::filesystem::path(answers_path).stem();
  const zones::Answers& a = row.answers;
  auto text = [](float value) { return shape::shortest_text(value); };
  return stem.string() + ".txt\n" + text(a.permittivity) + "\n" + text(a.lens_radius) + " " +
         text(a.feed_distance) + "\n" + text(a.wavelength) + "\n" + text(a.zones_per_wavelength) +
         "\n" + text(a.feed_ratio) + "\n" + text(a.min_thickness) + "\n1\n" + stem.string() +
         ".tor\n" + std::to_string(options.unit_choice) + "\n0\n0\n";
}

}  // namespace zonelens::explore
