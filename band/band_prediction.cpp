#include "band/band_prediction.h"

#include <algorithm>
#include <cstddef>
#include <future>
#include <iterator>
#include <thread>
#include <vector>

#include "optics/aperture.h"
#include "optics/lens_prediction.h"

namespace zonelens::band {
namespace {

// Each lens's frequencies are worked out on at most this many processors
// at once: a march at each.
constexpr unsigned kMaxWorkers = 8;

// The curve of `lens` at `frequencies`, its rays traced once on the rule
// of the highest of them, the frequencies shared out among the processors
// in turn; each worker writes only its own elements.
BandCurve lens_curve(const optics::ZonedLens& lens, const optics::Feed& feed,
                     const std::vector<double>& frequencies) {
  const optics::TracedRays rays =
      optics::trace_rays(lens, feed, lens.wavelength / frequencies.back());
  BandCurve curve;
  curve.gain_dbi.resize(frequencies.size());
  curve.aperture_efficiency.resize(frequencies.size());
  const auto worker_count =
      static_cast<std::size_t>(std::clamp(std::thread::hardware_concurrency(), 1u, kMaxWorkers));
  auto work = [&](std::size_t first) {
    for (std::size_t i = first; i < frequencies.size(); i += worker_count) {
      const optics::ForwardFigures figures =
          optics::predict_forward(lens, rays, feed, lens.wavelength / frequencies[i]);
      curve.gain_dbi[i] = figures.gain_dbi;
      curve.aperture_efficiency[i] = figures.aperture_efficiency;
    }
  };
  {
    std::vector<std::jthread> workers;
    for (std::size_t first = 1; first < worker_count; ++first) workers.emplace_back(work, first);
    work(0);
  }
  return curve;
}

// Where the gain falls to `level` between frequencies a and b, linearly
// in dB.
double crossing(double frequency_a, double gain_a, double frequency_b, double gain_b,
                double level) {
  return frequency_a + (level - gain_a) / (gain_b - gain_a) * (frequency_b - frequency_a);
}

}  // namespace

BandPrediction predict_band(const optics::ZonedLens& lens, const optics::Feed& feed,
                            const FrequencyBand& band) {
  BandPrediction prediction;
  prediction.frequencies = band_frequencies(band);
  // The two lenses are worked out side by side.
  const optics::ZonedLens ideal = optics::corrected_steps(lens);
  std::future<BandCurve> designed = std::async(
      std::launch::async, [&] { return lens_curve(lens, feed, prediction.frequencies); });
  prediction.ideal_step = lens_curve(ideal, feed, prediction.frequencies);
  prediction.designed = designed.get();
  return prediction;
}

std::optional<double> gain_bandwidth(const std::vector<double>& frequencies,
                                     const std::vector<double>& gain_dbi, double drop_db) {
  const auto peak =
      static_cast<std::size_t>(std::distance(gain_dbi.begin(), std::ranges::max_element(gain_dbi)));
  const double level = gain_dbi[peak] - drop_db;
  std::size_t low = peak;
  while (low > 0 && gain_dbi[low - 1] >= level) --low;
  std::size_t high = peak;
  while (high + 1 < gain_dbi.size() && gain_dbi[high + 1] >= level) ++high;
  if (low == 0 || high + 1 == gain_dbi.size()) return std::nullopt;
  return crossing(frequencies[high], gain_dbi[high], frequencies[high + 1], gain_dbi[high + 1],
                  level) -
         crossing(frequencies[low], gain_dbi[low], frequencies[low - 1], gain_dbi[low - 1], level);
}

BandFigures band_figures(const std::vector<double>& frequencies, const BandCurve& curve) {
  const auto peak = std::ranges::max_element(curve.gain_dbi);
  return {*peak, frequencies[static_cast<std::size_t>(std::distance(curve.gain_dbi.begin(), peak))],
          gain_bandwidth(frequencies, curve.gain_dbi, 1.0),
          gain_bandwidth(frequencies, curve.gain_dbi, 3.0)};
}

}  // namespace zonelens::band
