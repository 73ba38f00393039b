#include "shape/report_reader.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>
#include <vector>

#include "design/design_report.h"
#include "shape/field_place.h"
#include "shape/input_error.h"
#include "shape/number_text.h"
#include "shape/record_text.h"
#include "shape/text_file.h"

namespace zonelens::shape {
namespace {

// The summary's values in the order of its record format.
enum SummaryValue { kFinalDiameter, kFeedDistance, kWavelength, kPhaseSteps };

// A labelled line of the summary: the label before the field, the field's
// place, and how a message names it.
struct SummaryLine {
  std::string label;
  FieldPlace place;
  std::string what;
};

// The summary records written with zeros, from the designer's own summary
// format: each label is the text before its value's field.
const std::vector<std::string>& summary_records() {
  static const std::vector<std::string> records = render_records(
      kSummaryFormat, {0.0f, 0.0f, 0.0f, 0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0});
  return records;
}

// The labelled line of `value`, which the messages call `description`.
SummaryLine summary_line(SummaryValue value, std::string_view description) {
  const FieldPlace place = field_place(kSummaryFormat, value);
  const std::string label =
      summary_records()[static_cast<std::size_t>(place.record)].substr(0, place.column);
  const bool integer = place.item.kind == textio::ItemKind::kInteger;
  std::string notation(1, integer ? 'I' : 'F');
  notation += std::to_string(place.item.width);
  if (!integer) notation.append(1, '.').append(std::to_string(place.item.digits));
  return {label, place,
          std::string(description) + ": \"" + label + "\" and a number in " + notation};
}

// The title record comes right before the record of the first value.
int title_record() { return field_place(kSummaryFormat, kFinalDiameter).record - 1; }

// The lines of a report file, and the numbers on its labelled lines.
class ReportLines {
 public:
  ReportLines(std::string_view name, std::string_view text)
      : name_(name), lines_(split_lines(text)) {}

  std::size_t size() const { return lines_.size(); }
  std::string_view operator[](std::size_t index) const { return lines_[index]; }

  // The number on the labelled line `index` (counting from 0); nothing
  // when the field holds no finite number (a field too narrow for its
  // value shows asterisks).
  std::optional<double> number(std::size_t index, const SummaryLine& line) const {
    const int line_number = static_cast<int>(index) + 1;
    if (index >= lines_.size()) fail_expected(name_, line_number, line.what);
    const std::string_view text = lines_[index];
    if (text.size() != line.place.column + line.place.width ||
        !text.starts_with(line.label)) {
      fail_expected(name_, line_number, line.what);
    }
    std::string_view field = text.substr(line.place.column);
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    double value = 0.0;
    const std::from_chars_result result =
        std::from_chars(field.data(), field.data() + field.size(), value,
                        std::chars_format::fixed);
    if (result.ec != std::errc() || result.ptr != field.data() + field.size() ||
        !std::isfinite(value)) {
      return std::nullopt;
    }
    return value;
  }

 private:
  std::string_view name_;
  std::vector<std::string_view> lines_;
};

// The largest difference between a report value in F9.4 (four decimals)
// and the same single-precision value in E12.4 (five significant digits)
// in the tor file, `factor` times the tor value.
bool agrees(double reported, double tor_value, double factor) {
  const double tolerance =
      factor * (0.5e-4 * std::abs(tor_value)) + 0.5e-4 + 1e-9 * std::abs(reported);
  return std::abs(reported - factor * tor_value) <= tolerance;
}

}  // namespace

ReportedDesign read_report(std::string_view name, std::string_view text,
                           const LensKey& lens) {
  const SummaryLine final_diameter = summary_line(kFinalDiameter, "the final diameter");
  const SummaryLine feed_distance = summary_line(kFeedDistance, "the centre feed distance");
  const SummaryLine wavelength = summary_line(kWavelength, "the wavelength");
  const SummaryLine phase_steps = summary_line(kPhaseSteps, "the zones per wavelength");
  const std::string& title = summary_records()[static_cast<std::size_t>(title_record())];

  const ReportLines lines(name, text);
  auto line_of = [](std::size_t title_index, const SummaryLine& line) {
    return title_index + static_cast<std::size_t>(line.place.record - title_record());
  };
  std::optional<ReportedDesign> found;
  std::size_t found_title = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] != title) continue;
    const std::optional<double> diameter = lines.number(line_of(i, final_diameter), final_diameter);
    const std::optional<double> distance = lines.number(line_of(i, feed_distance), feed_distance);
    const std::optional<double> length = lines.number(line_of(i, wavelength), wavelength);
    const std::optional<double> steps = lines.number(line_of(i, phase_steps), phase_steps);
    // A summary whose numbers do not all read is not the tor file's design.
    if (!diameter || !distance || !length || !steps) continue;
    if (agrees(*diameter, lens.outer_radius, 2.0) && agrees(*distance, lens.feed_distance, 1.0)) {
      found = ReportedDesign{*diameter, *distance, *length, static_cast<std::int32_t>(*steps)};
      found_title = i;
    }
  }
  if (!found) {
    throw InputError(std::string(name) +
                     ": expected the summary of the tor file's design, with the final diameter " +
                     length_text(2.0 * lens.outer_radius) + " and the centre feed distance " +
                     length_text(lens.feed_distance));
  }
  auto fail_at = [&](const SummaryLine& line, std::string_view what) {
    fail_expected(name, static_cast<int>(line_of(found_title, line)) + 1, what);
  };
  if (found->feed_distance <= 0.0) fail_at(feed_distance, "a centre feed distance above 0");
  if (found->wavelength <= 0.0) fail_at(wavelength, "a wavelength above 0");
  if (found->phase_steps < 2) {
    fail_at(phase_steps, "at least 2 zones per wavelength for the design figures");
  }
  return *found;
}

ReportedDesign read_report_file(const std::string& path, const LensKey& lens) {
  return read_report(path, read_text_file(path), lens);
}

}  // namespace zonelens::shape
