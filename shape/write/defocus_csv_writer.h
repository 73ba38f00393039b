// The defocus sweep as a comma-separated table: a header row, then one row
// per feed offset in the order of the sweep: the offset from the design's
// feed point (positive away from the lens) in the tor file's unit, and the
// forward gain in dBi of the lens with the designer's steps and of the lens
// with steps of lambda/P, the feed at that offset.
#ifndef ZONELENS_SHAPE_WRITE_DEFOCUS_CSV_WRITER_H_
#define ZONELENS_SHAPE_WRITE_DEFOCUS_CSV_WRITER_H_

#include <ostream>
#include <string_view>
#include <vector>

#include "feed_position/defocus_sweep.h"

namespace zonelens::shape {

// Writes the table of `sweep`, whose offsets are in `unit` ("mm").
void write_defocus_csv(std::ostream& out, const std::vector<feed_position::DefocusPoint>& sweep,
                       std::string_view unit);

// The decimals that tell the offsets of `sweep` apart: the four of a
// length, or more for a sweep whose steps are finer than a thousandth of
// the unit.
int offset_decimals(const std::vector<feed_position::DefocusPoint>& sweep);

}  // namespace zonelens::shape

#endif  // ZONELENS_SHAPE_WRITE_DEFOCUS_CSV_WRITER_H_
