// The band: a thin ideal-step lens against its closed form away from the
// design frequency, the design frequency's own prediction found again in
// the band, and the widths of a curve around its peak.
#include "band/band_prediction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <optional>
#include <vector>

#include "optics/aperture.h"
#include "optics/lens_fixtures.h"
#include "optics/lens_prediction.h"

namespace zonelens::band {
namespace {

constexpr double kPi = std::numbers::pi;

// The phase efficiency of a nearly thin lens of exact steps at `frequency`
// times its design frequency, the lens as it stands and the wavelength
// lambda / frequency.
//
// Zone j = m P + s (cycle m, step s) begins j lambda / P farther from the
// feed than the axis: at the frequency nu its wave arrives 2 pi nu j / P
// behind. Across the zone the path grows by another lambda / P, so that
// the zone's mean field is sinc(nu / P) = sin(pi nu / P) / (pi nu / P) of
// its peak. Its exact step takes back s lambda / P of path, 2 pi nu s / P
// at nu: the lens scales with the frequency as the feed's wave does, so
// the zone is left 2 pi nu (j - s) / P = 2 pi nu m behind, the same for
// every zone of a cycle. The forward field is then
//   sinc(nu / P) sum_j A_j T_j e^{-j 2 pi nu m_j},
// A_j the zone's area (equal zones of the Fresnel rule, lit almost alike)
// and T_j its slab's transmission at normal incidence beyond one pass, and
// the phase efficiency sinc^2(nu / P) |sum A_j T_j e^{-j 2 pi nu m_j}|^2 /
// (sum A_j |T_j|)^2. With slabs that do not reflect and M whole cycles it
// is the closed form
//   sinc^2(nu / P) [sin(pi nu M) / (M sin(pi nu))]^2:
// the P zones of each cycle are a P-level phase grating whose steps,
// 2 pi nu / P, grow with the frequency as the wave's rise across them
// does, and the cycles, each reset by 2 pi nu where the design frequency
// resets by a whole turn, add like an array of M. In the grating's own
// terms the field is the sum of its orders, order n of the staircase
// (first-order efficiency sinc^2(1/P) [sin(pi nu) / (P sin(pi (nu - 1)/P))]^2,
// all of it at nu = 1) defocused by 2 pi (nu - n) per cycle; the sum above
// is their total on the axis.
double thin_lens_phase(const optics::ZonedLens& lens, double frequency) {
  const int p = lens.phase_steps;
  const double n = std::sqrt(lens.permittivity);
  const double wavelength = lens.wavelength / frequency;
  const double k = 2.0 * kPi / wavelength;
  std::complex<double> sum = 0.0;
  double magnitude = 0.0;
  for (std::size_t j = 0; j + 1 < lens.zones.size(); ++j) {
    const double t = optics::thickness(lens.zones[j]);
    const double area = lens.zones[j + 1].radius * lens.zones[j + 1].radius -
                        lens.zones[j].radius * lens.zones[j].radius;
    const std::complex<double> slab =
        area * optics::slab_transmission(0.0, n, t, wavelength, optics::Plane::kE) *
        std::polar(1.0, k * n * t);
    const double cycle = static_cast<double>(j / p);
    sum += slab * std::polar(1.0, -2.0 * kPi * frequency * cycle);
    magnitude += std::abs(slab);
  }
  const double x = kPi * frequency / p;
  return std::pow(std::sin(x) / x, 2) * std::norm(sum) / (magnitude * magnitude);
}

// How far the wave march's phase efficiency of a nearly thin lens may lie
// from the closed form: its radii, an eighth of a wavelength apart, sample
// each zone's sawtooth coarsely (up to 0.021 above it across the band).
constexpr double kThinPhaseTolerance = 0.025;

// A nearly thin lens of exact steps (index 20, as in the prediction's own
// thin-lens checks; two cycles of zones) follows the thin closed form
// across the band, and at the design frequency the P-step limit: at each
// frequency the band's gain is that of the same lens at the wavelength
// the frequency gives, whose phase efficiency is the closed form's.
TEST(BandPredictionTest, ThinExactStepsFollowTheScaledStaircase) {
  for (const int p : {2, 4, 8}) {
    const optics::ZonedLens lens = optics::corrected_steps(
        optics::designed_lens({400.0, 20.0, 100.0, 1.0, static_cast<double>(p), 0.5, 0.001}));
    const BandPrediction band = predict_band(
        lens, optics::Feed{optics::Feed::Kind::kCosine, 1.0, 1.0, {}}, FrequencyBand{0.8, 1.2, 9});
    ASSERT_EQ(band.frequencies.size(), 9u);
    for (std::size_t i = 0; i < band.frequencies.size(); ++i) {
      const double frequency = band.frequencies[i];
      optics::ZonedLens at_frequency = lens;
      at_frequency.wavelength = lens.wavelength / frequency;
      const optics::PerformanceFigures figures = optics::predict_lens_figures(
          at_frequency, optics::Feed{optics::Feed::Kind::kCosine, 1.0, 1.0, {}});
      EXPECT_NEAR(band.ideal_step.gain_dbi[i], figures.gain_dbi, 0.002) << p << " at " << frequency;
      EXPECT_NEAR(figures.efficiency.phase, thin_lens_phase(lens, frequency), kThinPhaseTolerance)
          << p << " at " << frequency;
    }
  }
}

// The closed form that the thin lens's sum comes to with slabs that do not
// reflect: a check of the sum's cycles and steps against it, on a lens of
// whole cycles whose slabs are matched (index 1 + a hair, steps of exactly
// lambda / P each delaying 2 pi / P).
TEST(BandPredictionTest, TheThinSumIsTheScaledStaircaseClosedForm) {
  for (const int p : {2, 3, 4, 8}) {
    for (const int cycles : {1, 2, 5}) {
      optics::ZonedLens lens{{}, 1.0 + 1e-9, 1.0, p, 0.5, 0.0};
      const double step = lens.wavelength / (p * (std::sqrt(lens.permittivity) - 1.0));
      for (int j = 0; j <= p * cycles; ++j) {
        // Equal areas, each zone s of its cycle s steps thinner than the first.
        const double thick = (p - 1 - j % p) * step;
        lens.zones.push_back({std::sqrt(static_cast<double>(j)), 0.0, thick});
      }
      for (const double nu : {0.8, 0.93, 1.0, 1.07, 1.2}) {
        const double x = kPi * nu / p;
        const double array = cycles == 1 || std::sin(kPi * nu) == 0.0
                                 ? 1.0
                                 : std::sin(kPi * nu * cycles) / (cycles * std::sin(kPi * nu));
        const double closed = std::pow(std::sin(x) / x, 2) * array * array;
        EXPECT_NEAR(thin_lens_phase(lens, nu), closed, 1e-6) << p << " " << cycles << " " << nu;
      }
    }
  }
}

// A band that ends at the design frequency traces its rays on the design
// frequency's rule: there it gives predict_figures's gain and efficiency to
// the last bit. Inside a band that goes higher, on a finer rule, it gives
// them to well within the figures' hundredths.
TEST(BandPredictionTest, TheDesignFrequencyIsThePrediction) {
  const optics::ZonedLens lens = optics::designed_lens(optics::kWorkedExample);
  const optics::Feed feed = optics::cosine_feed_for_taper(10.0, optics::rim_angle(lens));
  const optics::PredictedFigures single = optics::predict_figures(lens, feed);
  const BandPrediction ending = predict_band(lens, feed, FrequencyBand{0.9, 1.0, 3});
  ASSERT_EQ(ending.frequencies.back(), 1.0);
  EXPECT_EQ(ending.designed.gain_dbi.back(), single.designed.gain_dbi);
  EXPECT_EQ(ending.ideal_step.gain_dbi.back(), single.ideal_step.gain_dbi);
  EXPECT_EQ(ending.designed.aperture_efficiency.back(), single.designed.efficiency.total);
  EXPECT_EQ(ending.ideal_step.aperture_efficiency.back(), single.ideal_step.efficiency.total);
  const BandPrediction across = predict_band(lens, feed, FrequencyBand{0.85, 1.15, 31});
  ASSERT_EQ(across.frequencies[15], 1.0);
  EXPECT_NEAR(across.designed.gain_dbi[15], single.designed.gain_dbi, 0.002);
  EXPECT_NEAR(across.ideal_step.gain_dbi[15], single.ideal_step.gain_dbi, 0.002);
}

// The frequencies of a band run evenly from its low end to its high end.
TEST(BandPredictionTest, FrequenciesFromLowToHigh) {
  EXPECT_EQ(band_frequencies({0.5, 1.5, 5}), (std::vector<double>{0.5, 0.75, 1.0, 1.25, 1.5}));
  EXPECT_EQ(band_frequencies({0.9, 1.1, 2}), (std::vector<double>{0.9, 1.1}));
}

// The width around the peak within a drop of it, each edge interpolated in
// dB between the frequencies on either side, or none where the curve stays
// within the drop out to an end of the sweep.
TEST(BandPredictionTest, WidthsAroundThePeak) {
  const std::vector<double> frequencies = {0.8, 0.9, 1.0, 1.1, 1.2};
  struct Case {
    std::vector<double> gain_dbi;
    double drop_db;
    std::optional<double> width;
  };
  const Case cases[] = {
      // Edges halfway from 0.9 to 0.8 and a quarter of the way from 1.1 to 1.2.
      {{8.0, 10.0, 11.0, 10.0, 6.0}, 2.0, 1.125 - 0.85},
      // Edges on the frequencies themselves.
      {{8.0, 10.0, 11.0, 10.0, 6.0}, 1.0, 0.2},
      // The peak at the band's end: the width reaches beyond the sweep.
      {{11.0, 10.5, 9.0, 8.0, 7.0}, 1.0, std::nullopt},
      {{1.0, 2.0, 3.0, 2.0, 2.5}, 3.0, std::nullopt},
      // Within the drop all the way to the high end.
      {{5.0, 9.0, 10.0, 9.5, 9.2}, 1.0, std::nullopt},
      // A dip below the drop ends the stretch, even where the curve comes
      // back up within it: edges a quarter of the way to 1.1 and a third
      // of the way to 0.9.
      {{10.5, 8.0, 11.0, 7.0, 10.9}, 1.0, 0.025 + 0.1 / 3.0},
      // Two equal peaks: the lower frequency's.
      {{7.0, 10.0, 8.0, 10.0, 7.0}, 1.0, 0.05 + 0.1 / 3.0},
  };
  for (const Case& c : cases) {
    const std::optional<double> width = gain_bandwidth(frequencies, c.gain_dbi, c.drop_db);
    ASSERT_EQ(width.has_value(), c.width.has_value()) << c.gain_dbi[0] << " " << c.drop_db;
    if (width) {
      EXPECT_NEAR(*width, *c.width, 1e-12) << c.gain_dbi[0] << " " << c.drop_db;
    }
  }
  const BandFigures figures = band_figures(frequencies, {{8.0, 10.0, 11.0, 10.0, 6.0}, {}});
  EXPECT_EQ(figures.peak_gain_dbi, 11.0);
  EXPECT_EQ(figures.peak_frequency, 1.0);
  EXPECT_NEAR(*figures.width_1db, 0.2, 1e-12);
  // 3 dB down the curve stays within the drop out to the low end.
  EXPECT_FALSE(figures.width_3db);
}

}  // namespace
}  // namespace zonelens::band
