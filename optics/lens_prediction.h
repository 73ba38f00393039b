// The predicted performance of a zoned dielectric lens fed from its feed
// point. A wave march carries the feed's field through the lens's stepped
// layer (optics/wave_march.h), and the co-polar far field in the E and H
// planes is the feed's whole pattern plus the radiation of the field the
// lens scatters on the plane of its last face. The feed's rays through the
// lens, each crossing the flat slab of the zone it enters
// (optics/aperture.h), count the power that meets the lens, walks out of
// its rim's side and crosses both faces, and give the stand-in that takes
// the place of a feed whose beam the plane is too near to carry.
//
// The prediction covers the lens as designed and the ideal-step lens with
// the same zone radii, whose steps each delay exactly one phase step, and
// when asked the ideal-step lens for the feed's rays off the axis.
#ifndef ZONELENS_OPTICS_LENS_PREDICTION_H_
#define ZONELENS_OPTICS_LENS_PREDICTION_H_

#include <optional>
#include <span>

#include "optics/aperture.h"
#include "optics/feed.h"
#include "optics/performance.h"
#include "optics/zoned_lens.h"

namespace zonelens::optics {

// The prediction for a design.
struct Prediction {
  LensPerformance designed;    // the profile of the zone table
  LensPerformance ideal_step;  // the same zone radii, steps delaying exactly lambda/P
  // The same zone radii, steps delaying lambda/P for the feed's rays
  // through them (oblique_steps), when predict() is given that lens.
  std::optional<LensPerformance> oblique_step;
  double phase_step_deg;        // the phase delay of one of the profile's thickness steps
  double ideal_phase_step_deg;  // 360/P
};

// The prediction for `lens` fed by `feed`; each lens's table holds its cuts
// at `table_angles_deg` (degrees off the axis). Given `oblique_step`, the
// lens of oblique_steps of the same design as `feed` sees it, the
// prediction holds that lens's too.
Prediction predict(const ZonedLens& lens, const Feed& feed,
                   std::span<const double> table_angles_deg = {},
                   const std::optional<ZonedLens>& oblique_step = std::nullopt);

// The figures of both lenses without their patterns.
struct PredictedFigures {
  PerformanceFigures designed;
  PerformanceFigures ideal_step;
};

// The figures that predict() gives, the same to the last bit, for the cost
// of the angles their searches reach, worked out on the calling thread
// alone: for a caller that runs many predictions side by side.
PredictedFigures predict_figures(const ZonedLens& lens, const Feed& feed);

// The figures of `lens` alone, as predict_figures() gives them for the
// lens as designed: for a caller that builds the other lens itself.
PerformanceFigures predict_lens_figures(const ZonedLens& lens, const Feed& feed);

// The forward gain and aperture efficiency of `lens`, whose rays from
// `feed` are `rays`, at `wavelength` with the lens's geometry as it stands:
// at the lens's own wavelength and on its rule, those of predict_figures to
// the last bit.
ForwardFigures predict_forward(const ZonedLens& lens, const TracedRays& rays, const Feed& feed,
                               double wavelength);

}  // namespace zonelens::optics

#endif  // ZONELENS_OPTICS_LENS_PREDICTION_H_
