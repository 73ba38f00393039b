// One full-wave run: the meep script of a lens written into a private
// temporary folder and run by the interpreter as a child process (under
// mpirun for more than one process), from an argument vector and never
// through a shell. What the run prints goes to a log file and, stage by
// stage, as progress lines to the program's messages; at its end the
// figures it printed and the pattern it wrote are read back. A run that
// fails keeps its log for the message to name; a run that is interrupted
// ends the child's whole process group and leaves no file behind.
#ifndef ZONELENS_SHAPE_FULLWAVE_FULL_WAVE_RUN_H_
#define ZONELENS_SHAPE_FULLWAVE_FULL_WAVE_RUN_H_

#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "shape/fullwave/interrupt_guard.h"
#include "shape/lens/full_wave_pattern.h"

namespace zonelens::shape {

// The interpreter for which python3-meep is installed.
inline constexpr std::string_view kMeepInterpreter = "/usr/bin/python3";

// A run that failed; what() says why and names the log.
class FullWaveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a run is to do.
struct FullWaveJob {
  std::string script;  // the script's text
  FullWaveSubject subject;
  int resolution;        // grid cells per wavelength
  int processes;         // more than one under mpirun
  std::string mpirun;    // the path of mpirun, for more than one process
  std::string log_path;  // where what the run prints goes
};

// The child's argument vector, the script and its pattern at the paths
// given.
std::vector<std::string> full_wave_arguments(const FullWaveJob& job, std::string_view interpreter,
                                             std::string_view script_path,
                                             std::string_view pattern_path);

// The path of the executable mpirun on PATH, or empty.
std::string find_mpirun();

// Whether `interpreter`'s meep is the MPI build.
bool meep_has_mpi(std::string_view interpreter);

// Runs `job`, relaying its stages to `progress` as lines that start with
// `message_start`; returns what it measured. Throws FullWaveError, and
// Interrupted (with the child ended and nothing left behind) when `guard`
// catches a signal. Tests pass a stand-in for the interpreter.
FullWavePattern run_full_wave(const FullWaveJob& job, const InterruptGuard& guard,
                              std::ostream& progress, std::string_view message_start,
                              std::string_view interpreter = kMeepInterpreter);

}  // namespace zonelens::shape

#endif  // ZONELENS_SHAPE_FULLWAVE_FULL_WAVE_RUN_H_
