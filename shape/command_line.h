// The command line of zonelens-shape: the tor file and the options of one
// table, which the parser, the help and the usage errors all read; each
// option there has its name, its value, its lines of help, the options it
// needs and what it sets. An option's value follows it as the next
// argument or after "=" ("--svg=lens.svg"); "--" ends the options.
#ifndef ZONELENS_SHAPE_COMMAND_LINE_H_
#define ZONELENS_SHAPE_COMMAND_LINE_H_

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "band/frequency_band.h"
#include "feed_position/defocus_sweep.h"
#include "shape/files/usage_error.h"
#include "shape/lens/lens_tolerances.h"
#include "shape/lens/predicted_lens.h"
#include "shape/write/stl_writer.h"

namespace zonelens::shape {

inline constexpr std::string_view kProgramName = "zonelens-shape";
inline constexpr std::string_view kVersion = ZONELENS_VERSION;

// The files a run can make.
enum class OutputFile {
  kSvg,
  kStl,
  kDxf,
  kOpenems,
  kMeep,
  kTor,
  kCorrectedReport,
  kPattern,
  kPatternCsv,
  kBandCsv,
  kBandSvg,
  kHtml,
  kDefocusCsv,
  kToleranceCsv
};

// An output file asked for: the option that names it, as messages name
// it ("--svg"), and its path.
struct OutputRequest {
  OutputFile file;
  std::string_view option;
  std::string path;
  bool operator==(const OutputRequest&) const = default;
};

// The full-wave runs that --full-wave asks for: the lens with the
// designer's steps, the lens with steps of lambda/P, both, or the feed
// alone.
enum class FullWaveChoice { kDesigned, kCorrected, kBoth, kFeedAlone };

// The grid of a full-wave run, in cells per wavelength, by default and at
// the least and the most; the runs take a time that grows as its cube.
inline constexpr int kDefaultResolution = 30;
inline constexpr int kLeastResolution = 10;
inline constexpr int kGreatestResolution = 150;
// The processes one full-wave run may take.
inline constexpr int kGreatestFullWaveProcesses = 64;

// What a run is to make.
struct ShapeOptions {
  std::string tor_path;
  // In the order they are written, the option table's, whatever the
  // arguments' order.
  std::vector<OutputRequest> outputs;
  bool info = false;  // the figures on standard output
  // The figures or an output of the prediction: with the report, the run
  // predicts the lens.
  bool predicts = false;
  std::optional<std::string> report_path;
  // Whether an option given reads the report; without one, a report given
  // is not read.
  bool reads_report = false;
  std::optional<double> density;  // grams per cubic centimetre
  int segments = default_segments();
  double svg_axial_scale = 1.0;
  FeedOption feed = kDefaultFeed;
  bool corrected_steps = false;  // the lens with steps of lambda/P
  bool oblique_steps = false;    // the lens with steps of lambda/P for the feed's rays
  double loss_tangent = 0.0;     // of the lens material, for the prediction and the meep script
  // The pattern table's even grid of angles, in degrees; without it the
  // table takes the prediction's own grid.
  std::optional<double> angle_step_deg;
  // The band of frequencies relative to the design frequency over which
  // the run predicts the forward gain.
  std::optional<band::FrequencyBand> band;
  // How far the prediction's feed and the meep script's lie from the
  // design's feed point, away from the lens, in the tor file's unit.
  std::optional<double> feed_offset;
  // The feed offsets of the defocus sweep, from the design's feed point.
  std::optional<feed_position::DefocusRange> defocus;
  std::optional<FullWaveChoice> full_wave;
  int full_wave_processes = 1;
  int resolution = kDefaultResolution;
  // The samples of the lens as it might be built, which the figures, the
  // design report and the tolerance table show when a tolerance is given.
  tolerance::SamplingPlan tolerance_plan{{}, kDefaultSamples, kDefaultSeed};
  bool tolerance_given = false;

  // Whether the run makes `file`.
  bool makes(OutputFile file) const;
};

// What the command line asks for.
struct CommandLine {
  enum class Action { kRun, kHelp, kVersion };
  Action action = Action::kRun;
  ShapeOptions options;
};

// What an option asks a run to make; "nothing to make" lists the options
// that make something in this order.
enum class Makes {
  kNothing,
  kLensOutput,        // a file of the lens
  kFigures,           // the figures on standard output
  kPredictionOutput,  // a file of the prediction
};

// The options one of which an option needs, and why: the message is
// "NAME needs ANY_OF" and the reason.
struct OptionNeed {
  std::vector<std::string_view> any_of{};  // empty when it needs none
  std::string_view reason{};               // ", for ..." or ": ...", or empty
};

// Sets what an option gives; `value` is empty for an option that takes
// none. Throws UsageError for a value the option cannot take.
using OptionSetter = void (*)(ShapeOptions& options, std::string_view value);

// One option of zonelens-shape.
struct ShapeOption {
  std::string_view name{};   // "--svg"
  std::string_view value{};  // how the help shows its value ("OUT.svg"); empty when it takes none
  std::string help{};        // its lines of help, without their indent
  int synopsis_line = 0;     // the line of the help's usage that shows it, from 1; 0 for none
  OptionNeed needs{};
  // Whether its need is checked before those of the options without this,
  // for the order of the usage errors.
  bool needs_checked_first = false;
  Makes makes = Makes::kNothing;
  // One of the feeds, of which a run takes one: the usage shows them as
  // alternatives.
  bool chooses_feed = false;
  // One of the step corrections, of which a run takes at most one.
  bool corrects_steps = false;
  // What it sets: through a setter, the path of an output file, or what
  // the command line asks for instead of a run.
  std::variant<OptionSetter, OutputFile, CommandLine::Action> sets{};
};

// The options, in the order the help lists them.
std::span<const ShapeOption> shape_option_table();

// Reads the arguments after the program's name; throws UsageError.
CommandLine parse_command_line(std::span<const std::string_view> arguments);

// The text --help prints.
std::string help_text();

}  // namespace zonelens::shape

#endif  // ZONELENS_SHAPE_COMMAND_LINE_H_
