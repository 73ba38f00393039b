// The options of zonelens-explore in one table that the parser and the
// help both read.
#include "explore/explore_options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "shape/lens/feed_option.h"
#include "shape/text/number_text.h"

namespace zonelens::explore {
namespace {

// The focal-distance ranges' count when none is given.
constexpr int kDefaultRangeCount = 10;
// The most values one range or list gives.
constexpr int kMaxValues = 10000;

// What the parser keeps while it reads.
struct Reading {
  // The setters fill this while the arguments are read, and parse_command_line moves it into the
  // result once the checks on the whole line have passed.
  ExploreOptions options;
  std::optional<std::string> focal_distance;  // the range text, read once the radius is known
  // Kept as typed, because a ratio turns into a distance only with the radius, and --radius may
  // come later on the line.
  std::optional<std::string> f_over_d;
};

// Starts from a string rather than a literal, so that the view can be appended. A quotation mark
// inside the value is shown as it stands, not escaped.
std::string quoted(std::string_view value) {
  std::string text(1, '"');
  text += value;
  text += '"';
  return text;
}

// Never returns, which callers rely on: after a failed test they go straight on to dereference the
// optional that the test covered.
[[noreturn]] void refuse(std::string_view option, std::string_view value, std::string_view needs) {
  throw UsageError(std::string(option) + " needs " + std::string(needs) + ", not " + quoted(value));
}

// "Whole" means that the entire text must be one number, not that it is an integer: "1.5" is
// taken, while "12mm", "" and " 3" give nothing.
std::optional<double> whole_number(std::string_view text) {
  double number = 0.0;
  const std::from_chars_result result =
      std::from_chars(text.data(), text.data() + text.size(), number);
  // The pointer test catches text left over after a number. The finite test is needed as well,
  // since from_chars reads "inf" and "nan" without an error.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size() ||
      !std::isfinite(number)) {
    return std::nullopt;
  }
  return number;
}

// A number of the option that `accepts`, as the designer reads it: in
// single precision.
float number_of(std::string_view option, std::string_view value, bool (*accepts)(double),
                std::string_view needs) {
  const std::optional<double> number = whole_number(value);
  // The range test sees the double, and the last test sees what is stored: 1e39 is a finite double
  // but lies beyond single precision, so it is refused here rather than kept as infinity.
  if (!number || !accepts(*number) || !std::isfinite(static_cast<float>(*number))) {
    refuse(option, value, needs);
  }
  return static_cast<float>(*number);
}

bool above_zero(double x) { return x > 0.0; }
bool at_least_zero(double x) { return x >= 0.0; }
bool share(double x) { return x >= 0.0 && x <= 1.0; }
bool at_least_two(double x) { return x >= 2.0; }
// Sets no range of its own; whole_number has already turned away whatever is not finite.
bool any_number(double) { return true; }

// "LOW:HIGH[:N]" (`count_optional`) or, for a list, also "A,B,C": the
// values in the order given, LOW to HIGH in N equal steps.
std::vector<double> values_of(std::string_view option, std::string_view value, bool count_optional,
                              bool (*accepts)(double), std::string_view needs) {
  // The form the option expects goes into every refusal below, so the message shows how to write
  // the value as well as its limits.
  const std::string form = count_optional ? "LOW:HIGH[:N] of " : "A,B,... or LOW:HIGH:N of ";
  const std::string what = form + std::string(needs);
  std::vector<std::string_view> parts;
  // A colon anywhere selects the range form, and an option with an optional count has no other
  // form. So "5" is a list of one value for --min-thickness, but a range with too few parts for
  // --focal-distance.
  const char separator = value.find(':') != std::string_view::npos || count_optional ? ':' : ',';
  // Empty pieces are kept: "1,,2" splits into "1", "" and "2", and the empty one is then refused
  // as a number instead of being skipped.
  for (std::size_t start = 0;;) {
    const std::size_t end = value.find(separator, start);
    parts.push_back(value.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  std::vector<double> values;
  if (separator == ',') {
    for (std::string_view part : parts) {
      const std::optional<double> number = whole_number(part);
      if (!number || !accepts(*number)) refuse(option, value, what);
      values.push_back(*number);
    }
    if (values.size() > static_cast<std::size_t>(kMaxValues)) refuse(option, value, what);
    return values;
  }
  // Two parts will do only where the count may be left out; a list option written as LOW:HIGH is
  // refused, because it has no default count.
  if (parts.size() < 2 || parts.size() > 3 || (parts.size() == 2 && !count_optional)) {
    refuse(option, value, what);
  }
  const std::optional<double> low = whole_number(parts[0]);
  const std::optional<double> high = whole_number(parts[1]);
  int count = kDefaultRangeCount;
  if (parts.size() == 3) {
    const std::from_chars_result result =
        std::from_chars(parts[2].data(), parts[2].data() + parts[2].size(), count);
    // A count that overflows leaves the default of 10 in place, and "5x" leaves 5, so both are
    // turned into 0 for the range check below to refuse.
    if (result.ec != std::errc() || result.ptr != parts[2].data() + parts[2].size()) count = 0;
  }
  // The null tests come first, so low and high are dereferenced only when both were read. A count
  // of 1 is accepted only when the two ends are equal, since a single value cannot stand for both.
  if (!low || !high || !accepts(*low) || !accepts(*high) || *high < *low || count < 1 ||
      count > kMaxValues || (count == 1 && *low != *high)) {
    refuse(option, value, what + " with LOW <= HIGH and N from 1 to " + std::to_string(kMaxValues));
  }
  for (int i = 0; i < count; ++i) {
    // N counts the values, not the gaps, so the step is the span over N - 1: 10:20:5 gives 10,
    // 12.5, 15, 17.5 and 20. A count of 1 is handled apart because it would divide by zero.
    values.push_back(count == 1 ? *low : *low + (*high - *low) * i / (count - 1));
  }
  return values;
}

// Narrows the values in their order. The option and the typed text are passed along only for the
// message of a refusal.
std::vector<float> single_precision(std::string_view option, std::string_view value,
                                    const std::vector<double>& values) {
  std::vector<float> floats;
  for (double v : values) {
    // Tested again here because the values may have been computed since they were read: a ratio
    // times the diameter can leave single precision even when the ratio itself is small.
    if (!std::isfinite(static_cast<float>(v))) refuse(option, value, "values a design can hold");
    floats.push_back(static_cast<float>(v));
  }
  return floats;
}

using Setter = void (*)(Reading& reading, std::string_view option, std::string_view value);

// One option: its name, how the help shows its value (empty when it
// takes none), its help, and what it sets.
struct Option {
  // Includes the two dashes and is compared in full with what the user typed.
  std::string_view name;
  std::string_view value;
  // May hold line breaks; help_text indents each line to the help column.
  std::string_view help;
  // Null marks an option that takes no value and ends the parse at once, as --help and --version
  // do.
  Setter sets;
  // Defaults to false, so only the entries that must be given name it. The two focal-distance
  // options leave it out because either one will do.
  bool required = false;
};

// Serves all four feed options, which write the same field; parse_command_line therefore refuses
// more than one of them. The reader's own exception is turned into UsageError, the one type this
// parser reports.
void set_feed(Reading& r, std::string_view option, std::string_view value) {
  try {
    r.options.feed = shape::read_feed_option(option, value);
  } catch (const shape::FeedValueError& error) {
    throw UsageError(error.what());
  }
}

// The order here is the order of the help, and also decides which missing option is reported
// first. A new entry reaches both the parser and the option list of the help, but the feed names,
// the --help test and the usage lines are spelled out in the functions below. The lambdas capture
// nothing, so they convert to plain function pointers.
const Option kOptions[] = {
    {"--permittivity", "E", "relative permittivity of the lens material",
     [](Reading& r, std::string_view o, std::string_view v) {
       r.options.permittivity = number_of(o, v, any_number, "a number");
     },
     true},
    {"--radius", "R", "lens radius",
     [](Reading& r, std::string_view o, std::string_view v) {
       r.options.lens_radius = number_of(o, v, above_zero, "a length above 0");
     },
     true},
    {"--wavelength", "L", "operating wavelength, in the lens's unit",
     [](Reading& r, std::string_view o, std::string_view v) {
       r.options.wavelength = number_of(o, v, above_zero, "a length above 0");
     },
     true},
    {"--unit", "in|ft|mm|m", "the length unit of the tor file (default mm)",
     [](Reading& r, std::string_view o, std::string_view v) {
       constexpr std::string_view kUnits[] = {"in", "ft", "mm", "m"};
       const auto found = std::ranges::find(kUnits, v);
       if (found == std::end(kUnits)) refuse(o, v, "one of in, ft, mm, m");
       // The position in kUnits plus one is the choice number, so the order of that array must
       // match ExploreOptions: "mm" is at index 2 and gives 3, the default.
       r.options.unit_choice = static_cast<std::int32_t>(found - std::begin(kUnits)) + 1;
     }},
    {"--focal-distance", "LOW:HIGH[:N]",
     "focal distances to try (N of them, default 10);\nthis or --f-over-d",
     [](Reading& r, std::string_view, std::string_view v) { r.focal_distance = std::string(v); }},
    {"--f-over-d", "LOW:HIGH[:N]", "focal distances as ratios to the lens diameter",
     [](Reading& r, std::string_view, std::string_view v) { r.f_over_d = std::string(v); }},
    {"--zones-per-wavelength", "LIST", "values of P to try (at least 2 each)",
     [](Reading& r, std::string_view o, std::string_view v) {
       // Both forms end up here in the order given: "3,4,6" gives those three values, and "2:8:4"
       // gives 2, 4, 6 and 8.
       r.options.zones_per_wavelength =
           single_precision(o, v, values_of(o, v, false, at_least_two, "numbers of at least 2"));
     },
     true},
    {"--feed-share", "LIST", "shares of the zoning on the feed side, 0 to 1\n(default 0.5)",
     [](Reading& r, std::string_view o, std::string_view v) {
       r.options.feed_shares =
           single_precision(o, v, values_of(o, v, false, share, "numbers from 0 to 1"));
     }},
    {"--min-thickness", "LIST", "minimum lens thicknesses to try",
     [](Reading& r, std::string_view o, std::string_view v) {
       r.options.min_thicknesses =
           single_precision(o, v, values_of(o, v, false, at_least_zero, "lengths of at least 0"));
     },
     true},
    {"--max-diameter", "D", "keep only designs whose final diameter is at most D",
     [](Reading& r, std::string_view o, std::string_view v) {
       // Rounded to single precision before it is widened to the optional double. A limit of 0.1
       // is thus the same number as a float diameter of 0.1, and the two compare equal.
       r.options.max_diameter = number_of(o, v, above_zero, "a length above 0");
     }},
    {"--max-thickness", "T", "keep only designs no zone of which is thicker than T",
     [](Reading& r, std::string_view o, std::string_view v) {
       r.options.max_thickness = number_of(o, v, above_zero, "a length above 0");
     }},
    {"--min-zone-width", "W", "keep only designs no zone of which is narrower than W",
     [](Reading& r, std::string_view o, std::string_view v) {
       r.options.min_zone_width = number_of(o, v, above_zero, "a length above 0");
     }},
    {shape::kFeedTaperOption, "DB", "a cos^q feed DB below its peak at the rim (default 10)",
     set_feed},
    {shape::kFeedQOption, "QE[,QH]", "a cos^q feed of these exponents in the E and H planes",
     set_feed},
    {shape::kFeedOption, "dipole", "a small transverse dipole feed", set_feed},
    {shape::kFeedPatternOption, "FEED.csv",
     "a tabulated feed, rows of angle (degrees), E and H\namplitude (dB), optional phase",
     set_feed},
    {"--loss-tangent", "T", "the material's loss tangent, 0 to 1 (default 0)",
     [](Reading& r, std::string_view o, std::string_view v) {
       // Read directly and not through number_of, since the loss tangent is kept in double
       // precision.
       const std::optional<double> tangent = whole_number(v);
       if (!tangent || !(*tangent >= 0.0 && *tangent <= shape::kGreatestLossTangent)) {
         refuse(o, v, "a number from 0 to " + shape::shortest_text(shape::kGreatestLossTangent));
       }
       r.options.loss_tangent = *tangent;
     }},
    {"--steps", "designer|lambda-p|both",
     "which lens ranks the designs: the designer's steps,\nsteps of lambda/P, or the better "
     "(default designer)",
     [](Reading& r, std::string_view o, std::string_view v) {
       if (v == "designer") {
         r.options.steps = Steps::kDesigner;
       } else if (v == "lambda-p") {
         r.options.steps = Steps::kLambdaP;
       } else if (v == "both") {
         r.options.steps = Steps::kBoth;
       } else {
         refuse(o, v, "designer, lambda-p or both");
       }
     }},
    {"--objective", "gain|efficiency|sidelobe",
     "what ranks the designs: the highest gain or\nefficiency, or the lowest first sidelobe "
     "(default gain)",
     [](Reading& r, std::string_view o, std::string_view v) {
       if (v == "gain") {
         r.options.objective = Objective::kGain;
       } else if (v == "efficiency") {
         r.options.objective = Objective::kEfficiency;
       } else if (v == "sidelobe") {
         r.options.objective = Objective::kSidelobe;
       } else {
         refuse(o, v, "gain, efficiency or sidelobe");
       }
     }},
    {"--jobs", "N", "designs worked out at once (default: every core)",
     [](Reading& r, std::string_view o, std::string_view v) {
       unsigned jobs = 0;
       const std::from_chars_result result = std::from_chars(v.data(), v.data() + v.size(), jobs);
       // Zero is refused although it is the field's default: "every core" is asked for by leaving
       // the option out. A minus sign does not read as an unsigned number, so it is refused too.
       if (result.ec != std::errc() || result.ptr != v.data() + v.size() || jobs < 1 ||
           jobs > 1024) {
         refuse(o, v, "a whole number from 1 to 1024");
       }
       r.options.jobs = jobs;
     }},
    {"--csv", "OUT.csv", "every design and its figures",
     [](Reading& r, std::string_view, std::string_view v) { r.options.outputs.csv = v; }},
    {"--map", "OUT.svg", "gain against F/D, one curve per P and share",
     [](Reading& r, std::string_view, std::string_view v) { r.options.outputs.map = v; }},
    {"--html", "OUT.html", "the map and the best designs in one page",
     [](Reading& r, std::string_view, std::string_view v) { r.options.outputs.html = v; }},
    {"--best-answers", "OUT.ans", "the designer's answer file of the best design",
     [](Reading& r, std::string_view, std::string_view v) { r.options.outputs.best_answers = v; }},
    {"--help", "", "print this help and exit", nullptr},
    {"--version", "", "print the version and exit", nullptr},
};

// Matches the full name only, so an abbreviation is unknown. The pointer leads into the static
// table and stays valid; null means no such option.
const Option* option_named(std::string_view name) {
  for (const Option& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

}  // namespace

// Works in two stages. The loop runs each option's setter from left to right; then come the checks
// that need the whole line: required options, a single feed, and the focal distances, which may
// depend on the radius.
CommandLine parse_command_line(std::span<const std::string_view> arguments) {
  CommandLine command;
  Reading reading;
  // Names seen so far, as views into the arguments. Used for repeats in the loop and, after it,
  // for missing options and the feed count.
  std::vector<std::string_view> given;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // Only arguments in an option's place are tested. A value is consumed together with its option
    // further down, so the -2 of "--permittivity -2" never gets here.
    if (!argument.starts_with("--")) {
      throw UsageError("unexpected argument " + quoted(argument) + ": every input is an option");
    }
    // Only the first equals sign splits the argument, so "--csv=a=b.csv" names the file a=b.csv.
    // Without one, substr takes the whole argument as the name.
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const Option* option = option_named(name);
    if (option == nullptr) throw UsageError("unknown option " + std::string(name));
    if (std::ranges::find(given, name) != given.end()) {
      throw UsageError(std::string(name) + " is given twice");
    }
    given.push_back(name);
    if (option->sets == nullptr) {
      if (equals != std::string_view::npos) throw UsageError(std::string(name) + " takes no value");
      command.action =
          name == "--help" ? CommandLine::Action::kHelp : CommandLine::Action::kVersion;
      // Returns before the check for required options, so --help works alone. Arguments after it
      // are not read, while an error before it has already been thrown.
      return command;
    }
    std::string_view value;
    if (equals != std::string_view::npos) {
      value = argument.substr(equals + 1);
    } else if (i + 1 < arguments.size()) {
      // Advancing i here keeps the loop from reading the value as the next option.
      value = arguments[++i];
    } else {
      throw UsageError(std::string(name) + " needs a value");
    }
    // Covers both "--csv=" and an empty argument after the name, so no setter is handed an empty
    // value.
    if (value.empty()) throw UsageError(std::string(name) + " needs a value");
    option->sets(reading, name, value);
  }
  for (const Option& option : kOptions) {
    if (option.required && std::ranges::find(given, option.name) == given.end()) {
      throw UsageError(std::string(option.name) + " is missing");
    }
  }
  // Repeats of one name were refused in the loop, so a count above 1 means two different feed
  // options. A count of 0 is fine and leaves the default feed.
  const int feeds = static_cast<int>(std::ranges::count_if(given, [](std::string_view name) {
    return name == shape::kFeedTaperOption || name == shape::kFeedQOption ||
           name == shape::kFeedOption || name == shape::kFeedPatternOption;
  }));
  if (feeds > 1) throw UsageError("give one feed");
  ExploreOptions& options = reading.options;
  if (reading.focal_distance && reading.f_over_d) {
    throw UsageError("give --focal-distance or --f-over-d, not both");
  }
  if (reading.focal_distance) {
    options.focal_distances =
        single_precision("--focal-distance", *reading.focal_distance,
                         values_of("--focal-distance", *reading.focal_distance, true, above_zero,
                                   "lengths above 0"));
  } else if (reading.f_over_d) {
    std::vector<double> distances;
    for (double ratio :
         values_of("--f-over-d", *reading.f_over_d, true, above_zero, "ratios above 0")) {
      // The required check above has made sure that the radius is set. With a radius of 100, a
      // ratio of 0.75 gives a distance of 150.
      distances.push_back(ratio * (2.0 * options.lens_radius));
    }
    // Passes the typed ratios, not the computed distances, so that a refusal quotes what the user
    // wrote.
    options.focal_distances = single_precision("--f-over-d", *reading.f_over_d, distances);
  } else {
    throw UsageError("--focal-distance or --f-over-d is missing");
  }
  // Filled in only now, because an empty list would leave the grid without a single combination.
  if (options.feed_shares.empty()) options.feed_shares = {0.5f};
  command.options = std::move(options);
  return command;
}

std::string help_text() {
  std::string text =
      "usage: " + std::string(kProgramName) +
      " --permittivity E --radius R --wavelength L\n"
      "         (--focal-distance LOW:HIGH[:N] | --f-over-d LOW:HIGH[:N])\n"
      "         --zones-per-wavelength LIST --min-thickness LIST [option ...]\n"
      "Tries every combination of focal distance, zones per wavelength, feed-side\n"
      "share and minimum thickness with the designer's own zone geometry, predicts\n"
      "each lens as zonelens-shape does, and lists the ten best on standard output.\n"
      "A LIST is comma-separated values or LOW:HIGH:N; lengths are in the lens's unit.\n\n";
  for (const Option& option : kOptions) {
    std::string head = "  " + std::string(option.name);
    if (!option.value.empty()) {
      head += ' ';
      head += option.value;
    }
    constexpr std::size_t kHelpColumn = 32;
    std::string_view help = option.help;
    bool first = true;
    while (true) {
      const std::size_t end = help.find('\n');
      const std::string_view line = help.substr(0, end);
      if (first) {
        text += head;
        // A long head takes a line of its own.
        if (head.size() + 1 >= kHelpColumn) text += '\n';
        // Pads to column 32: "  --radius R" has 12 characters and gets 20 spaces. The
        // --focal-distance head has 31, which would leave a single space, so it stands alone and
        // its help starts on the next line after 32 spaces.
        text.append(head.size() + 1 < kHelpColumn ? kHelpColumn - head.size() : kHelpColumn, ' ');
      } else {
        text += std::string(kHelpColumn, ' ');
      }
      text += std::string(line) + "\n";
      first = false;
      // Tested after the line is written, so the last piece, or a help text with no break at all,
      // is still printed.
      if (end == std::string_view::npos) break;
      help = help.substr(end + 1);
    }
  }
  text +=
      "\nExit status: 0 when the run is done, 1 when an input does not read or an output\n"
      "cannot be written, 2 for a bad command line.\n";
  return text;
}

}  // namespace zonelens::explore
