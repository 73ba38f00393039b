/*
 * Turns the command's arguments into a CommandLine and writes the help, both from one table of
 * options. Each table entry gives an option's name, value and help and what it sets: a setter that
 * checks the value and stores it in ShapeOptions, an output file, or an action that ends the
 * parse. The parse marks the entries given and checks their needs only after the last argument, so
 * options may come in any order. It then lists the outputs and works out whether the run predicts
 * and whether it reads the report. Arguments that cannot be taken are refused with UsageError.
 */
#include "shape/command_line.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <system_error>

#include "shape/lens/feed_offset.h"
#include "shape/lens/feed_option.h"
#include "shape/text/number_text.h"

namespace zonelens::shape {
namespace {

// Lets a view be joined with + to the strings of the messages and the help.
std::string text(std::string_view view) { return std::string(view); }

// Reads the whole of `value` as a number of type T.
template <typename T>
std::optional<T> whole_number(std::string_view value) {
  // Given a value at once, since std::from_chars leaves its argument untouched when it fails.
  T number{};
  // std::from_chars uses no locale and takes neither leading blanks nor a plus sign. For a double
  // it does read "inf" and "nan", so a setter has to refuse those itself through its range test or
  // std::isfinite.
  const std::from_chars_result result =
      std::from_chars(value.data(), value.data() + value.size(), number);
  // The error code catches text that is no number and one too large for T; the end pointer catches
  // what is left over. Read as an int, "8.5" stops at the point and "12x" at the x, and both give
  // nothing rather than 8 or 12.
  if (result.ec != std::errc() || result.ptr != value.data() + value.size()) {
    return std::nullopt;
  }
  return number;
}

// The value goes unnamed because a switch has none: the parser hands such a setter an empty view,
// and the parameter is there only to fit the signature that all setters share.
void set_info(ShapeOptions& options, std::string_view) { options.info = true; }

// Only the path is kept here. Whether the run reads the report is settled at the end of the parse
// by reads_report, from the other options given.
void set_report(ShapeOptions& options, std::string_view path) { options.report_path = path; }

// The densities and axial stretches taken: from a thousandth (less than
// air's density, a thousandfold squeeze) to a thousand (forty times the
// densest element's, a thousandfold stretch), so that the mass and the
// drawing's coordinates stay numbers that a figure can show.
constexpr double kLeastFactor = 0.001;
constexpr double kGreatestFactor = 1000.0;
// The same bounds in words, for the messages of --density and --svg-axial-scale. They are written
// out by hand, so a change to either constant has to be made here too.
constexpr std::string_view kFactorRange = "from 0.001 to 1000";

// False for a value that could not be read, and for NaN, which fails both comparisons; the
// infinities fall outside the bounds. The bounds themselves are taken.
bool in_factor_range(const std::optional<double>& value) {
  return value && *value >= kLeastFactor && *value <= kGreatestFactor;
}

void set_density(ShapeOptions& options, std::string_view value) {
  const std::optional<double> density = whole_number<double>(value);
  // Has to come before the value is used: an unreadable number arrives as an empty optional, which
  // the test turns into the same message as one out of range.
  if (!in_factor_range(density)) {
    throw UsageError("--density needs a number of grams per cubic centimetre " +
                     text(kFactorRange) + ", not \"" + text(value) + "\"");
  }
  options.density = *density;
}

// Reads a whole number from `least` to `greatest` for `option`.
int whole_number_in(std::string_view option, std::string_view value, int least, int greatest) {
  // Read as an int, so "64.0" and "1e2" are refused although their values are whole, and a number
  // too large for an int is refused like one above `greatest`.
  const std::optional<int> number = whole_number<int>(value);
  // The tests run left to right, so *number is read only when there is one. Both bounds are taken.
  if (!number || *number < least || *number > greatest) {
    throw UsageError(text(option) + " needs a whole number from " + std::to_string(least) + " to " +
                     std::to_string(greatest) + ", not \"" + text(value) + "\"");
  }
  return *number;
}

// The bounds live outside this function and are also printed in the help of --segments, so the
// message and the help follow when they change.
void set_segments(ShapeOptions& options, std::string_view value) {
  options.segments = whole_number_in("--segments", value, kMinSegments, kMaxSegments);
}

// Shares the range of --density, so 1 leaves the drawing unstretched, 0.001 squeezes it a
// thousandfold, and 0 or a negative scale is refused.
void set_svg_axial_scale(ShapeOptions& options, std::string_view value) {
  const std::optional<double> scale = whole_number<double>(value);
  if (!in_factor_range(scale)) {
    throw UsageError("--svg-axial-scale needs a number " + text(kFactorRange) + ", not \"" +
                     text(value) + "\"");
  }
  options.svg_axial_scale = *scale;
}

// Sets the feed that a feed option gives.
template <const std::string_view& kOption>
void set_feed(ShapeOptions& options, std::string_view value) {
  // The setter's signature carries no option name, so each feed option has its own instance with
  // the name as template argument, and read_feed_option learns from it which form the value takes.
  // A second feed option would overwrite the first here; check_needs refuses the pair after the
  // last argument.
  try {
    options.feed = read_feed_option(kOption, value);
  } catch (const FeedValueError& error) {
    // Passed on as UsageError with the words unchanged, so that a bad feed value reaches the
    // caller as the same type as any other bad option value.
    throw UsageError(error.what());
  }
}

void set_loss_tangent(ShapeOptions& options, std::string_view value) {
  const std::optional<double> tangent = whole_number<double>(value);
  // Written as the negation of being in range so that NaN is refused: both of its comparisons are
  // false, whereas a test for below 0 or above the greatest would let it pass.
  if (!tangent || !(*tangent >= 0.0 && *tangent <= kGreatestLossTangent)) {
    throw UsageError("--loss-tangent needs a number from 0 to " +
                     shortest_text(kGreatestLossTangent) + ", not \"" + text(value) + "\"");
  }
  options.loss_tangent = *tangent;
}

// Sets a flag of its own, apart from the one for oblique steps. Nothing here stops both from being
// set; check_needs does, with "give one step correction".
void set_corrected_steps(ShapeOptions& options, std::string_view) {
  options.corrected_steps = true;
}

void set_oblique_steps(ShapeOptions& options, std::string_view) { options.oblique_steps = true; }

// The angle steps taken: from a hundredth of a degree (18001 rows) to the
// whole half turn (the axis and the back alone).
constexpr double kLeastAngleStep = 0.01;
constexpr double kGreatestAngleStep = 180.0;

// The step need not divide 180 evenly: 7, for instance, is taken as it stands, since only the
// range is checked here.
void set_angle_step(ShapeOptions& options, std::string_view value) {
  const std::optional<double> step = whole_number<double>(value);
  // Negated for the same reason as in set_loss_tangent: NaN fails the inner test and is refused.
  // The lower bound also keeps out 0, with which a table of angles would never advance.
  if (!step || !(*step >= kLeastAngleStep && *step <= kGreatestAngleStep)) {
    throw UsageError("--angle-step needs a number of degrees from " +
                     shortest_text(kLeastAngleStep) + " to " + shortest_text(kGreatestAngleStep) +
                     ", not \"" + text(value) + "\"");
  }
  options.angle_step_deg = *step;
}

void set_full_wave(ShapeOptions& options, std::string_view value) {
  struct Choice {
    std::string_view name;
    FullWaveChoice choice;
  };
  // The names are matched whole and in lower case. One added here has to be added by hand to the
  // message below and to the option's help as well.
  static constexpr Choice kChoices[] = {{"designed", FullWaveChoice::kDesigned},
                                        {"corrected", FullWaveChoice::kCorrected},
                                        {"both", FullWaveChoice::kBoth},
                                        {"feed", FullWaveChoice::kFeedAlone}};
  // Searches by the name member, so `found` points at a whole Choice, or at the end of the array
  // when no name matches.
  const auto found = std::ranges::find(kChoices, value, &Choice::name);
  if (found == std::end(kChoices)) {
    throw UsageError("--full-wave needs designed, corrected, both or feed, not \"" + text(value) +
                     "\"");
  }
  options.full_wave = found->choice;
  // What the run measures is listed beside the prediction, as --info
  // lists it.
  options.info = true;
  // Set here because the last loop of parse_command_line derives this flag from the kind of
  // product an option makes, and --full-wave names none in the table. That loop only ever turns
  // the flag on, so the value survives it.
  options.predicts = true;
}

// At least one process; that --full-wave is given too is left to check_needs, as --full-wave may
// still follow on the line.
void set_full_wave_processes(ShapeOptions& options, std::string_view value) {
  options.full_wave_processes =
      whole_number_in("--full-wave-processes", value, 1, kGreatestFullWaveProcesses);
}

// The upper bound matters to the run's length: as the help says, the time grows as the cube of
// this number, so doubling it costs about eight times as much.
void set_resolution(ShapeOptions& options, std::string_view value) {
  options.resolution =
      whole_number_in("--resolution", value, kLeastResolution, kGreatestResolution);
}

// LOW:HIGH or LOW:HIGH:N, each read whole, N `default_count` when not
// given; nothing where the value is not of that form.
struct NumberRange {
  // As read, with only the form checked: the ends may be equal, reversed, infinite or NaN.
  // set_band and set_defocus each apply their own limits.
  double low;
  double high;
  // May be zero or negative as read; both callers refuse fewer than 2.
  int count;
};

std::optional<NumberRange> number_range(std::string_view value, int default_count) {
  std::vector<std::string_view> parts;
  // Cuts the value at its colons. "0.9:1.1:5" gives "0.9", "1.1" and "5"; a value without a colon
  // gives a single part, and "1:2:" gives an empty third part, which then fails to read as a
  // number.
  for (std::size_t start = 0;;) {
    const std::size_t colon = value.find(':', start);
    // At the last part `colon` is npos, and npos - start is still at least the length left, so
    // substr takes the rest. The part has to be pushed before the break or the last one would be
    // lost.
    parts.push_back(value.substr(start, colon - start));
    if (colon == std::string_view::npos) break;
    start = colon + 1;
  }
  // One part is no range, and four or more would leave text unread.
  if (parts.size() != 2 && parts.size() != 3) return std::nullopt;
  const std::optional<double> low = whole_number<double>(parts[0]);
  const std::optional<double> high = whole_number<double>(parts[1]);
  // The default stands in only when the third part is absent. A third part that is there but
  // unreadable makes the whole value fail instead of falling back to the default.
  const std::optional<int> count =
      parts.size() == 3 ? whole_number<int>(parts[2]) : std::optional<int>(default_count);
  if (!low || !high || !count) return std::nullopt;
  return NumberRange{*low, *high, *count};
}

// The bands taken: up to ten times the design frequency (ten times the
// rays of the design frequency's prediction) in up to 1001 frequencies.
constexpr double kHighestBandFrequency = 10.0;
constexpr int kMostBandFrequencies = 1001;

// LOW:HIGH[:N], relative frequencies with 0 < LOW < HIGH.
void set_band(ShapeOptions& options, std::string_view value) {
  // The default count is passed in because the two ranges differ in it: "0.8:1.2" here becomes 0.8
  // to 1.2 with band::kDefaultBandCount frequencies.
  const std::optional<NumberRange> range = number_range(value, band::kDefaultBandCount);
  // The frequency tests sit inside one negation so that a NaN at either end is refused, and the
  // upper limit shuts out an infinite HIGH. A count of 2 is the least that leaves room for both
  // ends.
  if (!range ||
      !(range->low > 0.0 && range->low < range->high && range->high <= kHighestBandFrequency) ||
      range->count < 2 || range->count > kMostBandFrequencies) {
    throw UsageError("--band needs LOW:HIGH[:N], relative frequencies with 0 < LOW < HIGH <= " +
                     shortest_text(kHighestBandFrequency) + " and N from 2 to " +
                     std::to_string(kMostBandFrequencies) + " (default " +
                     std::to_string(band::kDefaultBandCount) + "), not \"" + text(value) + "\"");
  }
  options.band = band::FrequencyBand{range->low, range->high, range->count};
}

void set_feed_offset(ShapeOptions& options, std::string_view value) {
  const std::optional<double> offset = whole_number<double>(value);
  // Any sign is taken, negative being nearer the lens, so there is no range to catch "inf" and
  // "nan"; std::isfinite has to do it.
  if (!offset || !std::isfinite(*offset)) {
    throw UsageError(text(kFeedOffsetOption) +
                     " needs a finite number in the tor file's length unit, not \"" + text(value) +
                     "\"");
  }
  options.feed_offset = *offset;
}

// The most offsets a defocus sweep takes, each a prediction of both
// lenses.
constexpr int kMostDefocusSteps = 1001;

// Offsets may be negative, as in "-2:2:5". The parser takes the argument after --defocus style
// options as their value whatever it begins with, so the leading dash is no obstacle.
void set_defocus(ShapeOptions& options, std::string_view value) {
  const std::optional<NumberRange> range = number_range(value, feed_position::kDefaultDefocusSteps);
  // Both ends need the finite test: "-inf:inf" would pass the order test on its own. Equal ends
  // are refused, since LOW has to lie below HIGH.
  if (!range || !std::isfinite(range->low) || !std::isfinite(range->high) ||
      !(range->low < range->high) || range->count < 2 || range->count > kMostDefocusSteps) {
    throw UsageError(text(kDefocusOption) +
                     " needs LOW:HIGH or LOW:HIGH:N, finite offsets LOW below HIGH and N from 2 "
                     "to " +
                     std::to_string(kMostDefocusSteps) + ", not \"" + text(value) + "\"");
  }
  options.defocus = feed_position::DefocusRange{range->low, range->high, range->count};
}

// A tolerance: a half-width of 0 or more.
std::optional<double> tolerance_value(std::string_view value) {
  const std::optional<double> tolerance = whole_number<double>(value);
  // The negated comparison turns away negative numbers and NaN, and std::isfinite turns away
  // infinity, which is also 0 or more. Exactly 0 is taken.
  if (!tolerance || !(*tolerance >= 0.0) || !std::isfinite(*tolerance)) return std::nullopt;
  return tolerance;
}

// The unit-free tolerance. It may be combined with the surface tolerance: each setter fills its
// own member and leaves the other as it was.
void set_permittivity_tolerance(ShapeOptions& options, std::string_view value) {
  const std::optional<double> tolerance = tolerance_value(value);
  if (!tolerance) {
    throw UsageError(text(kPermittivityToleranceOption) + " needs a number of 0 or more, not \"" +
                     text(value) + "\"");
  }
  options.tolerance_plan.tolerances.permittivity = *tolerance;
  // Kept apart from the number so that a tolerance of 0 still counts as given.
  options.tolerance_given = true;
}

void set_surface_tolerance(ShapeOptions& options, std::string_view value) {
  const std::optional<double> tolerance = tolerance_value(value);
  if (!tolerance) {
    throw UsageError(text(kSurfaceToleranceOption) +
                     " needs a length of 0 or more in the tor file's unit, not \"" + text(value) +
                     "\"");
  }
  // In the tor file's length unit, stored as it is: that file has not been read at this point, so
  // nothing can be converted or compared with the lens's size.
  options.tolerance_plan.tolerances.surface = *tolerance;
  options.tolerance_given = true;
}

void set_samples(ShapeOptions& options, std::string_view value) {
  const std::optional<int> samples = whole_number<int>(value);
  // The number of samples alone asks for none: --samples also needs one of the two tolerances,
  // which check_needs sees to.
  if (!samples || *samples < 1 || *samples > kMaxSamples) {
    throw UsageError("--samples needs a whole number from 1 to " + std::to_string(kMaxSamples) +
                     ", not \"" + text(value) + "\"");
  }
  options.tolerance_plan.samples = *samples;
}

void set_seed(ShapeOptions& options, std::string_view value) {
  // Reading into an unsigned 64-bit type is the whole range check: std::from_chars takes no minus
  // sign for an unsigned type, so "-1" fails, and a number above the maximum reports an error.
  const std::optional<std::uint64_t> seed = whole_number<std::uint64_t>(value);
  if (!seed) {
    throw UsageError("--seed needs a whole number from 0 to " +
                     std::to_string(std::numeric_limits<std::uint64_t>::max()) + ", not \"" +
                     text(value) + "\"");
  }
  options.tolerance_plan.seed = *seed;
}

// Whether a run with `option` reads the report given: the figures do, and
// so does every option that needs it.
bool reads_report(const ShapeOption& option) {
  // Only the option's own needs are looked at, which is enough because the caller asks for each
  // option given. --band-csv needs just --band, but then --band is given as well and names
  // --report itself.
  const std::vector<std::string_view>& needs = option.needs.any_of;
  return option.makes == Makes::kFigures ||
         std::ranges::find(needs, std::string_view("--report")) != needs.end();
}

// The needs that several options share.
const OptionNeed kReportForThePrediction{
    {"--report"}, ": the prediction takes the wavelength from the designer's report"};
// A reason is put straight after the option names in the message, so it starts with its own comma
// or colon. Either tolerance meets the need: the list holds alternatives, not a set that must all
// be there.
const OptionNeed kTolerance{{kPermittivityToleranceOption, kSurfaceToleranceOption},
                            ", for the samples"};

// Shared by both step corrections, so that they are refused in the same words when --report is
// absent.
const OptionNeed kReportForTheSteps{{"--report"},
                                    ": the steps take the wavelength from the designer's report"};
// The outputs of a corrected lens.
const OptionNeed kCorrectedSteps{{"--corrected-steps", "--oblique-steps"}, ""};

// The column at which the help's description of an option starts; an
// option whose name and value reach it is followed by two spaces.
constexpr std::size_t kHelpColumn = 23;

// "A", "A or B", "A, B or C".
std::string alternatives(std::span<const std::string_view> names) {
  // With three names the second is preceded by ", " and the last by " or ". A single name gets no
  // separator, and an empty span gives an empty string.
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) list += i + 1 == names.size() ? " or " : ", ";
    list += names[i];
  }
  return list;
}

