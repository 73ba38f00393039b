// The predicted forward gain of a lens across a band of frequencies: the
// lens's geometry as designed, the wavelength the design wavelength over
// the relative frequency, the same model as the prediction at the design
// frequency: a wave march of the round part of the feed's field at each
// frequency, the frequencies shared out among the processors. The rays'
// paths through the lens, which count the feed's power on it, do not
// change with the frequency, so each lens's rays are traced once, on the
// quadrature rule of the band's highest frequency (the finest it needs).
// From the curve, the peak gain and the widths of the band around it
// within 1 dB and 3 dB of the peak.
#ifndef ZONELENS_BAND_BAND_PREDICTION_H_
#define ZONELENS_BAND_BAND_PREDICTION_H_

#include <optional>
#include <vector>

#include "band/frequency_band.h"
#include "optics/feed.h"
#include "optics/performance.h"
#include "optics/zoned_lens.h"

namespace zonelens::band {

// One lens's curve: at each frequency of the band, its forward gain and
// its aperture efficiency (the gain over that of a uniform in-phase
// aperture of the lens's area at that frequency).
struct BandCurve {
  std::vector<double> gain_dbi;
  std::vector<double> aperture_efficiency;
};

// The curves of a design's two lenses, as the prediction names them.
struct BandPrediction {
  std::vector<double> frequencies;  // relative to the design frequency
  BandCurve designed;               // the profile of the zone table
  BandCurve ideal_step;             // the same zone radii, steps delaying exactly lambda/P
};

// The band of `lens` fed by `feed`.
BandPrediction predict_band(const optics::ZonedLens& lens, const optics::Feed& feed,
                            const FrequencyBand& band);

// What one curve shows. A width is that of the contiguous stretch around
// the peak whose gain lies within its drop of the peak, in relative
// frequency, each edge interpolated linearly in dB between the sweep's
// frequencies; none where an edge lies beyond the band swept.
struct BandFigures {
  double peak_gain_dbi;
  double peak_frequency;  // relative; the lowest frequency of the peak's gain
  std::optional<double> width_1db;
  std::optional<double> width_3db;
};

// The figures of `curve` over `frequencies`.
BandFigures band_figures(const std::vector<double>& frequencies, const BandCurve& curve);

// The width of the stretch around the peak of `gain_dbi` within `drop_db`
// of it, as BandFigures takes it.
std::optional<double> gain_bandwidth(const std::vector<double>& frequencies,
                                     const std::vector<double>& gain_dbi, double drop_db);

}  // namespace zonelens::band

#endif  // ZONELENS_BAND_BAND_PREDICTION_H_
