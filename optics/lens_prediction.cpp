#include "optics/lens_prediction.h"

#include <future>
#include <utility>

#include "optics/aperture.h"
#include "optics/far_field.h"
#include "optics/gain_uncertainty.h"
#include "optics/performance.h"
#include "optics/wave_march.h"

namespace zonelens::optics {
namespace {

// The march of `lens` fed by `feed` at `wavelength`, the rays' stand-in in
// the feed's place for its far field.
MarchedAperture march_with_stand_in(const ZonedLens& lens, const Aperture& rays, const Feed& feed,
                                    double wavelength, MarchOrders orders) {
  MarchedAperture marched = march_aperture(lens, feed, wavelength, orders);
  marched.scattered.stand_in = rays.stand_in;
  return marched;
}

// What the prediction radiates of a lens: its far field, the march's
// scattered field with the feed's whole pattern (the rays' stand-in in the
// feed's place where the plane is too near for its beam), and the
// efficiency split of the rays' power and the march's whole field.
class RadiatedLens {
 public:
  RadiatedLens(const ZonedLens& lens, Aperture rays, const Feed& feed, double wavelength,
               MarchOrders orders)
      : rays_(std::move(rays)),
        feed_power_(whole_feed_power(rays_, feed)),
        march_(march_with_stand_in(lens, rays_, feed, wavelength, orders)),
        field_(march_.scattered, wavelength, feed_power_, &feed),
        wavelength_(wavelength) {}
  RadiatedLens(const ZonedLens& lens, const Feed& feed, MarchOrders orders)
      : RadiatedLens(lens, illuminate(lens, feed), feed, lens.wavelength, orders) {}
  // The far field keeps references to the march's aperture.
  RadiatedLens(const RadiatedLens&) = delete;
  RadiatedLens& operator=(const RadiatedLens&) = delete;

  const Aperture& scattered() const { return march_.scattered; }
  const FarField& field() const { return field_; }
  double area() const { return rays_.area; }
  EfficiencySplit efficiency() const {
    return efficiency_split(rays_, march_.round_exit, march_.second_exit, field_, feed_power_,
                            wavelength_);
  }

 private:
  Aperture rays_;
  double feed_power_;
  MarchedAperture march_;
  FarField field_;
  double wavelength_;
};

// The performance of `lens`, with the uncertainty of its gain.
LensPerformance perform(const ZonedLens& lens, const Feed& feed,
                        std::span<const double> table_angles_deg) {
  const RadiatedLens radiated(lens, feed, MarchOrders::kBoth);
  LensPerformance result =
      performance(radiated.scattered(), radiated.field(), lens.wavelength, table_angles_deg);
  result.efficiency = radiated.efficiency();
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
  const RadiatedLens radiated(lens, feed, MarchOrders::kBoth);
  PerformanceFigures result =
      performance_figures(radiated.scattered(), radiated.field(), lens.wavelength);
  result.efficiency = radiated.efficiency();
  result.gain_uncertainty_db = gain_uncertainty_db(lens, result.efficiency.spillover);
  return result;
}

ForwardFigures predict_forward(const ZonedLens& lens, const TracedRays& rays, const Feed& feed,
                               double wavelength) {
  const RadiatedLens radiated(lens, illuminate(rays, feed, wavelength), feed, wavelength,
                              MarchOrders::kRound);
  return forward_figures(radiated.field(), radiated.area(), wavelength);
}

}  // namespace zonelens::optics
