/*
 * Streams a runnable Python script in three parts: a fixed head, a data block of assignments
 * filled from the lens, and a fixed tail that reads them, so the block must stay between the two.
 */
#include "shape/write/meep_writer.h"

#include "shape/text/number_text.h"
// Generated at build time from meep_script.py, the script without its lens.
#include "shape/write/meep_script.h"

namespace zonelens::shape {

// The lens and unit names go in unescaped, so neither may hold a line break, nor the lens name a
// double quote.
void write_meep(std::ostream& out, const MeepLens& lens) {
  out << kMeepScriptHead << "# The " << lens.lens << " lens. Lengths in " << lens.unit_name << ".\n"
      << "LENS = \"" << lens.lens << "\"\n"
      << "WAVELENGTH = " << shortest_text(lens.wavelength) << "\n"
      << "PERMITTIVITY = " << shortest_text(lens.permittivity) << "\n"
      << "# The feed's place on the axis unless --feed-offset gives another: this\n"
      << "# far from the feed point, away from the lens.\n"
      << "FEED_OFFSET = " << shortest_text(lens.feed_offset) << "\n"
      << "LOSS_TANGENT = " << shortest_text(lens.loss_tangent) << "\n"
      << "# The zones as rings of lens material: inner radius, outer radius, and the\n"
      << "# z of the face towards the feed and of the face away from it, with z\n"
      << "# measured along the axis from the feed point.\n"
      << "ZONES = [\n";
  for (const Annulus& zone : lens.zones) {
    // Narrowing to float makes the shortest text that of a single-precision figure:
    // 3.88100004196167 comes out as 3.881, where the double would keep all its digits.
    out << "    (" << shortest_text(static_cast<float>(zone.inner_radius)) << ", "
        << shortest_text(static_cast<float>(zone.outer_radius)) << ", "
        << shortest_text(static_cast<float>(zone.feed_z)) << ", "
        << shortest_text(static_cast<float>(zone.aperture_z)) << "),\n";
  }
  out << "]\n"
      << "UNIT_METRES = " << shortest_text(lens.unit_metres)
      << "  # the length of one unit of the lengths above\n";
  // Both branches define BAND; low and high are relative to the design frequency, so 0.9 at a 10
  // mm wavelength means 26.98 GHz.
  if (lens.band) {
    out << "BAND = (" << shortest_text(lens.band->low) << ", " << shortest_text(lens.band->high)
        << ", " << lens.band->count << ")  # the default of --band\n";
  } else {
    out << "BAND = None  # the default of --band: (LOW, HIGH, N), or None for none\n";
  }
  out << kMeepScriptTail;
}

}  // namespace zonelens::shape
