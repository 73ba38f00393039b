// Reads the designer's report file by the labels of its design summary:
// the final diameter, the centre feed distance, the wavelength and the
// zones per wavelength (the whole number of phase steps P). A report holds
// one summary per design of its run; the one read is the last whose final
// diameter and feed distance agree with the lens of the tor file.
#ifndef ZONELENS_SHAPE_REPORT_READER_H_
#define ZONELENS_SHAPE_REPORT_READER_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace zonelens::shape {

// What the report's design must agree with, as the tor file gives it.
struct LensKey {
  double outer_radius;   // the largest node radius
  double feed_distance;  // node 1's z value, without ZLOFF
};

// The figures of one design summary.
struct ReportedDesign {
  double final_diameter;
  double feed_distance;
  double wavelength;
  std::int32_t phase_steps;
};

// The design of the report text that belongs to `lens`; `name` is the file
// name the messages show. Throws InputError when a summary's lines do not
// carry the summary's labels, when no design agrees with the lens, or when
// the design's wavelength or feed distance is not above 0 or it has fewer
// than 2 phase steps.
ReportedDesign read_report(std::string_view name, std::string_view text,
                           const LensKey& lens);

// Reads the report file at `path`, named by `path` in the messages.
ReportedDesign read_report_file(const std::string& path, const LensKey& lens);

}  // namespace zonelens::shape

#endif  // ZONELENS_SHAPE_REPORT_READER_H_
