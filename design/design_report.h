// The design report: the summary of a design and its zone table, each
// statement written to the console and then, with the same values, to the
// report file.
#ifndef ZONELENS_DESIGN_DESIGN_REPORT_H_
#define ZONELENS_DESIGN_DESIGN_REPORT_H_

#include <cstdint>

#include "design/lens_design.h"
#include "textio/record_format.h"

namespace zonelens {

// The fifteen summary records, the table head among them.
inline constexpr textio::RecordFormat kSummaryFormat{
    R"~(/ " Zone Dielectric Plate Lens" / " Final diameter:       " F9.4 / " Center Feed Distance: " F9.4 / " Wavelength:           " F9.4 / " Zones per wavelength: " I4 / " Zone step:            " F9.4 / " Feed side zone ratio: " F9.4 / " Radiation zone ratio: " F9.4 / " Minimum thickness:    " F9.4 / " Plate thickness;      " F9.4 / " Number of zones:      " I4 / / " Zone  Axis Radius  Feed Z  Aperture Z" /)~"};

// One row of the zone table.
inline constexpr textio::RecordFormat kZoneRowFormat{"I5 F11.4 F10.4 F10.4"};

// Writes the summary to the console and the report file.
void write_summary(const LensDesign& design);

// Writes the row of zone `zone` to the console and the report file.
void write_zone_row(const LensDesign& design, std::int32_t zone);

}  // namespace zonelens

#endif  // ZONELENS_DESIGN_DESIGN_REPORT_H_
