// Each design of the grid worked out as the designer and zonelens-shape
// would: the zone geometry, the lens of the report and the tor file, the
// prediction of both step rules.
#include "explore/design_evaluation.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <thread>

#include "optics/lens_prediction.h"
#include "shape/lens/feed_option.h"
#include "shape/lens/predicted_lens.h"
#include "shape/read/input_error.h"
#include "shape/text/number_text.h"

namespace zonelens::explore {
namespace {

LensFigures figures_of(const optics::PerformanceFigures& performance) {
  // A plane without a sidelobe gives NaN, which max passes over.
  const double e_lobe = performance.e_figures.first_sidelobe_db;
  const double h_lobe = performance.h_figures.first_sidelobe_db;
  return {performance.gain_dbi, performance.gain_uncertainty_db, performance.efficiency.total,
          std::max(performance.e_figures.beamwidth_deg, performance.h_figures.beamwidth_deg),
          std::isnan(e_lobe)   ? h_lobe
          : std::isnan(h_lobe) ? e_lobe
                               : std::max(e_lobe, h_lobe)};
}

// The design as zonelens-shape reads it from the designer's report, and
// the tor file's permittivity, in the design's own single precision.
shape::ReportedDesign reported_design(const zones::Answers& a, const zones::Layout& layout) {
  shape::ReportedDesign design;
  design.final_diameter = layout.final_diameter;
  design.feed_distance = a.feed_distance;
  design.wavelength = a.wavelength;
  design.phase_steps = layout.phase_steps;
  design.zone_step = layout.zone_step;
  design.feed_ratio = a.feed_ratio;
  design.radiation_ratio = layout.radiation_ratio;
  design.min_thickness = a.min_thickness;
  design.plate_thickness = layout.plate_thickness;
  design.zone_count = layout.zone_count;
  for (std::size_t i = 0; i < layout.zones.size(); ++i) {
    const zones::ZoneFaces& zone = layout.zones[i];
    design.zones.push_back(
        {static_cast<std::int32_t>(i), zone.radius, zone.feed_z, zone.aperture_z});
  }
  return design;
}

}  // namespace

std::vector<zones::Answers> design_grid(const ExploreOptions& o) {
  std::vector<zones::Answers> grid;
  for (float focal : o.focal_distances) {
    for (float p : o.zones_per_wavelength) {
      for (float share : o.feed_shares) {
        for (float thickness : o.min_thicknesses) {
          grid.push_back({o.permittivity, o.lens_radius, focal, o.wavelength, p, share, thickness});
        }
      }
    }
  }
  return grid;
}

std::string fault_text(zones::Fault fault) {
  switch (fault) {
    case zones::Fault::kNegativeSquareRoot:
      return "the designer takes the square root of a negative number";
    case zones::Fault::kZoneCountAboveLimit:
      return "more than " + std::to_string(zones::kMaxZone) + " zones";
    case zones::Fault::kNoPhaseSteps:
      return "no phase steps: the designer divides by zero";
    case zones::Fault::kNone:
      break;
  }
  return "ok";
}

DesignRow evaluate_design(const zones::Answers& answers, const ExploreOptions& options,
                          const std::vector<optics::FeedSample>& feed_table) {
  DesignRow row;
  row.answers = answers;
  const zones::Layout layout = zones::lay_out(answers);
  row.zone_count = layout.zone_count;
  row.final_diameter = layout.final_diameter;
  if (layout.fault != zones::Fault::kNone) {
    row.status = fault_text(layout.fault);
    return row;
  }
  shape::TorMesh mesh;
  mesh.permittivity = answers.permittivity;
  optics::ZonedLens lens;
  try {
    lens = shape::zoned_lens(reported_design(answers, layout), mesh, "");
    lens.loss_tangent = options.loss_tangent;
  } catch (const shape::InputError& error) {
    // The message names no report: ": the design cannot be predicted: ...".
    row.status = std::string(error.what()).substr(2);
    return row;
  }
  row.min_thickness = std::numeric_limits<double>::infinity();
  row.max_thickness = -std::numeric_limits<double>::infinity();
  row.min_zone_width = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i + 1 < lens.zones.size(); ++i) {
    const double thickness = optics::thickness(lens.zones[i]);
    row.min_thickness = std::min(row.min_thickness, thickness);
    row.max_thickness = std::max(row.max_thickness, thickness);
    row.min_zone_width =
        std::min(row.min_zone_width, lens.zones[i + 1].radius - lens.zones[i].radius);
  }
  optics::Feed feed;
  try {
    feed = shape::chosen_feed(options.feed, lens, feed_table);
  } catch (const shape::FeedValueError& error) {
    row.status = error.what();
    return row;
  }
  // The figures alone, on this thread: the grid's designs run side by
  // side, one to a thread.
  const optics::PredictedFigures prediction = optics::predict_figures(lens, feed);
  row.designer = figures_of(prediction.designed);
  row.lambda_p = figures_of(prediction.ideal_step);
  if (options.max_diameter && row.final_diameter > *options.max_diameter) {
    row.status = "breaks --max-diameter " + shape::shortest_text(*options.max_diameter);
  } else if (options.max_thickness && row.max_thickness > *options.max_thickness) {
    row.status = "breaks --max-thickness " + shape::shortest_text(*options.max_thickness);
  } else if (options.min_zone_width && row.min_zone_width < *options.min_zone_width) {
    row.status = "breaks --min-zone-width " + shape::shortest_text(*options.min_zone_width);
  }
  return row;
}

LensFigures ranked_figures(const DesignRow& row, Steps steps) {
  switch (steps) {
    case Steps::kDesigner:
      return row.designer;
    case Steps::kLambdaP:
      return row.lambda_p;
    case Steps::kBoth:
      break;
  }
  return row.lambda_p.gain_dbi > row.designer.gain_dbi ? row.lambda_p : row.designer;
}

double score(const DesignRow& row, const ExploreOptions& options) {
  if (!row.ok()) return -std::numeric_limits<double>::infinity();
  const LensFigures figures = ranked_figures(row, options.steps);
  double value = 0.0;
  switch (options.objective) {
    case Objective::kGain:
      value = figures.gain_dbi;
      break;
    case Objective::kEfficiency:
      value = figures.aperture_efficiency;
      break;
    case Objective::kSidelobe:
      value = -figures.first_sidelobe_db;
      break;
  }
  return std::isnan(value) ? -std::numeric_limits<double>::infinity() : value;
}

std::vector<DesignRow> evaluate_grid(
    const ExploreOptions& options, const std::vector<optics::FeedSample>& feed_table, unsigned jobs,
    const std::function<void(std::size_t done, std::size_t total)>& progress) {
  const std::vector<zones::Answers> grid = design_grid(options);
  std::vector<DesignRow> rows(grid.size());
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  std::mutex progress_lock;
  // Each thread takes the next combination not yet taken and writes only
  // its own row.
  auto work = [&] {
    for (std::size_t i = next++; i < grid.size(); i = next++) {
      rows[i] = evaluate_design(grid[i], options, feed_table);
      const std::size_t finished = ++done;
      if (progress) {
        const std::lock_guard<std::mutex> hold(progress_lock);
        progress(finished, grid.size());
      }
    }
  };
  {
    std::vector<std::jthread> threads;
    const unsigned count = std::max(1u, std::min<unsigned>(jobs, grid.size()));
    for (unsigned t = 1; t < count; ++t) threads.emplace_back(work);
    work();
  }
  return rows;
}

}  // namespace zonelens::explore
