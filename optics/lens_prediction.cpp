#include "optics/lens_prediction.h"

#include <future>

#include "optics/aperture.h"
#include "optics/far_field.h"
#include "optics/gain_uncertainty.h"
#include "optics/performance.h"

namespace zonelens::optics {
namespace {

// What `work` makes of `aperture`, lit by `feed` at `wavelength`, its far
// field and the feed's whole power.
template <typename Work>
auto radiate(const Aperture& aperture, const Feed& feed, double wavelength, const Work& work) {
  const double feed_power = whole_feed_power(aperture, feed);
  const FarField field(aperture, wavelength, feed_power, &feed);
  return work(aperture, field, feed_power);
}

// The same of the aperture of `lens` fed by `feed`.
template <typename Work>
auto radiate(const ZonedLens& lens, const Feed& feed, const Work& work) {
  return radiate(illuminate(lens, feed), feed, lens.wavelength, work);
}

// The performance of `lens`, with the uncertainty of its gain.
LensPerformance perform(const ZonedLens& lens, const Feed& feed,
                        std::span<const double> table_angles_deg) {
  LensPerformance result =
      radiate(lens, feed, [&](const Aperture& aperture, const FarField& field, double power) {
        return performance(aperture, field, power, lens.wavelength, table_angles_deg);
      });
  result.gain_uncertainty_db = gain_uncertainty_db(lens, result.efficiency.spillover);
  return result;
}

}  // namespace

Prediction predict(const ZonedLens& lens, const Feed& feed,
                   std::span<const double> table_angles_deg,
                   const std::optional<ZonedLens>& oblique_step) {
  Prediction prediction;
  // The lenses are worked out side by side.
  const ZonedLens ideal = corrected_steps(lens);
  std::future<LensPerformance> designed =
      std::async(std::launch::async, [&] { return perform(lens, feed, table_angles_deg); });
  std::optional<std::future<LensPerformance>> oblique;
  if (oblique_step) {
    oblique = std::async(std::launch::async,
                         [&] { return perform(*oblique_step, feed, table_angles_deg); });
  }
  prediction.ideal_step = perform(ideal, feed, table_angles_deg);
  prediction.designed = designed.get();
  if (oblique) prediction.oblique_step = oblique->get();
  prediction.phase_step_deg = phase_step_deg(lens);
  prediction.ideal_phase_step_deg = 360.0 / lens.phase_steps;
  return prediction;
}

PredictedFigures predict_figures(const ZonedLens& lens, const Feed& feed) {
  return {predict_lens_figures(lens, feed), predict_lens_figures(corrected_steps(lens), feed)};
}

PerformanceFigures predict_lens_figures(const ZonedLens& lens, const Feed& feed) {
  PerformanceFigures result =
      radiate(lens, feed, [&](const Aperture& aperture, const FarField& field, double power) {
        return performance_figures(aperture, field, power, lens.wavelength);
      });
  result.gain_uncertainty_db = gain_uncertainty_db(lens, result.efficiency.spillover);
  return result;
}

ForwardFigures predict_forward(const TracedRays& rays, const Feed& feed, double wavelength) {
  return radiate(illuminate(rays, feed, wavelength), feed, wavelength,
                 [](const Aperture& aperture, const FarField& field, double power) {
                   return forward_figures(aperture, field, power);
                 });
}

}  // namespace zonelens::optics
