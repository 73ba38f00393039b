// One run of zonelens-shape: refuses outputs that name an input or one
// another; reads its inputs and checks all of them (the tor file, and the
// report and the feed's table when the run needs them); works out from
// them the lens the outputs show and its prediction; runs the full-wave
// runs asked for; and only then writes the outputs asked for, all or none,
// and prints the figures; so that a bad input, an output that cannot be
// written, a failed full-wave run or a signal during one leaves every
// output file as it was.
#ifndef ZONELENS_SHAPE_SHAPE_PROGRAM_H_
#define ZONELENS_SHAPE_SHAPE_PROGRAM_H_

#include <ostream>
#include <span>
#include <string_view>

namespace zonelens::shape {

// Runs the program with the arguments after its name; the figures, the
// help and the version go to `out`, every message to `err`. Returns the
// exit status.
int run_shape_program(std::span<const std::string_view> arguments, std::ostream& out,
                      std::ostream& err);

}  // namespace zonelens::shape

#endif  // ZONELENS_SHAPE_SHAPE_PROGRAM_H_
