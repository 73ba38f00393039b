// The design report as one self-contained HTML page. It opens with the
// figures an engineer reads first, the lenses of the prediction side by
// side (the designer's steps, the steps of lambda/P and, when the
// prediction holds it, the steps of lambda/P for the feed's rays): the gain, the
// aperture efficiency and its factors, the -3 dB widths, the first
// sidelobes and the phase step, with a band the peak gain in it, its
// frequency and the 1 dB and 3 dB gain bandwidths, with tolerances the gains
// of the samples of each lens as it might be built, and beside them what
// full-wave runs measured; then a red flag for each lens whose aperture
// efficiency is below 20 % and for each warning. Below them: the design's
// inputs and the derived values of the lens drawn, the profile drawing with
// the feed point and the focal distance, the predicted pattern plot, with a
// band the plot of the gain against frequency, with tolerances the
// histogram of the samples' gains, the
// plot of the feed pattern used, the lens's figures, with a defocus sweep
// its best feed offsets, its plot and its table, and
// the zone table. Notation is typeset (sinc², π, λ, mm³). Everything it shows is in the page
// itself: both drawings are inline SVG and the styling is an inline style sheet; the page loads
// nothing and runs no script. Every text taken from outside the program (the file names) is escaped
// for HTML. It is laid out to read at 1024 pixels wide, and narrows the drawings to fit a narrower
// window.
#ifndef ZONELENS_SHAPE_WRITE_HTML_REPORT_WRITER_H_
#define ZONELENS_SHAPE_WRITE_HTML_REPORT_WRITER_H_

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "feed_position/defocus_sweep.h"
#include "optics/lens_prediction.h"
#include "shape/lens/band_comparison.h"
#include "shape/lens/lens_figures.h"
#include "shape/lens/lens_tolerances.h"
#include "shape/lens/pattern_comparison.h"
#include "shape/lens/profile.h"
#include "shape/read/report_reader.h"
#include "shape/read/tor_reader.h"
#include "shape/write/feed_svg_writer.h"

namespace zonelens::shape {

// Where the prediction's feed lies, and the defocus sweep if one was asked
// for; it holds a reference to the caller's sweep.
struct FeedPosition {
  std::optional<double> offset;  // from the design's feed point, away from the lens, when given
  const std::vector<feed_position::DefocusPoint>& sweep;  // empty without a sweep
  std::optional<feed_position::BestFoci> best;            // of the sweep
};

// What the page shows; it holds references to the caller's values.
struct DesignReport {
  std::string_view tor_name;     // the tor file's name as given
  std::string_view report_name;  // the report file's name as given
  const TorMesh& mesh;
  const Profile& profile;              // the profile drawn
  double axial_scale;                  // of the profile drawing
  const ReportedDesign& design;        // the summary of the lens drawn
  const optics::ZonedLens& lens;       // the lens drawn, for its zone table
  const std::vector<Figure>& figures;  // the lens's own figures, as --info gives them
  const optics::Prediction& prediction;
  DrawnLens drawn;
  PatternComparison comparison;  // whose lens of oblique steps is there when that lens is drawn
  FeedPlot feed;
  const std::vector<std::string>& warnings;
  std::string_view maker;  // the program and version that made the page
  FeedPosition feed_position;
  const BandComparison* band;  // the band predicted, or null for none
  // The samples of the lens as it might be built, when a tolerance is
  // given: their figures join the headline table, and their histogram
  // follows the predicted pattern.
  const ToleranceRun* tolerances = nullptr;
};

// Writes the page.
void write_html_report(std::ostream& out, const DesignReport& report);

}  // namespace zonelens::shape

#endif  // ZONELENS_SHAPE_WRITE_HTML_REPORT_WRITER_H_
