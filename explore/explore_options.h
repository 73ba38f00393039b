// The command line of zonelens-explore: the material, the aperture and the
// wavelength of the designs to try; the ranges and lists of focal
// distance, zones per wavelength, feed-side share and minimum thickness
// whose every combination is a design; the constraints a design must
// keep; the feed; what ranks the designs; and the files to write. An
// option's value follows it as the next argument or after "=".
#ifndef ZONELENS_EXPLORE_EXPLORE_OPTIONS_H_
#define ZONELENS_EXPLORE_EXPLORE_OPTIONS_H_

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "shape/files/usage_error.h"
#include "shape/lens/predicted_lens.h"

namespace zonelens::explore {

inline constexpr std::string_view kProgramName = "zonelens-explore";
inline constexpr std::string_view kVersion = ZONELENS_VERSION;

// A command line that asks for nothing sound; what() names the option and
// its value.
using shape::UsageError;

// Which lens's figures rank the designs: the designer's steps, the steps
// of lambda/P, or the better of the two.
enum class Steps { kDesigner, kLambdaP, kBoth };

// What makes one design better than another.
enum class Objective { kGain, kEfficiency, kSidelobe };

// The files a run can write, each with the option that names it.
struct OutputPaths {
  std::optional<std::string> csv;
  std::optional<std::string> map;
  std::optional<std::string> html;
  std::optional<std::string> best_answers;
};

// What a run explores.
struct ExploreOptions {
  float permittivity = 0.0f;
  float lens_radius = 0.0f;
  float wavelength = 0.0f;
  std::int32_t unit_choice = 3;  // the export dialogue's: 1 in, 2 ft, 3 mm, 4 m
  // Focal distances in the lens's unit, in the grid's order.
  std::vector<float> focal_distances;
  std::vector<float> zones_per_wavelength;
  std::vector<float> feed_shares;
  std::vector<float> min_thicknesses;
  std::optional<double> max_diameter;
  std::optional<double> max_thickness;
  std::optional<double> min_zone_width;
  shape::FeedOption feed = shape::kDefaultFeed;
  double loss_tangent = 0.0;  // of the lens material, in the prediction of every design
  Steps steps = Steps::kDesigner;
  Objective objective = Objective::kGain;
  unsigned jobs = 0;  // 0: every core
  OutputPaths outputs;
};

// What the command line asks for.
struct CommandLine {
  enum class Action { kRun, kHelp, kVersion };
  Action action = Action::kRun;
  ExploreOptions options;
};

// Reads the arguments after the program's name; throws UsageError.
CommandLine parse_command_line(std::span<const std::string_view> arguments);

// The text --help prints.
std::string help_text();

}  // namespace zonelens::explore

#endif  // ZONELENS_EXPLORE_EXPLORE_OPTIONS_H_
