// The samples of a tolerance run as a comma-separated table: a header row,
// then one row per sample in its order: its number (from 1), its
// permittivity, and its forward gain in dBi with the designer's steps and
// with steps of lambda/P. Every number is the shortest text that reads back
// as the value the run worked with, so that the table gives the --info
// figures again.
#ifndef ZONELENS_SHAPE_WRITE_TOLERANCE_CSV_WRITER_H_
#define ZONELENS_SHAPE_WRITE_TOLERANCE_CSV_WRITER_H_

#include <ostream>

#include "shape/lens/lens_tolerances.h"

namespace zonelens::shape {

// Writes the table of `run`.
void write_tolerance_csv(std::ostream& out, const ToleranceRun& run);

}  // namespace zonelens::shape

#endif  // ZONELENS_SHAPE_WRITE_TOLERANCE_CSV_WRITER_H_
