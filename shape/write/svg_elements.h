// The SVG elements that zonelens-shape's drawings are made of, written one
// to a line: coordinates with two decimals, text escaped for markup.
#ifndef ZONELENS_SHAPE_WRITE_SVG_ELEMENTS_H_
#define ZONELENS_SHAPE_WRITE_SVG_ELEMENTS_H_

#include <ostream>
#include <string>
#include <string_view>

namespace zonelens::shape {

// A coordinate or length in user units, with two decimals.
std::string svg_number(double value);

// A straight line; `dashes` is a stroke-dasharray, empty for a solid line.
void put_svg_line(std::ostream& out, double x1, double y1, double x2, double y2,
                  std::string_view colour, int stroke_width = 2, std::string_view dashes = {});

// A line of text at (x, y); `anchor` is the text-anchor and `colour` the
// fill, each left to the drawing's default when empty.
void put_svg_text(std::ostream& out, double x, double y, std::string_view text,
                  std::string_view anchor = {}, std::string_view colour = {});

// The width in user units that `text` (before escaping) takes on one line in
// the 13-unit DejaVu Sans that the drawings ask for first: the sum of its
// characters' advances. Kerning, which only narrows a line, is left out, and
// the fallback fonts are narrower, so a line that fits by this width fits.
// A byte outside printable ASCII counts a whole em.
double svg_text_width(std::string_view text);

}  // namespace zonelens::shape

#endif  // ZONELENS_SHAPE_WRITE_SVG_ELEMENTS_H_
