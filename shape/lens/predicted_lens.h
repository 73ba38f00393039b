// The lens that zonelens-shape predicts and corrects: the zone table of
// the designer's report with the tor file's permittivity, as the optics
// calculation takes it; the feed that the command line chooses; and the
// tor file of the lens with the same zone radii whose steps each delay
// exactly lambda/P.
#ifndef ZONELENS_SHAPE_LENS_PREDICTED_LENS_H_
#define ZONELENS_SHAPE_LENS_PREDICTED_LENS_H_

#include <string>
#include <variant>
#include <vector>

#include "optics/lens_prediction.h"
#include "shape/read/report_reader.h"
#include "shape/read/tor_reader.h"

namespace zonelens::shape {

// A cos^q feed `taper_db` below its peak at the rim of the lens.
struct TaperFeed {
  double taper_db;
  bool operator==(const TaperFeed&) const = default;
};

// A cos^q feed of these exponents in the E and H planes.
struct ExponentFeed {
  double q_e;
  double q_h;
  bool operator==(const ExponentFeed&) const = default;
};

// A small transverse dipole.
struct DipoleFeed {
  bool operator==(const DipoleFeed&) const = default;
};

// The feed tabulated in the file at `path`.
struct PatternFeed {
  std::string path;
  bool operator==(const PatternFeed&) const = default;
};

// The feed of the prediction, as the command line gives it.
using FeedOption = std::variant<TaperFeed, ExponentFeed, DipoleFeed, PatternFeed>;

// The feed when the command line names none.
inline constexpr TaperFeed kDefaultFeed{10.0};

// The greatest loss tangent of the lens material that the prediction
// takes: a material that absorbs most of a wave within a wavelength, well
// past the plastics and ceramics that lenses are made of (about 0.0002 to
// 0.02).
inline constexpr double kGreatestLossTangent = 1.0;

// The lens of `design` made of the material of `mesh`; throws InputError
// naming `report_name` when the design is not a lens that can be fed from
// its feed point (no zone, a face at or behind the feed, a zone of negative
// thickness, or a permittivity not above 1).
optics::ZonedLens zoned_lens(const ReportedDesign& design, const TorMesh& mesh,
                             const std::string& report_name);

// The feed that `feed` gives for `lens`; `pattern` is the table read from
// a PatternFeed's file (and is not looked at for any other feed). Throws
// FeedValueError (shape/lens/feed_option.h) for a taper whose cos^q feed
// the prediction cannot represent at this lens's rim angle.
optics::Feed chosen_feed(const FeedOption& feed, const optics::ZonedLens& lens,
                         const std::vector<optics::FeedSample>& pattern);

// The text of the tor file of `lens` (the corrected lens of `design`),
// in the layout, unit, axis offset and permittivity of `mesh`.
std::string tor_text(const optics::ZonedLens& lens, const ReportedDesign& design,
                     const TorMesh& mesh);

// The design of `corrected`, the corrected lens of `design`: the values of
// `design` but for its zone table, its plate thickness (the thickness on
// the axis) and its zone step (the plate's zoning depth over P - 1 steps).
ReportedDesign corrected_design(const optics::ZonedLens& corrected, const ReportedDesign& design);

// The text of a report of `design` in the designer's report format: its
// summary and zone table, every record ended by CR LF as in the
// designer's report file.
std::string report_text(const ReportedDesign& design);

}  // namespace zonelens::shape

#endif  // ZONELENS_SHAPE_LENS_PREDICTED_LENS_H_
