// A to-scale SVG 1.1 drawing of the lens's cross-section in the plane of z
// (across, the feed to the left) and radius (up): the profile filled and
// mirrored about the axis so that the whole lens shows, the axis as a
// dashed centre line, the feed-side and aperture-side surfaces in two
// colours named by a legend, a scale bar in the tor file's unit, and a
// caption with the diameter, the axial thickness range and the
// permittivity.
#ifndef ZONELENS_SHAPE_SVG_WRITER_H_
#define ZONELENS_SHAPE_SVG_WRITER_H_

#include <ostream>
#include <string_view>

#include "shape/profile.h"
#include "shape/tor_reader.h"

namespace zonelens::shape {

// The colours of the drawing, as SVG writes them.
inline constexpr std::string_view kLensFill = "#bcd7ee";
inline constexpr std::string_view kFeedSideColour = "#d9480f";
inline constexpr std::string_view kApertureSideColour = "#2f9e44";
inline constexpr std::string_view kRimColour = "#495057";

// Writes the drawing of `profile` with the permittivity and unit of `mesh`.
void write_svg(std::ostream& out, const TorMesh& mesh, const Profile& profile);

}  // namespace zonelens::shape

#endif  // ZONELENS_SHAPE_SVG_WRITER_H_
