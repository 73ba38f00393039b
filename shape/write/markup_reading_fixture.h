// Reading back what the SVG and HTML writers wrote, for their tests: how
// often a piece of markup stands, an element's attributes, the texts, and
// the frame that a plot's curves stay inside (the drawing's second
// rectangle, after the background).
#ifndef ZONELENS_SHAPE_WRITE_MARKUP_READING_FIXTURE_H_
#define ZONELENS_SHAPE_WRITE_MARKUP_READING_FIXTURE_H_

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zonelens::shape {

inline std::size_t count_of(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// The value of the first `name` attribute after `from`.
inline std::string attribute(const std::string& svg, const std::string& name,
                             std::size_t from = 0) {
  const std::size_t start = svg.find(" " + name + "=\"", from) + name.size() + 3;
  return svg.substr(start, svg.find('"', start) - start);
}

inline double number(const std::string& svg, const std::string& name, std::size_t from) {
  return std::atof(attribute(svg, name, from).c_str());
}

inline bool has_text(const std::string& svg, const std::string& text) {
  return svg.find(">" + text + "</text>") != std::string::npos;
}

struct PlotFrame {
  double left;
  double top;
  double width;
  double height;
  double right() const { return left + width; }
  double bottom() const { return top + height; }
  // Whether a text at (x, y) stands inside, where curves run: a baseline
  // within a line's height below the top is text inside.
  bool holds_text_at(double x, double y) const {
    return x > left && x < right() && y > top + 4.0 && y < bottom() + 10.0;
  }
};

inline PlotFrame plot_frame(const std::string& svg) {
  const std::size_t frame = svg.find("<rect", svg.find("<rect") + 1);
  return {number(svg, "x", frame), number(svg, "y", frame), number(svg, "width", frame),
          number(svg, "height", frame)};
}

// A text element: where its baseline starts, what it says, and whether it
// names its anchor (one that does not starts at x).
struct SvgText {
  double x;
  double y;
  std::string text;
  bool anchored;
};

// Markup's text as it reads: the five character references that
// escaped_markup writes turned back into their characters.
inline std::string unescaped_markup(std::string_view text) {
  static constexpr std::pair<std::string_view, char> kReferences[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
  std::string plain;
  while (!text.empty()) {
    const auto reference = std::ranges::find_if(
        kReferences, [&](const auto& entry) { return text.starts_with(entry.first); });
    const bool found = reference != std::end(kReferences);
    plain += found ? reference->second : text.front();
    text.remove_prefix(found ? reference->first.size() : 1);
  }
  return plain;
}

inline std::vector<SvgText> texts_of(const std::string& svg) {
  std::vector<SvgText> texts;
  for (std::size_t at = svg.find("<text"); at != std::string::npos;
       at = svg.find("<text", at + 1)) {
    const std::size_t start = svg.find('>', at) + 1;
    texts.push_back({number(svg, "x", at), number(svg, "y", at),
                     svg.substr(start, svg.find("</text>", at) - start),
                     svg.substr(at, start - at).find("text-anchor") != std::string::npos});
  }
  return texts;
}

}  // namespace zonelens::shape

#endif  // ZONELENS_SHAPE_WRITE_MARKUP_READING_FIXTURE_H_