// The option with its value, as the help shows it: "--svg OUT.svg".
std::string usage_of(const ShapeOption& option) {
  // An empty value text marks a switch. parse_command_line goes by the same test when it decides
  // whether to take a value, so the help and the parser cannot disagree on it.
  return option.value.empty() ? text(option.name) : text(option.name) + " " + text(option.value);
}

// The help's usage: the options on their lines of the synopsis, each in
// brackets but for the feeds, which share one pair as alternatives.
std::string usage_text(std::span<const ShapeOption> table) {
  std::vector<const ShapeOption*> shown;
  for (const ShapeOption& option : table) {
    // An option whose synopsis line is not above 0 is left out of the usage, though help_text
    // still describes it in the listing.
    if (option.synopsis_line > 0) shown.push_back(&option);
  }
  std::ranges::stable_sort(shown, {}, &ShapeOption::synopsis_line);
  const std::string start = "Usage: " + text(kProgramName) + " ";
  // As wide as "Usage: ", the program's name and a space, so that later lines begin under
  // LENS.tor.
  const std::string indent(start.size(), ' ');
  std::string usage = start + "LENS.tor";
  int line = 1;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const ShapeOption& option = *shown[i];
    // Feeds share a bracket only when they are neighbours after the sort. An option sorted between
    // two of them would close the bracket and open another.
    const bool continues_feeds = i > 0 && option.chooses_feed && shown[i - 1]->chooses_feed;
    // The line numbers only order and group the options: one break is written when the number
    // changes, so a gap in the numbering leaves no blank line.
    if (option.synopsis_line != line) {
      line = option.synopsis_line;
      // Between feeds the bar ends the old line and one more space follows the indent, which sets
      // the next feed's name under the first one's, past the opening bracket.
      usage += continues_feeds ? " |\n" + indent + " " : "\n" + indent;
    } else {
      usage += continues_feeds ? " | " : " ";
    }
    if (!continues_feeds) usage += "[";
    usage += usage_of(option);
    const bool feeds_go_on =
        option.chooses_feed && i + 1 < shown.size() && shown[i + 1]->chooses_feed;
    // The bracket is closed only after the last feed of the group, even when the group runs over a
    // line break; any other option closes its own at once.
    if (!feeds_go_on) usage += "]";
  }
  return usage + "\n";
}

