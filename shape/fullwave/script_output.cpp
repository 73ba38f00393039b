/*
 * Reads a run's text by fixed prefixes, separators and units, working on views into the caller's
 * strings and copying out what the results keep. read_script_output() takes the gain, then the two
 * planes, then the pattern's rows, and throws at the first part that does not fit, so a caller
 * gets a complete FullWavePattern or a ScriptOutputError. stage_of_line() stands apart from it: it
 * judges one line at a time and reports a line it does not know as kOther.
 */
#include "shape/fullwave/script_output.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <vector>

namespace zonelens::shape {
namespace {

std::string text(std::string_view view) { return std::string(view); }

// The lines of `printed`, without their ends.
std::vector<std::string_view> lines_of(std::string_view printed) {
  // A final line end adds no empty line, but an empty line in between is kept: "a\n\nb\n" gives
  // "a", "" and "b". The views are valid as long as the text behind `printed` is.
  std::vector<std::string_view> lines;
  while (!printed.empty()) {
    const std::size_t end = printed.find('\n');
    std::string_view line = printed.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    // A last line without an end needs its own case: npos + 1 wraps to 0, and the same text would
    // be read again without end.
    printed = end == std::string_view::npos ? std::string_view() : printed.substr(end + 1);
  }
  return lines;
}

// A finite number, the whole of `value`.
std::optional<double> number(std::string_view value) {
  double result = 0.0;
  const std::from_chars_result read =
      std::from_chars(value.data(), value.data() + value.size(), result);
  // from_chars stops at the first character it cannot use, so the end is compared to refuse
  // "17.41x"; it also accepts "nan" and "inf", which the last test refuses. An empty value fails
  // with an error code.
  if (read.ec != std::errc() || read.ptr != value.data() + value.size() || !std::isfinite(result)) {
    return std::nullopt;
  }
  return result;
}

// The last printed line that starts with `start`, without it.
std::optional<std::string_view> last_line_after(const std::vector<std::string_view>& lines,
                                                std::string_view start) {
  // Searching from the end lets the script's closing figures win over an earlier line with the
  // same start.
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    if (line->starts_with(start)) return line->substr(start.size());
  }
  return std::nullopt;
}

// "NUMBER UNIT", or "none" for an absent figure.
std::optional<double> figure(std::string_view value, std::string_view unit, std::string_view what) {
  // There are three outcomes: "none" gives an empty result, a well-formed figure its number, and
  // anything else throws with `what` in the message.
  if (value == "none") return std::nullopt;
  // For "17.41 dBi" and "dBi" the sizes are 9 and 3, so the character at 5 must be the space and
  // number() gets the first 5 characters. The size test comes first because it keeps that index
  // from wrapping below zero.
  const bool has_unit = value.size() > unit.size() && value.ends_with(unit) &&
                        value[value.size() - unit.size() - 1] == ' ';
  const std::optional<double> read =
      has_unit ? number(value.substr(0, value.size() - unit.size() - 1)) : std::nullopt;
  if (!read) throw ScriptOutputError("the run printed no " + text(what));
  return read;
}

// The comma-separated fields of a line.
std::vector<std::string_view> fields_of(std::string_view line) {
  std::vector<std::string_view> fields;
  // An empty line gives one empty field and a trailing comma an empty last field, so a wrong
  // number of columns shows in the count.
  for (;;) {
    const std::size_t comma = line.find(',');
    fields.push_back(line.substr(0, comma));
    if (comma == std::string_view::npos) return fields;
    line = line.substr(comma + 1);
  }
}

}  // namespace

StageLine stage_of_line(std::string_view line) {
  constexpr std::string_view kStep = "on time step ";
  constexpr std::string_view kTime = "(time=";
  if (line.starts_with(kStep)) {
    const std::size_t time = line.find(kTime);
    // When "(time=" is absent this search starts at npos and finds nothing, so both tests below
    // fail and the line ends up as kOther.
    const std::size_t end = line.find(')', time);
    if (time != std::string_view::npos && end != std::string_view::npos) {
      return {RunStage::kStepping,
              text(line.substr(time + kTime.size(), end - time - kTime.size()))};
    }
  }
  if (line.starts_with("run ") && line.find(" finished at ") != std::string_view::npos) {
    return {RunStage::kFarField, ""};
  }
  return {};
}

