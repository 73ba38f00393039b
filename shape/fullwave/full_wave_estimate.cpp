#include "shape/fullwave/full_wave_estimate.h"

#include <algorithm>
#include <cmath>

#include "shape/text/number_text.h"

namespace zonelens::shape {
namespace {

// The meep script's layout, in wavelengths: air, then PML, around feed and
// lens, and the gap out to its near-to-far box.
constexpr double kAir = 1.5;
constexpr double kPml = 1.5;
constexpr double kBoxGap = 0.75;
// Its feed's pulse ends at this simulated time (a Gaussian of width 1/0.4
// cut off five widths either side of its peak), and meep steps half a cell
// in time per cell per wavelength (its Courant factor 0.5).
constexpr double kSourceTime = 25.0;
constexpr double kStepsPerCellTime = 2.0;

// The cells times time steps that one process stepped per second in the
// runs of the full-wave corpus (fullwave/corpus.csv, 656 runs at 30 cells
// per wavelength, meep 1.25 on the shared 15-core machine at a load of 35
// to 50): the median over its runs of this estimate's cells times steps
// over each run's machine seconds. Nine in ten of those runs took from
// 0.75 to 1.35 times the time this rate gives them.
constexpr double kCorpusCellStepsPerSecond = 6.1e6;
constexpr std::string_view kCorpusSpread =
    "nine in ten runs of the full-wave corpus, on a busy machine, took 0.75 to 1.35 times their "
    "estimate; an idle one is faster";

// "about 70 s", or "about 16 minutes" beyond two minutes, to two digits.
std::string duration_text(double seconds) {
  constexpr double kMinute = 60.0;
  if (seconds < 2.0 * kMinute) {
    return "about " + significant_text(std::max(seconds, 1.0), 2) + " s";
  }
  return "about " + significant_text(seconds / kMinute, 2) + " minutes";
}

}  // namespace

FullWaveGrid full_wave_grid(const MeepLens& lens, int resolution, bool feed_alone) {
  // The feed lies its offset further from the lens than the feed point.
  const double feed_z = -lens.feed_offset / lens.wavelength;
  double radius = 0.0;
  double z_low = feed_z;
  double z_high = feed_z;
  double thickest = 0.0;
  if (!feed_alone) {
    for (const Annulus& zone : lens.zones) {
      radius = std::max(radius, zone.outer_radius / lens.wavelength);
      z_low = std::min({z_low, zone.feed_z / lens.wavelength, zone.aperture_z / lens.wavelength});
      z_high = std::max({z_high, zone.feed_z / lens.wavelength, zone.aperture_z / lens.wavelength});
      thickest = std::max(thickest, std::abs(zone.aperture_z - zone.feed_z) / lens.wavelength);
    }
  }
  const double cell_r = radius + kAir + kPml;
  const double cell_z = z_high - z_low + 2.0 * (kAir + kPml);
  // The run steps at least until the pulse's end has reached the box's
  // top beside the axis, slowed by the thickest zone.
  const double box_r = radius + kBoxGap;
  const double reach = std::hypot(0.5 * box_r, z_high + kBoxGap - feed_z) +
                       (std::sqrt(lens.permittivity) - 1.0) * thickest;
  const double cells_per_wavelength = resolution;
  return {std::lround(cell_r * cells_per_wavelength), std::lround(cell_z * cells_per_wavelength),
          std::lround(kStepsPerCellTime * cells_per_wavelength * (kSourceTime + reach))};
}

double estimated_seconds(const FullWaveGrid& grid) {
  return static_cast<double>(grid.radial_cells) * static_cast<double>(grid.axial_cells) *
         static_cast<double>(grid.time_steps) / kCorpusCellStepsPerSecond;
}

std::string estimate_text(const FullWaveGrid& grid, int processes) {
  const double seconds = estimated_seconds(grid);
  std::string line = std::to_string(grid.radial_cells) + " x " + std::to_string(grid.axial_cells) +
                     " cells, at least " + std::to_string(grid.time_steps) +
                     " time steps: " + duration_text(seconds);
  if (processes > 1) {
    line += " of processor time, " + duration_text(seconds / processes) + " on " +
            std::to_string(processes) + " processes";
  }
  return line + " (" + std::string(kCorpusSpread) + ")";
}

}  // namespace zonelens::shape