// The help's line of `option` and the lines that go on with its description.
std::string listing_of(const ShapeOption& option) {
  std::string listing = "  " + usage_of(option);
  // Pads to column 23, or by two spaces when the text is too long. "  --svg OUT.svg" is 15
  // characters and gets 8 spaces; "  --corrected-report OUT.txt" is 28 and gets 2. The maximum is
  // at least two above the size, so the unsigned subtraction cannot wrap.
  listing += std::string(std::max(kHelpColumn, listing.size() + 2) - listing.size(), ' ');
  for (const char c : option.help) {
    listing += c;
    // Indents what follows each line break in the description. A help text must therefore not end
    // in a line break, or a line of blanks would follow it.
    if (c == '\n') listing += std::string(kHelpColumn, ' ');
  }
  return listing + "\n";
}

// Throws UsageError for the first option, in the order the needs are
// checked, given without any of the options it needs; that at most one
// step correction is given is checked first, and that at most one feed is
// given before the first feed's need.
void check_needs(std::span<const ShapeOption> table, const std::vector<bool>& given) {
  // Looks a name up in the table to find its place in `given`, which runs parallel to the table. A
  // name that the table lacks counts as not given, so a misspelt need could never be met.
  auto is_given = [&](std::string_view name) {
    const auto option = std::ranges::find(table, name, &ShapeOption::name);
    return option != table.end() && given[option - table.begin()];
  };
  // Throws "give one WHAT: ..." when more than one of the options that
  // `is_one` picks is given.
  auto check_one_of = [&](std::string_view what, auto is_one) {
    // Collects the whole group from the table, given or not, so that the message lists each choice
    // open to the user.
    std::vector<std::string_view> names;
    for (const ShapeOption& option : table) {
      if (is_one(option)) names.push_back(option.name);
    }
    if (std::ranges::count_if(names, is_given) > 1) {
      throw UsageError("give one " + text(what) + ": " + alternatives(names));
    }
  };
  check_one_of("step correction", [](const ShapeOption& option) { return option.corrects_steps; });
  // Two passes put the options marked needs_checked_first ahead of the others, each group in table
  // order. This decides only which message comes first when several needs are unmet, not whether
  // the line is refused.
  std::vector<const ShapeOption*> order;
  for (const bool first : {true, false}) {
    for (const ShapeOption& option : table) {
      if (option.needs_checked_first == first) order.push_back(&option);
    }
  }
  bool feeds_checked = false;
  for (const ShapeOption* option : order) {
    // Fires at the first feed in the order, whether or not that feed is given, and only once. Two
    // feeds without --report are thus told to be one feed, not that the first of them needs a
    // report.
    if (option->chooses_feed && !feeds_checked) {
      feeds_checked = true;
      check_one_of("feed", [](const ShapeOption& feed) { return feed.chooses_feed; });
    }
    const std::vector<std::string_view>& any_of = option->needs.any_of;
    // One of the alternatives is enough, hence none_of. An empty list means no need at all and has
    // to be tested apart, because none_of is true for an empty range.
    if (is_given(option->name) && !any_of.empty() && std::ranges::none_of(any_of, is_given)) {
      throw UsageError(text(option->name) + " needs " + alternatives(any_of) +
                       text(option->needs.reason));
    }
  }
}

}  // namespace

