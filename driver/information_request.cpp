#include "driver/information_request.h"

#include <cstdio>

namespace zonelens {
namespace {

constexpr std::string_view kUsage =
    "Usage: zonelens [FILE ...]\n"
    "       zonelens --help | --version\n"
    "Designs a zoned dielectric lens for a feed antenna in a dialogue at the\n"
    "console. It asks whether the answers come from an answer file (0: they\n"
    "are typed; 1: they come from the file named next), the report file's\n"
    "name, then the lens material's dielectric constant, the lens radius and\n"
    "the feed's distance from the lens centre, the wavelength, the zones per\n"
    "wavelength, the share of the zoning on the feed side and the minimum\n"
    "thickness, all lengths in one unit. After each zone table it offers the\n"
    "tor export (file name, unit label, axis offset) and another design.\n"
    "\n"
    "From an answer file:  printf '1\\nworked.ans\\n' | zonelens\n"
    "The answer file holds the report file's name on its first line, then the\n"
    "answers in prompt order, the export's answers and the answer to the\n"
    "another-design question. A file-name answer left blank takes the next\n"
    "FILE argument.\n"
    "\n"
    "More in README.md (in the source folder; installed in share/doc/zonelens/)\n"
    "and in the manual page: man zonelens\n";

constexpr std::string_view kVersion = "zonelens " ZONELENS_VERSION "\n";

}  // namespace

std::string_view information_requested(int argc, const char* const* argv) {
  if (argc < 2) return {};
  const std::string_view first = argv[1];
  if (first == "--help") return kUsage;
  if (first == "--version") return kVersion;
  return {};
}

int show_information(std::string_view text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  return written && std::fflush(stdout) == 0 ? 0 : 38;
}

}  // namespace zonelens
