#include "shape/write/svg_elements.h"

#include <array>

#include "shape/text/markup_text.h"
#include "shape/text/number_text.h"

namespace zonelens::shape {
namespace {

// The drawings' font size, and DejaVu Sans's em and the advances of the
// printable ASCII characters, space to tilde, in its units.
constexpr double kFontSize = 13.0;
constexpr int kEmUnits = 2048;
constexpr char kFirstPrintable = ' ';
constexpr std::array<int, 95> kAdvanceUnits = {
    651,  821,  942,  1716, 1303, 1946, 1597, 563,  799,  799,  1024, 1716, 651,  739,  651,  690,
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 690,  690,  1716, 1716, 1716, 1087,
    2048, 1401, 1405, 1430, 1577, 1294, 1178, 1587, 1540, 604,  604,  1343, 1141, 1767, 1532, 1612,
    1235, 1612, 1423, 1300, 1251, 1499, 1401, 2025, 1403, 1251, 1403, 799,  690,  799,  1716, 1024,
    1024, 1255, 1300, 1126, 1300, 1260, 721,  1300, 1298, 569,  569,  1186, 569,  1995, 1298, 1253,
    1300, 1300, 842,  1067, 803,  1298, 1212, 1675, 1212, 1212, 1075, 1303, 690,  1303, 1716};

}  // namespace

std::string svg_number(double value) { return fixed_text(value, 2); }

void put_svg_line(std::ostream& out, double x1, double y1, double x2, double y2,
                  std::string_view colour, int stroke_width, std::string_view dashes) {
  out << "  <line x1=\"" << svg_number(x1) << "\" y1=\"" << svg_number(y1) << "\" x2=\""
      << svg_number(x2) << "\" y2=\"" << svg_number(y2) << "\" stroke=\"" << colour
      << "\" stroke-width=\"" << stroke_width << "\"";
  if (!dashes.empty()) out << " stroke-dasharray=\"" << dashes << "\"";
  out << "/>\n";
}

void put_svg_text(std::ostream& out, double x, double y, std::string_view text,
                  std::string_view anchor, std::string_view colour) {
  out << "  <text x=\"" << svg_number(x) << "\" y=\"" << svg_number(y) << "\"";
  if (!anchor.empty()) out << " text-anchor=\"" << anchor << "\"";
  if (!colour.empty()) out << " fill=\"" << colour << "\"";
  out << ">" << escaped_markup(text) << "</text>\n";
}

double svg_text_width(std::string_view text) {
  int units = 0;
  for (const char c : text) {
    // Below the space, the difference wraps past the table's end.
    const std::size_t index = static_cast<std::size_t>(static_cast<unsigned char>(c)) -
                              static_cast<std::size_t>(kFirstPrintable);
    units += index < kAdvanceUnits.size() ? kAdvanceUnits[index] : kEmUnits;
  }
  return units * kFontSize / kEmUnits;
}

}  // namespace zonelens::shape
