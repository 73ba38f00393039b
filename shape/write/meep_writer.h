// The lens as a self-contained Python script for the meep FDTD solver
// (Debian's python3-meep, run by /usr/bin/python3, or its MPI build under
// mpirun unchanged): the zones as dielectric rings on a cylindrical (r, z)
// grid with the angular order m = +1, fed at the feed point by a small
// circularly polarised transverse dipole. The script prints the forward
// gain and each plane's -3 dB width and first sidelobe, and writes the far
// field's E- and H-plane cuts as CSV; or, over a band of frequencies from
// one broadband run, the forward gain at each.
// The script's text is meep_script.py, with the lens in place of its stand-in.
#ifndef ZONELENS_SHAPE_WRITE_MEEP_WRITER_H_
#define ZONELENS_SHAPE_WRITE_MEEP_WRITER_H_

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "band/frequency_band.h"
#include "shape/lens/lens_annuli.h"

namespace zonelens::shape {

// What the script simulates, lengths in the lens's one unit.
struct MeepLens {
  std::string lens;            // "designed", "corrected" or "oblique": names the pattern's columns
  std::vector<Annulus> zones;  // z from the feed point
  double permittivity;
  double wavelength;
  std::string unit_name;  // how the script's comment names the unit
  double unit_metres;     // the unit's length, for the band's frequencies in GHz
  // The script's default feed position: this far from the feed point,
  // away from the lens.
  double feed_offset = 0.0;
  double loss_tangent = 0.0;                  // of the lens material, the script's default
  std::optional<band::FrequencyBand> band{};  // the script's default band, if any
};

// Writes the script for `lens`.
void write_meep(std::ostream& out, const MeepLens& lens);

}  // namespace zonelens::shape

#endif  // ZONELENS_SHAPE_WRITE_MEEP_WRITER_H_
