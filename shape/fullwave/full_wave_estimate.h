// How long a full-wave run of a lens will take, told before it starts:
// the grid that the meep script lays out for the lens, the time steps it
// will take, and the machine time that the runs of the full-wave corpus
// took for as many cells times steps.
#ifndef ZONELENS_SHAPE_FULLWAVE_FULL_WAVE_ESTIMATE_H_
#define ZONELENS_SHAPE_FULLWAVE_FULL_WAVE_ESTIMATE_H_

#include <string>

#include "shape/write/meep_writer.h"

namespace zonelens::shape {

// The cells and time steps of a run.
struct FullWaveGrid {
  long radial_cells;
  long axial_cells;
  long time_steps;
};

// The grid of the run of `lens` at `resolution` cells per wavelength, as
// the meep script lays it out; with `feed_alone`, without the lens.
FullWaveGrid full_wave_grid(const MeepLens& lens, int resolution, bool feed_alone);

// The processor time of a run on `grid`, in seconds.
double estimated_seconds(const FullWaveGrid& grid);

// The line that tells the estimate: the grid, the time and, for more than
// one process, how it is shared.
std::string estimate_text(const FullWaveGrid& grid, int processes);

}  // namespace zonelens::shape

#endif  // ZONELENS_SHAPE_FULLWAVE_FULL_WAVE_ESTIMATE_H_
