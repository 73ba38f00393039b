// The two first arguments that ask for information instead of a design:
// `--help` and `--version`, each only as the very first argument and only
// spelled exactly so. Every other argument names the file of a file-name
// answer left blank.
#ifndef ZONELENS_DRIVER_INFORMATION_REQUEST_H_
#define ZONELENS_DRIVER_INFORMATION_REQUEST_H_

#include <string_view>

namespace zonelens {

// The text that the command line asks for (the usage or the version), or an
// empty view when it asks for a design run.
std::string_view information_requested(int argc, const char* const* argv);

// Writes `text` to standard output and returns the exit status: 0, or 38,
// the status of an error during write, when the text cannot be written.
int show_information(std::string_view text);

}  // namespace zonelens

#endif  // ZONELENS_DRIVER_INFORMATION_REQUEST_H_