// Goes by `outputs`, which parse_command_line fills only in its last loop, so the answer is false
// for any file while options are still being read.
bool ShapeOptions::makes(OutputFile file) const {
  return std::ranges::find(outputs, file, &OutputRequest::file) != outputs.end();
}

// Built once, on the first call, and kept for the whole run, so spans and pointers into it stay
// good. Table order carries meaning: it orders the help's listing, options sharing a synopsis
// line, the checks of needs and the outputs. An entry's `sets` decides how the parser treats it: a
// setter is called, an output file collects a path, and an action returns at once.
std::span<const ShapeOption> shape_option_table() {
  static const std::vector<ShapeOption> table = {
      {.name = "--svg",
       .value = "OUT.svg",
       .help = "a to-scale SVG drawing of the lens's cross-section,\n"
               "the feed point and the focal distance",
       .synopsis_line = 1,
       .makes = Makes::kLensOutput,
       .sets = OutputFile::kSvg},
      {.name = "--stl",
       .value = "OUT.stl",
       .help = "a binary STL solid of revolution, in millimetres",
       .synopsis_line = 1,
       .makes = Makes::kLensOutput,
       .sets = OutputFile::kStl},
      {.name = "--dxf",
       .value = "OUT.dxf",
       .help = "the closed profile as one DXF LWPOLYLINE",
       .synopsis_line = 1,
       .makes = Makes::kLensOutput,
       .sets = OutputFile::kDxf},
      {.name = "--openems",
       .value = "OUT.xml",
       .help = "a CSXCAD geometry file for openEMS",
       .synopsis_line = 2,
       .makes = Makes::kLensOutput,
       .sets = OutputFile::kOpenems},
      {.name = "--meep",
       .value = "OUT.py",
       .help = "a full-wave check of the lens: a script for\n"
               "/usr/bin/python3 with python3-meep (needs --report)",
       .synopsis_line = 2,
       .needs = {{"--report"}, ", for the design's wavelength"},
       .makes = Makes::kLensOutput,
       .sets = OutputFile::kMeep},
      {.name = "--info",
       .help = "the lens's figures on standard output",
       .synopsis_line = 2,
       .makes = Makes::kFigures,
       .sets = set_info},
      {.name = "--report",
       .value = "REPORT.txt",
       .help = "the designer's report of the same design: with --info\n"
               "its figures and the predicted gain, efficiency,\n"
               "beamwidths and sidelobes of the lens and of the lens\n"
               "with the same zone radii whose steps each delay\n"
               "lambda/P; with --meep its wavelength; the outputs\n"
               "that need none of it do not read it",
       .synopsis_line = 3,
       .sets = set_report},
      {.name = kFeedTaperOption,
       .value = "DB",
       .help = "with --report: a cos^q feed DB below its peak at the\n"
               "rim of the lens (default " +
               shortest_text(kDefaultFeed.taper_db) + ")",
       .synopsis_line = 6,
       .needs = kReportForThePrediction,
       .chooses_feed = true,
       .sets = set_feed<kFeedTaperOption>},
      {.name = kFeedQOption,
       .value = "QE[,QH]",
       .help = "with --report: a cos^q feed of these exponents in the\n"
               "E and H planes",
       .synopsis_line = 6,
       .needs = kReportForThePrediction,
       .chooses_feed = true,
       .sets = set_feed<kFeedQOption>},
      {.name = kFeedOption,
       .value = "dipole",
       .help = "with --report: a small transverse dipole feed",
       .synopsis_line = 6,
       .needs = kReportForThePrediction,
       .chooses_feed = true,
       .sets = set_feed<kFeedOption>},
      {.name = kFeedPatternOption,
       .value = "FEED.csv",
       .help = "with --report: a tabulated feed, rows of angle\n"
               "(degrees), E and H amplitude (dB), optional phase",
       .synopsis_line = 7,
       .needs = kReportForThePrediction,
       .chooses_feed = true,
       .sets = set_feed<kFeedPatternOption>},
      {.name = "--loss-tangent",
       .value = "T",
       .help = "with --report: the loss tangent of the lens material,\n"
               "0 to " +
               shortest_text(kGreatestLossTangent) +
               " (default 0), for the prediction and as the\n"
               "--meep script's default",
       .synopsis_line = 5,
       .needs = {{"--report"}, ", for the design's wavelength"},
       .sets = set_loss_tangent},
      {.name = "--corrected-steps",
       .help = "with --report: every drawing, solid and geometry\n"
               "output shows the lens with steps of lambda/P",
       .synopsis_line = 7,
       .needs = kReportForTheSteps,
       .corrects_steps = true,
       .sets = set_corrected_steps},
      {.name = "--oblique-steps",
       .help = "with --report: as --corrected-steps, each step the\n"
               "height that delays lambda/P for the feed's ray through\n"
               "the middle of its zone; --info adds this lens's figures",
       .synopsis_line = 9,
       .needs = kReportForTheSteps,
       .corrects_steps = true,
       .sets = set_oblique_steps},
      {.name = "--tor",
       .value = "OUT.tor",
       .help = "with --corrected-steps or --oblique-steps: the\n"
               "corrected lens's tor file",
       .synopsis_line = 7,
       .needs = kCorrectedSteps,
       .makes = Makes::kLensOutput,
       .sets = OutputFile::kTor},
      {.name = "--corrected-report",
       .value = "OUT.txt",
       .help = "with --corrected-steps or --oblique-steps: the\n"
               "corrected lens's report in the designer's report\n"
               "format, for --report with the corrected lens's tor file",
       .synopsis_line = 9,
       .needs = kCorrectedSteps,
       .makes = Makes::kLensOutput,
       .sets = OutputFile::kCorrectedReport},
      {.name = "--pattern",
       .value = "OUT.svg",
       .help = "with --report: the predicted gain against the angle off\n"
               "axis in both planes, the reference lens dashed",
       .synopsis_line = 8,
       .needs = kReportForThePrediction,
       .needs_checked_first = true,
       .makes = Makes::kPredictionOutput,
       .sets = OutputFile::kPattern},
      {.name = "--pattern-csv",
       .value = "OUT.csv",
       .help = "with --report: the predicted pattern as a table",
       .synopsis_line = 8,
       .needs = kReportForThePrediction,
       .needs_checked_first = true,
       .makes = Makes::kPredictionOutput,
       .sets = OutputFile::kPatternCsv},
      {.name = "--angle-step",
       .value = "DEG",
       .help = "with --pattern-csv: the table at the angles 0, DEG,\n"
               "2 DEG, ... up to 180 degrees",
       .synopsis_line = 9,
       .needs = {{"--pattern-csv"}, ""},
       .sets = set_angle_step},
      {.name = "--band",
       .value = "LOW:HIGH[:N]",
       .help = "with --report: the predicted forward gain at N\n"
               "frequencies (default " +
               std::to_string(band::kDefaultBandCount) +
               ") from LOW to HIGH times the\n"
               "design frequency, for --info, --band-csv, --band-svg,\n"
               "--html and --meep",
       .synopsis_line = 11,
       .needs = {{"--report"}, ": the band is relative to the design frequency in the report"},
       .sets = set_band},
      {.name = "--band-csv",
       .value = "OUT.csv",
       .help = "with --band: the predicted gain and efficiency against\n"
               "the frequency as a table",
       .synopsis_line = 11,
       .needs = {{"--band"}, ""},
       .makes = Makes::kPredictionOutput,
       .sets = OutputFile::kBandCsv},
      {.name = "--band-svg",
       .value = "OUT.svg",
       .help = "with --band: the predicted gain against the frequency,\n"
               "the reference lens dashed",
       .synopsis_line = 11,
       .needs = {{"--band"}, ""},
       .makes = Makes::kPredictionOutput,
       .sets = OutputFile::kBandSvg},
      {.name = "--html",
       .value = "OUT.html",
       .help = "with --report: a self-contained design report page",
       .synopsis_line = 8,
       .needs = kReportForThePrediction,
       .needs_checked_first = true,
       .makes = Makes::kPredictionOutput,
       .sets = OutputFile::kHtml},
      {.name = kFeedOffsetOption,
       .value = "DZ",
       .help = "with --report: the feed DZ further from the lens than\n"
               "the design's feed point (nearer when negative), in the\n"
               "tor file's length unit, for every predicted figure and\n"
               "output and for the --meep script; the feed's pattern\n"
               "stays the one chosen at the feed point",
       .synopsis_line = 10,
       .needs = kReportForThePrediction,
       .sets = set_feed_offset},
      {.name = kDefocusOption,
       .value = "LOW:HIGH[:N]",
       .help = "with --report: the gain predicted with the feed at N\n"
               "offsets from LOW to HIGH (default N " +
               std::to_string(feed_position::kDefaultDefocusSteps) +
               "), each as\n"
               "--feed-offset takes it; --info and --html show each\n"
               "lens's best offset and the gain there",
       .synopsis_line = 10,
       .needs = kReportForThePrediction,
       .sets = set_defocus},
      {.name = "--defocus-csv",
       .value = "OUT.csv",
       .help = "with --defocus: the offsets and each lens's gain as a\n"
               "table",
       .synopsis_line = 10,
       .needs = {{kDefocusOption}, ""},
       .makes = Makes::kPredictionOutput,
       .sets = OutputFile::kDefocusCsv},
      {.name = kPermittivityToleranceOption,
       .value = "D",
       .help = "with --report: samples of the lens as\n"
               "it might be built, each with the permittivity off by\n"
               "a uniform value within +-D and predicted with both\n"
               "step rules: with --info the mean gain, its standard\n"
               "deviation, the gain 95% of them reach and the worst;\n"
               "with --html their histogram",
       .synopsis_line = 13,
       .needs = kReportForThePrediction,
       .sets = set_permittivity_tolerance},
      {.name = kSurfaceToleranceOption,
       .value = "L",
       .help = "with --report: the samples with every face of\n"
               "every zone moved on its own by a uniform value\n"
               "within +-L, in the tor file's unit",
       .synopsis_line = 13,
       .needs = kReportForThePrediction,
       .sets = set_surface_tolerance},
      {.name = "--samples",
       .value = "N",
       .help = "with a tolerance: N samples, 1 to " + std::to_string(kMaxSamples) + " (default " +
               std::to_string(kDefaultSamples) + ")",
       .synopsis_line = 14,
       .needs = kTolerance,
       .sets = set_samples},
      {.name = "--seed",
       .value = "S",
       .help = "with a tolerance: the samples drawn from seed S, a\n"
               "whole number (default " +
               std::to_string(kDefaultSeed) +
               "); a seed gives the same\n"
               "samples on every machine",
       .synopsis_line = 14,
       .needs = kTolerance,
       .sets = set_seed},
      {.name = "--tolerance-csv",
       .value = "OUT.csv",
       .help = "with a tolerance: a table of the samples,\n"
               "each one's permittivity and gain with both step rules",
       .synopsis_line = 14,
       .needs = kTolerance,
       .makes = Makes::kPredictionOutput,
       .sets = OutputFile::kToleranceCsv},
      {.name = "--density",
       .value = "G_PER_CM3",
       .help = "with --info: the mass for this density",
       .synopsis_line = 4,
       .needs = {{"--info"}, ""},
       .sets = set_density},
      {.name = "--segments",
       .value = "N",
       .help = "with --stl: segments of the turn, " + std::to_string(kMinSegments) + " to " +
               std::to_string(kMaxSegments) + " (default " + std::to_string(default_segments()) +
               ",\n"
               "a chord error below 0.1% of the diameter)",
       .synopsis_line = 4,
       .needs = {{"--stl"}, ""},
       .sets = set_segments},
      {.name = "--svg-axial-scale",
       .value = "K",
       .help = "with --svg or --html: draw the axial direction K times\n"
               "stretched, for thin lenses",
       .synopsis_line = 5,
       .needs = {{"--svg", "--html"}, ""},
       .sets = set_svg_axial_scale},
      {.name = "--full-wave",
       .value = "LENS",
       .help = "with --report: run meep on the lens (designed,\n"
               "corrected: steps of lambda/P, both, or feed: the\n"
               "feed alone) and list its gain, beamwidths and\n"
               "sidelobes beside the prediction as --info does, and\n"
               "in --pattern, --pattern-csv and --html; the meep log\n"
               "is kept as TOR-LENS.meep.log here if the run fails",
       .synopsis_line = 12,
       .needs = {{"--report"},
                 ": the full-wave run takes the wavelength from the designer's "
                 "report"},
       .sets = set_full_wave},
      {.name = "--full-wave-processes",
       .value = "N",
       .help = "with --full-wave: N processes under mpirun (needs\n"
               "meep's MPI build, python3-meep-openmpi; default 1)",
       .synopsis_line = 12,
       .needs = {{"--full-wave"}, ""},
       .sets = set_full_wave_processes},
      {.name = "--resolution",
       .value = "N",
       .help = "with --full-wave: grid cells per wavelength, " + std::to_string(kLeastResolution) +
               " to " + std::to_string(kGreatestResolution) + "\n(default " +
               std::to_string(kDefaultResolution) + "; the time grows as its cube)",
       .synopsis_line = 12,
       .needs = {{"--full-wave"}, ""},
       .sets = set_resolution},
      {.name = "--help", .help = "show this help and exit", .sets = CommandLine::Action::kHelp},
      {.name = "--version",
       .help = "show the version and exit",
       .sets = CommandLine::Action::kVersion},
  };
  return table;
}

