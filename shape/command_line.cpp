#include "shape/command_line.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "shape/stl_writer.h"

namespace zonelens::shape {
namespace {

std::string text(std::string_view view) { return std::string(view); }

// Reads the whole of `value` as a number of type T.
template <typename T>
std::optional<T> whole_number(std::string_view value) {
  T number{};
  const std::from_chars_result result =
      std::from_chars(value.data(), value.data() + value.size(), number);
  if (result.ec != std::errc() || result.ptr != value.data() + value.size()) {
    return std::nullopt;
  }
  return number;
}

double density_of(std::string_view value) {
  const std::optional<double> density = whole_number<double>(value);
  if (!density || !std::isfinite(*density) || *density <= 0.0) {
    throw UsageError("--density needs a number of grams per cubic centimetre above 0, not \"" +
                     text(value) + "\"");
  }
  return *density;
}

double axial_scale_of(std::string_view value) {
  const std::optional<double> scale = whole_number<double>(value);
  if (!scale || !std::isfinite(*scale) || *scale <= 0.0) {
    throw UsageError("--svg-axial-scale needs a number above 0, not \"" + text(value) + "\"");
  }
  return *scale;
}

int segments_of(std::string_view value) {
  const std::optional<int> segments = whole_number<int>(value);
  if (!segments || *segments < kMinSegments || *segments > kMaxSegments) {
    throw UsageError("--segments needs a whole number from " + std::to_string(kMinSegments) +
                     " to " + std::to_string(kMaxSegments) + ", not \"" + text(value) + "\"");
  }
  return *segments;
}

// Sets an option that may be given once.
template <typename T>
void set_once(std::optional<T>& option, T value, std::string_view name) {
  if (option) throw UsageError(text(name) + " is given twice");
  option = std::move(value);
}

}  // namespace

CommandLine parse_command_line(std::span<const std::string_view> arguments) {
  CommandLine command;
  ShapeOptions& options = command.options;
  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (options_ended || !argument.starts_with("-") || argument == "-") {
      if (!options.tor_path.empty()) {
        throw UsageError("one tor file only, not \"" + options.tor_path + "\" and \"" +
                         text(argument) + "\"");
      }
      if (argument.empty()) throw UsageError("the tor file's name is empty");
      options.tor_path = argument;
      continue;
    }
    if (argument == "--") {
      options_ended = true;
      continue;
    }
    if (!argument.starts_with("--")) throw UsageError("unknown option " + text(argument));
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    std::optional<std::string_view> attached;
    if (equals != std::string_view::npos) attached = argument.substr(equals + 1);

    if (name == "--help" || name == "--version" || name == "--info") {
      if (attached) throw UsageError(text(name) + " takes no value");
      if (name == "--help") return {CommandLine::Action::kHelp, {}};
      if (name == "--version") return {CommandLine::Action::kVersion, {}};
      if (options.info) throw UsageError("--info is given twice");
      options.info = true;
      continue;
    }
    const bool takes_value = name == "--svg" || name == "--stl" || name == "--dxf" ||
                             name == "--openems" || name == "--meep" || name == "--report" ||
                             name == "--density" || name == "--segments" ||
                             name == "--svg-axial-scale";
    if (!takes_value) throw UsageError("unknown option " + text(name));
    if (!attached && i + 1 == arguments.size()) {
      throw UsageError(text(name) + " needs a value");
    }
    const std::string_view value = attached ? *attached : arguments[++i];
    if (value.empty()) throw UsageError(text(name) + " needs a value");
    if (name == "--density") {
      set_once(options.density, density_of(value), name);
    } else if (name == "--segments") {
      set_once(options.segments, segments_of(value), name);
    } else if (name == "--svg-axial-scale") {
      set_once(options.svg_axial_scale, axial_scale_of(value), name);
    } else {
      std::optional<std::string>& path = name == "--svg"       ? options.svg_path
                                         : name == "--stl"     ? options.stl_path
                                         : name == "--dxf"     ? options.dxf_path
                                         : name == "--openems" ? options.openems_path
                                         : name == "--meep"    ? options.meep_path
                                                               : options.report_path;
      set_once(path, text(value), name);
    }
  }
  if (options.tor_path.empty()) throw UsageError("the tor file is missing");
  if (options.report_path && !options.info && !options.meep_path) {
    throw UsageError("--report needs --info or --meep");
  }
  if (options.meep_path && !options.report_path) {
    throw UsageError("--meep needs --report, for the design's wavelength");
  }
  if (options.density && !options.info) throw UsageError("--density needs --info");
  if (options.segments && !options.stl_path) throw UsageError("--segments needs --stl");
  if (options.svg_axial_scale && !options.svg_path) {
    throw UsageError("--svg-axial-scale needs --svg");
  }
  if (!options.svg_path && !options.stl_path && !options.dxf_path && !options.openems_path &&
      !options.meep_path && !options.info) {
    throw UsageError("nothing to make: give --svg, --stl, --dxf, --openems, --meep or --info");
  }
  return command;
}

std::string help_text() {
  return "Usage: zonelens-shape LENS.tor [--svg OUT.svg] [--stl OUT.stl] [--dxf OUT.dxf]\n"
         "                      [--openems OUT.xml] [--meep OUT.py] [--info]\n"
         "                      [--report REPORT.txt]\n"
         "                      [--density G_PER_CM3] [--segments N]\n"
         "                      [--svg-axial-scale K]\n"
         "Reads a tor file exported by zonelens and makes from it:\n"
         "  --svg OUT.svg        a to-scale SVG drawing of the lens's cross-section,\n"
         "                       the feed point and the focal distance\n"
         "  --stl OUT.stl        a binary STL solid of revolution, in millimetres\n"
         "  --dxf OUT.dxf        the closed profile as one DXF LWPOLYLINE\n"
         "  --openems OUT.xml    a CSXCAD geometry file for openEMS\n"
         "  --meep OUT.py        a full-wave check of the lens: a script for\n"
         "                       /usr/bin/python3 with python3-meep (needs --report)\n"
         "  --info               the lens's figures on standard output\n"
         "  --report REPORT.txt  the designer's report of the same design: with --info\n"
         "                       its figures, with --meep its wavelength\n"
         "  --density G_PER_CM3  with --info: the mass for this density\n"
         "  --segments N         with --stl: segments of the turn, " +
         std::to_string(kMinSegments) + " to " + std::to_string(kMaxSegments) +
         " (default " + std::to_string(default_segments()) +
         ",\n"
         "                       a chord error below 0.1% of the diameter)\n"
         "  --svg-axial-scale K  with --svg: draw the axial direction K times\n"
         "                       stretched, for thin lenses\n"
         "  --help               show this help and exit\n"
         "  --version            show the version and exit\n"
         "Exit status: 0 done, 1 a bad input file or an output that cannot be\n"
         "written, 2 a usage error.\n";
}

}  // namespace zonelens::shape
