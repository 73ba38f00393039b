// One design of the explorer's grid and what it shows: its zone geometry
// from the designer's own arithmetic (zones/), the lens that zonelens-shape
// would predict from the designer's report and tor file, and the figures of
// that prediction. A design the designer cannot make, or zonelens-shape
// cannot predict, keeps the reason in its status.
#ifndef ZONELENS_EXPLORE_DESIGN_EVALUATION_H_
#define ZONELENS_EXPLORE_DESIGN_EVALUATION_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "explore/explore_options.h"
#include "optics/feed.h"
#include "zones/zone_geometry.h"

namespace zonelens::explore {

// The figures of one lens of a design.
struct LensFigures {
  double gain_dbi = 0.0;
  double gain_uncertainty_db = 0.0;  // how far the full-wave gain may lie from gain_dbi
  double aperture_efficiency = 0.0;  // a share, not a percentage
  double beamwidth_deg = 0.0;        // the wider plane's -3 dB width
  double first_sidelobe_db = 0.0;    // the higher plane's first sidelobe (NaN for none)
};

// One combination of the grid, its geometry and its figures.
struct DesignRow {
  zones::Answers answers;
  std::int32_t zone_count = 0;
  float final_diameter = 0.0f;
  double min_thickness = 0.0;  // the thinnest and thickest zone of the lens
  double max_thickness = 0.0;
  double min_zone_width = 0.0;  // the narrowest zone's radial width
  LensFigures designer;         // the designer's steps
  LensFigures lambda_p;         // steps of lambda/P
  // "ok", or why the design has no figures or breaks a constraint.
  std::string status = "ok";

  bool ok() const { return status == "ok"; }
};

// The grid's combinations in its order: focal distance slowest, then zones
// per wavelength, feed share and minimum thickness.
std::vector<zones::Answers> design_grid(const ExploreOptions& options);

// Why the zone geometry has no result, as a row's status.
std::string fault_text(zones::Fault fault);

// The row of `answers` fed by `feed` (its table already read, for a
// tabulated feed), with the constraints of `options` applied.
DesignRow evaluate_design(const zones::Answers& answers, const ExploreOptions& options,
                          const std::vector<optics::FeedSample>& feed_table);

// The figures of the lens that --steps ranks by.
LensFigures ranked_figures(const DesignRow& row, Steps steps);

// The score of a row for `objective`: higher is better.
double score(const DesignRow& row, const ExploreOptions& options);

// Every row of the grid, in the grid's order whatever `jobs`, worked out
// on `jobs` threads; `progress` is called now and then, from one thread at
// a time, with the rows done.
std::vector<DesignRow> evaluate_grid(
    const ExploreOptions& options, const std::vector<optics::FeedSample>& feed_table, unsigned jobs,
    const std::function<void(std::size_t done, std::size_t total)>& progress);

}  // namespace zonelens::explore

#endif  // ZONELENS_EXPLORE_DESIGN_EVALUATION_H_