CommandLine parse_command_line(std::span<const std::string_view> arguments) {
  const std::span<const ShapeOption> table = shape_option_table();
  CommandLine command;
  ShapeOptions& options = command.options;
  // This and the paths below are indexed like the table, one place for each option.
  std::vector<bool> given(table.size());
  std::vector<std::string> output_paths(table.size());
  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    // A lone "-" counts as a file name, and so does anything after "--", even a second "--" or a
    // name that begins with a dash.
    if (options_ended || !argument.starts_with("-") || argument == "-") {
      if (!options.tor_path.empty()) {
        throw UsageError("one tor file only, not \"" + options.tor_path + "\" and \"" +
                         text(argument) + "\"");
      }
      // An empty name has to be refused here, since an empty tor_path is what stands for "not
      // given yet" both above and after the loop.
      if (argument.empty()) throw UsageError("the tor file's name is empty");
      options.tor_path = argument;
      continue;
    }
    if (argument == "--") {
      options_ended = true;
      continue;
    }
    // There are no one-letter options: "-h" ends here instead of being looked up.
    if (!argument.starts_with("--")) throw UsageError("unknown option " + text(argument));
    // Split at the first equals sign only, so "--svg=a=b.svg" gives the path "a=b.svg". Without
    // one, substr takes the whole argument as the name.
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    // Optional rather than an empty view, to tell "--info=" from "--info": the first has a value,
    // though an empty one, and is refused.
    std::optional<std::string_view> attached;
    if (equals != std::string_view::npos) attached = argument.substr(equals + 1);

    const auto found = std::ranges::find(table, name, &ShapeOption::name);
    if (found == table.end()) throw UsageError("unknown option " + text(name));
    const ShapeOption& option = *found;
    const std::size_t index = found - table.begin();
    std::string_view value;
    if (option.value.empty()) {
      if (attached) throw UsageError(text(name) + " takes no value");
    } else {
      // Tested before the next argument is taken below, which would otherwise be read past the
      // end.
      if (!attached && i + 1 == arguments.size()) {
        throw UsageError(text(name) + " needs a value");
      }
      // A separate value is the next argument whatever it looks like, which lets negative numbers
      // through; it also means that "--svg --stl" names a file "--stl". The increment keeps the
      // loop from reading the value again as an argument.
      value = attached ? *attached : arguments[++i];
      if (value.empty()) throw UsageError(text(name) + " needs a value");
    }
    // Returns with default options and skips the checks that follow, so --help needs no tor file.
    // Arguments after it are not looked at, but a fault in one before it has already been thrown.
    if (const auto* action = std::get_if<CommandLine::Action>(&option.sets)) {
      return {*action, {}};
    }
    // A value the option cannot take is told before the option is found
    // to be given twice.
    if (const auto* set = std::get_if<OptionSetter>(&option.sets)) {
      (*set)(options, value);
    } else {
      // Only output files get this far, as actions have returned. The path waits here and joins
      // `outputs` once the whole line has been checked.
      output_paths[index] = value;
    }
    if (given[index]) throw UsageError(text(name) + " is given twice");
    given[index] = true;
  }
  if (options.tor_path.empty()) throw UsageError("the tor file is missing");
  // Has to wait until the loop is over, as a need may be met by an option further along the line.
  check_needs(table, given);

  std::vector<std::string_view> products;
  bool makes_any = false;
  // The outer loop sets the order of the names in the message: lens outputs, then the figures,
  // then prediction outputs, each kind in table order.
  for (const Makes makes : {Makes::kLensOutput, Makes::kFigures, Makes::kPredictionOutput}) {
    for (std::size_t index = 0; index < table.size(); ++index) {
      if (table[index].makes != makes) continue;
      products.push_back(table[index].name);
      makes_any = makes_any || given[index];
    }
  }
  // Reached by a line such as a tor file with --report alone, which is well formed but asks for no
  // product.
  if (!makes_any) throw UsageError("nothing to make: give " + alternatives(products));

  // Walks the table, not the arguments, so "--stl a.stl --svg b.svg" still lists the SVG first.
  for (std::size_t index = 0; index < table.size(); ++index) {
    if (!given[index]) continue;
    const ShapeOption& option = table[index];
    if (const auto* file = std::get_if<OutputFile>(&option.sets)) {
      // Moving the path out is fine because each index is visited once and the paths are not used
      // again.
      options.outputs.push_back({*file, option.name, std::move(output_paths[index])});
    }
    // The old value is kept in the "or" so that one option is enough and what set_full_wave stored
    // is not lost.
    options.predicts = options.predicts || option.makes == Makes::kFigures ||
                       option.makes == Makes::kPredictionOutput;
    // --info sets this flag even when no --report was given, so it tells that the run has a use
    // for the report, not that report_path holds one.
    options.reads_report = options.reads_report || reads_report(option);
  }
  return command;
}

// The usage is sorted by synopsis line, while the listing below it follows the table, so an option
// may stand at different places in the two.
std::string help_text() {
  const std::span<const ShapeOption> table = shape_option_table();
  std::string help = usage_text(table);
  help += "Reads a tor file exported by zonelens and makes from it:\n";
  for (const ShapeOption& option : table) help += listing_of(option);
  // The exit statuses are plain text here and have to be kept in step by hand with what the
  // program returns.
  return help +
         "Exit status: 0 done, 1 a bad input file, an output that cannot be\n"
         "written or a failed full-wave run, 2 a usage error, 128+N a\n"
         "full-wave run ended by signal N.\n";
}

}  // namespace zonelens::shape
