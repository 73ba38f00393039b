// The predicted pattern as a comma-separated table: a header row, then one
// row per angle from 0 (on the axis) outwards, of the prediction's grid or
// of the even grid a run asked the prediction for: the angle in degrees,
// the E-plane and H-plane gain of the lens in dBi, then the same two for
// its reference and for the lens of oblique steps when the comparison
// holds it. The lenses share the grid, as lenses with the same zone radii
// do. Then, for each full-wave run, its E-plane and H-plane gain at the
// row's angle, linear in dB between the run's own angles, and empty beyond
// the last of them (90 degrees).
#ifndef ZONELENS_SHAPE_WRITE_PATTERN_CSV_WRITER_H_
#define ZONELENS_SHAPE_WRITE_PATTERN_CSV_WRITER_H_

#include <ostream>
#include <vector>

#include "shape/lens/pattern_comparison.h"

namespace zonelens::shape {

// The angles the table's rows take: those of the prediction's grid, or
// those of each lens's table, as the prediction was asked for them.
enum class PatternRows { kPredictionGrid, kAskedAngles };

// The even grid of `step_deg`: 0, step_deg, 2 step_deg, ... up to 180
// degrees.
std::vector<double> even_angle_grid(double step_deg);

// Writes the table of `comparison`.
void write_pattern_csv(std::ostream& out, const PatternComparison& comparison,
                       PatternRows rows = PatternRows::kPredictionGrid);

}  // namespace zonelens::shape

#endif  // ZONELENS_SHAPE_WRITE_PATTERN_CSV_WRITER_H_
