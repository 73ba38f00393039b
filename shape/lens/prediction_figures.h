// The --info figures of the predicted performance: the feed, each lens's
// forward gain and its uncertainty and aperture efficiency with its
// factors (the dielectric loss among them only for a lossy material), the
// -3 dB beamwidth and the first sidelobe in each plane, and the phase step
// of the profile against one of P steps. Each figure comes in a pair, the
// lens whose geometry the run outputs first: the designer's steps, or with
// --corrected-steps the steps of lambda/P; a prediction that holds the lens
// of steps of lambda/P for the feed's rays adds its figure third.
#ifndef ZONELENS_SHAPE_LENS_PREDICTION_FIGURES_H_
#define ZONELENS_SHAPE_LENS_PREDICTION_FIGURES_H_

#include <string_view>
#include <vector>

#include "optics/lens_prediction.h"
#include "shape/lens/lens_figures.h"

namespace zonelens::shape {

// How the figures name the lenses.
inline constexpr std::string_view kDesignedStepsName = "designer's steps";
inline constexpr std::string_view kIdealStepsName = "lambda/P steps";
inline constexpr std::string_view kObliqueStepsName = "oblique lambda/P steps";

// The figures of `prediction` for `feed` and a material of `loss_tangent`;
// `corrected_first` puts the lens of lambda/P steps before the designer's,
// and the lens of oblique steps follows both when the prediction holds it.
std::vector<Figure> prediction_figures(const optics::Prediction& prediction,
                                       const optics::Feed& feed, double loss_tangent,
                                       bool corrected_first);

}  // namespace zonelens::shape

#endif  // ZONELENS_SHAPE_LENS_PREDICTION_FIGURES_H_
