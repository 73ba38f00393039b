// A predicted band worked out by hand, for the tests of the band's table,
// plot, figures and the design report: nine frequencies from 0.8 to 1.2
// times the design frequency, the designed lens's gain a tent of 36 dBi at
// 1.0 falling 8 dB per unit of relative frequency, the ideal-step lens's a
// tent of 37 dBi at 1.05 falling 25 dB per unit. Interpolation between the
// frequencies is then exact: the designed lens is 1 dB down 0.125 either
// side of its peak (25 % of the design frequency wide) and 3 dB down beyond
// the band; the ideal-step lens 1 dB down 0.04 either side (8 %) and 3 dB
// down 0.12 either side (24 %). The designed lens's efficiency is 0.5 and
// a hundredth for each frequency from the lowest; the ideal-step lens's a
// tenth more.
#ifndef ZONELENS_SHAPE_WRITE_BAND_WRITERS_FIXTURE_H_
#define ZONELENS_SHAPE_WRITE_BAND_WRITERS_FIXTURE_H_

#include <cmath>

#include "band/band_prediction.h"

namespace zonelens::shape {

inline band::BandPrediction tent_band() {
  band::BandPrediction prediction;
  prediction.frequencies = band::band_frequencies({0.8, 1.2, 9});
  for (std::size_t i = 0; i < prediction.frequencies.size(); ++i) {
    const double f = prediction.frequencies[i];
    prediction.designed.gain_dbi.push_back(36.0 - 8.0 * std::fabs(f - 1.0));
    prediction.ideal_step.gain_dbi.push_back(37.0 - 25.0 * std::fabs(f - 1.05));
    const double efficiency = 0.5 + 0.01 * static_cast<double>(i);
    prediction.designed.aperture_efficiency.push_back(efficiency);
    prediction.ideal_step.aperture_efficiency.push_back(efficiency + 0.1);
  }
  return prediction;
}

}  // namespace zonelens::shape

#endif  // ZONELENS_SHAPE_WRITE_BAND_WRITERS_FIXTURE_H_
