// A predicted pattern worked out in closed form, for the tests of the
// pattern plot, the pattern table and the design report: the uniformly lit
// circular aperture of 30 wavelengths, whose gain falls off as
// [2 J1(x) / x]^2 with x = pi (D / lambda) sin(theta), with an on-axis gain
// of 38 dBi, a -3 dB width of 1.963 degrees (58.9 lambda / D) and a first
// sidelobe of -17.57 dB; the reference is the same pattern 1 dB higher. The
// grid runs from 0 to 180 degrees in steps of 0.25. The gains are
// uncertain by 0.6 and 0.45 dB. Beside it, what two full-wave runs
// measured: 37.5 dBi on the axis falling 1 dB a degree (the lambda/P steps
// 0.5 dB higher) out to 90 degrees.
#ifndef ZONELENS_SHAPE_WRITE_PATTERN_WRITERS_FIXTURE_H_
#define ZONELENS_SHAPE_WRITE_PATTERN_WRITERS_FIXTURE_H_

#include <cmath>
#include <numbers>
#include <span>
#include <vector>

#include "optics/lens_prediction.h"
#include "shape/lens/full_wave_pattern.h"
#include "shape/lens/pattern_comparison.h"

namespace zonelens::shape {

inline optics::LensPerformance airy_performance(double gain_dbi) {
  optics::LensPerformance performance{};
  constexpr double kDiameterInWavelengths = 30.0;
  for (int i = 0; i <= 720; ++i) {
    const double angle = 0.25 * i;
    const double x =
        std::numbers::pi * kDiameterInWavelengths * std::sin(angle * std::numbers::pi / 180.0);
    const double amplitude = x == 0.0 ? 1.0 : 2.0 * std::cyl_bessel_j(1.0, x) / x;
    performance.angle_deg.push_back(angle);
    // An exact null (sin 180 degrees is not quite 0) reads minus infinity.
    const double gain = gain_dbi + 20.0 * std::log10(std::fabs(amplitude));
    performance.e_plane.gain_dbi.push_back(gain);
    performance.h_plane.gain_dbi.push_back(gain - 0.5);
  }
  performance.gain_dbi = gain_dbi;
  performance.efficiency = {.spillover = 0.9,
                            .rim_side = 0.99,
                            .transmission = 0.95,
                            .dielectric_loss = 1.0,
                            .wave = 1.02,
                            .polarisation = 0.98,
                            .taper = 0.9,
                            .phase = 0.8,
                            .rim = 1.1,
                            .total = 0.9 * 0.99 * 0.95 * 1.02 * 0.98 * 0.9 * 0.8 * 1.1};
  performance.e_figures = {1.963, -17.57};
  performance.h_figures = {2.1, -20.0};
  return performance;
}

inline optics::Prediction airy_prediction() {
  optics::Prediction prediction;
  prediction.designed = airy_performance(38.0);
  prediction.designed.gain_uncertainty_db = 0.6;
  prediction.ideal_step = airy_performance(39.0);
  prediction.ideal_step.gain_uncertainty_db = 0.45;
  prediction.phase_step_deg = 67.5;
  prediction.ideal_phase_step_deg = 90.0;
  return prediction;
}

inline std::vector<FullWavePattern> full_wave_runs() {
  std::vector<FullWavePattern> runs;
  for (const auto& [subject, gain_dbi] : {std::pair{FullWaveSubject::kDesigned, 37.5},
                                          std::pair{FullWaveSubject::kCorrected, 38.0}}) {
    FullWavePattern run;
    run.subject = subject;
    run.resolution = 30;
    run.gain_dbi = gain_dbi;
    run.e_width_deg = 2.0;
    run.h_width_deg = 2.1;
    run.e_sidelobe_db = -18.0;
    for (const double angle : {0.0, 0.5, 1.0, 90.0}) {
      run.angle_deg.push_back(angle);
      run.e_plane_dbi.push_back(gain_dbi - angle);
      run.h_plane_dbi.push_back(gain_dbi - 2.0 * angle);
    }
    runs.push_back(run);
  }
  return runs;
}

// The comparison of `prediction`, the designer's lens first, beside the
// full-wave runs `runs`; it points into both.
inline PatternComparison compared_with_runs(const optics::Prediction& prediction,
                                            std::span<const FullWavePattern> runs) {
  PatternComparison comparison = pattern_comparison(prediction, false);
  comparison.full_wave = runs;
  return comparison;
}

}  // namespace zonelens::shape

#endif  // ZONELENS_SHAPE_WRITE_PATTERN_WRITERS_FIXTURE_H_
