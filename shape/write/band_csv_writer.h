// The predicted band as a comma-separated table: a header row, then one
// row per frequency of the band from the lowest: the frequency relative
// to the design frequency, the frequency in GHz (when the tor file's unit
// gives the design frequency one), the forward gain of the lens and of its
// reference in dBi, and the aperture efficiency of each in percent.
#ifndef ZONELENS_SHAPE_WRITE_BAND_CSV_WRITER_H_
#define ZONELENS_SHAPE_WRITE_BAND_CSV_WRITER_H_

#include <ostream>

#include "shape/lens/band_comparison.h"

namespace zonelens::shape {

// Writes the table of `comparison`.
void write_band_csv(std::ostream& out, const BandComparison& comparison);

}  // namespace zonelens::shape

#endif  // ZONELENS_SHAPE_WRITE_BAND_CSV_WRITER_H_