FullWavePattern read_script_output(std::string_view printed, std::string_view pattern_csv,
                                   FullWaveSubject subject, int resolution) {
  const std::vector<std::string_view> lines = lines_of(printed);
  FullWavePattern pattern;
  pattern.subject = subject;
  pattern.resolution = resolution;
  const std::optional<std::string_view> gain = last_line_after(lines, "forward gain: ");
  const std::optional<double> gain_dbi = gain ? figure(*gain, "dBi", "forward gain") : std::nullopt;
  // Reached when the line is absent or says "none": unlike the widths and sidelobes, the gain must
  // be there. A malformed figure has already thrown inside figure(), with the same message.
  if (!gain_dbi) throw ScriptOutputError("the run printed no forward gain");
  pattern.gain_dbi = *gain_dbi;
  // The references bind to the fields of `pattern`, so the loop below fills it directly for either
  // plane.
  struct Plane {
    std::string_view name;
    std::optional<double>& width;
    std::optional<double>& sidelobe;
  };
  for (const Plane& plane : {Plane{"E plane", pattern.e_width_deg, pattern.e_sidelobe_db},
                             Plane{"H plane", pattern.h_width_deg, pattern.h_sidelobe_db}}) {
    const std::string what = text(plane.name) + " figures";
    const std::optional<std::string_view> line = last_line_after(lines, text(plane.name) + ": ");
    constexpr std::string_view kWidth = "-3 dB width ";
    constexpr std::string_view kSidelobe = ", first sidelobe ";
    const std::size_t sidelobe = line ? line->find(kSidelobe) : std::string_view::npos;
    if (!line || !line->starts_with(kWidth) || sidelobe == std::string_view::npos) {
      throw ScriptOutputError("the run printed no " + what);
    }
    // In "-3 dB width 4.80 deg, first sidelobe -15.20 dB" the prefix takes 12 characters and the
    // separator is at 20, so the 8 characters "4.80 deg" are the width and what follows the
    // separator is the sidelobe.
    plane.width = figure(line->substr(kWidth.size(), sidelobe - kWidth.size()), "deg", what);
    plane.sidelobe = figure(line->substr(sidelobe + kSidelobe.size()), "dB", what);
  }

  const std::vector<std::string_view> rows = lines_of(pattern_csv);
  const std::string key = text(subject_key(subject));
  const std::string header = "angle_deg," + key + "_e_plane_dbi," + key + "_h_plane_dbi";
  // The whole header must match, so a pattern written for another subject is refused even if its
  // numbers are well formed.
  if (rows.empty() || rows.front() != header) {
    throw ScriptOutputError("its pattern does not start with the header \"" + header + "\"");
  }
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::vector<std::string_view> fields = fields_of(rows[i]);
    std::vector<std::optional<double>> values;
    for (const std::string_view field : fields) values.push_back(number(field));
    // The first row has no angle before it to exceed. Later angles must be strictly greater, so a
    // repeated one fails.
    const bool rising = pattern.angle_deg.empty() ||
                        (values.size() == 3 && values[0] && *values[0] > pattern.angle_deg.back());
    if (values.size() != 3 || !values[0] || !values[1] || !values[2] || !rising) {
      // Rows are counted from 1 with the header as row 1, so the first data row, i = 1, is
      // reported as row 2.
      throw ScriptOutputError("row " + std::to_string(i + 1) +
                              " of its pattern is not a rising angle and two gains");
    }
    pattern.angle_deg.push_back(*values[0]);
    pattern.e_plane_dbi.push_back(*values[1]);
    pattern.h_plane_dbi.push_back(*values[2]);
  }
  if (pattern.angle_deg.size() < 2 || pattern.angle_deg.front() != 0.0) {
    throw ScriptOutputError("its pattern does not run from the axis outwards");
  }
  return pattern;
}

}  // namespace zonelens::shape
