// What the meep script tells of its run: the progress that meep prints as
// it steps, and at the end the figures it prints and the pattern it
// writes (a header row, then rows of angle, E-plane and H-plane gain).
#ifndef ZONELENS_SHAPE_FULLWAVE_SCRIPT_OUTPUT_H_
#define ZONELENS_SHAPE_FULLWAVE_SCRIPT_OUTPUT_H_

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "shape/lens/full_wave_pattern.h"

namespace zonelens::shape {

// Output that is not what the script prints or writes; what() says what
// is missing or wrong.
class ScriptOutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The stages of a run, as its printed lines show them.
enum class RunStage { kStepping, kFarField, kOther };

// What one printed line shows: meep's "on time step N (time=T), ..." a
// stage of stepping at simulated time T; "run N finished at ..." the far
// field's start.
struct StageLine {
  RunStage stage = RunStage::kOther;
  std::string simulated_time;  // as meep prints it, while stepping
};
StageLine stage_of_line(std::string_view line);

// The run's figures from what it printed and its cuts from the pattern
// file's text; the columns must be those the script names for `subject`.
// Throws ScriptOutputError.
FullWavePattern read_script_output(std::string_view printed, std::string_view pattern_csv,
                                   FullWaveSubject subject, int resolution);

}  // namespace zonelens::shape

#endif  // ZONELENS_SHAPE_FULLWAVE_SCRIPT_OUTPUT_H_
