#include "optics/lens_prediction.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <iterator>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "optics/aperture.h"
#include "optics/gain_uncertainty.h"
#include "optics/lens_fixtures.h"

namespace zonelens::optics {
namespace {

constexpr double kPi = std::numbers::pi;

double uniform_gain_dbi(const ZonedLens& lens) {
  return 20.0 * std::log10(2.0 * kPi * lens.zones.back().radius / lens.wavelength);
}

// The small lens (lens_fixtures.h), a fast one (F/D 0.2) and a slow one
// (F/D 5), whose feeds for a 10 dB taper have a Rayleigh range of a third
// of its focal length.
constexpr DesignInputs kFastLens{3.0, 10.0, 4.0, 1.0, 3.0, 0.5, 0.3};
constexpr DesignInputs kSlowLens{2.55, 10.0, 100.0, 1.0, 4.0, 0.5, 0.5};

// The worked example with a feed 10 dB down at the rim.
TEST(LensPredictionTest, WorkedExample) {
  const ZonedLens lens = designed_lens(kWorkedExample);
  ASSERT_EQ(lens.zones.size(), 16u);
  const Prediction prediction = predict(lens, cosine_feed_for_taper(10.0, rim_angle(lens)));
  EXPECT_NEAR(prediction.designed.gain_dbi, 35.9, 0.3);
  EXPECT_NEAR(prediction.ideal_step.gain_dbi, 37.0, 0.3);
  EXPECT_NEAR(prediction.phase_step_deg, 67.5, 0.01);
  EXPECT_EQ(prediction.ideal_phase_step_deg, 90.0);
  for (const LensPerformance* lens_result : {&prediction.designed, &prediction.ideal_step}) {
    // Both planes see about the same beam, 2.1 to 2.2 degrees wide for 30.9
    // wavelengths.
    EXPECT_NEAR(lens_result->e_figures.beamwidth_deg, 2.17, 0.05);
    EXPECT_NEAR(lens_result->h_figures.beamwidth_deg, 2.13, 0.05);
    EXPECT_LT(lens_result->e_figures.first_sidelobe_db, -15.0);
    EXPECT_EQ(lens_result->e_plane.gain_dbi.front(), lens_result->gain_dbi);
    EXPECT_EQ(lens_result->angle_deg.size(), lens_result->h_plane.gain_dbi.size());
  }
}

// The split multiplies back to the total (the seven shares and the three
// gain ratios; a lossless lens loses nothing in its material), and the total is the gain over that
// of a uniform in-phase aperture of the lens's area; for a cos^q feed the spillover is 1 -
// cos^(2q+1) of the rim angle.
TEST(LensPredictionTest, EfficiencySplit) {
  struct Case {
    DesignInputs design;
    double q;
  };
  for (const Case& c :
       {Case{kWorkedExample, 9.958}, Case{{2.55, 15.0, 30.0, 1.0, 2.0, 0.5, 0.5}, 2.0},
        Case{{4.0, 10.0, 12.0, 1.0, 8.0, 0.0, 0.2}, 0.5},
        Case{{2.1, 40.0, 25.0, 1.0, 3.0, 1.0, 0.3}, 14.0}, Case{kWorkedExample, 1e6},
        Case{kSlowLens, 463.0}}) {
    const ZonedLens lens = designed_lens(c.design);
    const Feed feed{Feed::Kind::kCosine, c.q, c.q, {}};
    const Prediction prediction = predict(lens, feed);
    for (const LensPerformance* result : {&prediction.designed, &prediction.ideal_step}) {
      const EfficiencySplit& split = result->efficiency;
      EXPECT_NEAR(split.spillover * split.rim_side * split.transmission * split.dielectric_loss *
                      split.wave * split.polarisation * split.taper * split.phase * split.rim,
                  split.total, 1e-12 * split.total);
      EXPECT_EQ(split.dielectric_loss, 1.0);
      EXPECT_NEAR(result->gain_dbi, uniform_gain_dbi(lens) + 10.0 * std::log10(split.total), 1e-9);
      const double rim =
          result == &prediction.designed ? rim_angle(lens) : rim_angle(corrected_steps(lens));
      EXPECT_NEAR(split.spillover, 1.0 - std::pow(std::cos(rim), 2.0 * c.q + 1.0), 1e-6);
      EXPECT_GT(split.transmission, 0.7);
      EXPECT_LT(split.transmission, 1.0);
      EXPECT_LE(split.phase, 1.0);
    }
  }
}

// The phase efficiency of a nearly thin lens: sinc^2(1/P) from the phase's
// sweep across each zone, times what the zones of one cycle lose to one
// another, |sum T_s e^{-j psi_s}|^2 / (sum |T_s|)^2. Zone s of the cycle
// lies s lambda / P farther from the feed, which its thickness t_s takes
// back by k (n - 1) (t_0 - t_s): psi_s = 2 pi s / P - k (n - 1) (t_0 - t_s);
// T_s is its slab's transmission at normal incidence beyond one pass.
double thin_lens_phase(const ZonedLens& lens) {
  const int p = lens.phase_steps;
  const double n = std::sqrt(lens.permittivity);
  const double k = 2.0 * kPi / lens.wavelength;
  std::complex<double> sum = 0.0;
  double magnitude = 0.0;
  for (int s = 0; s < p; ++s) {
    const double t = thickness(lens.zones[s]);
    const std::complex<double> slab =
        slab_transmission(0.0, n, t, lens.wavelength, Plane::kE) * std::polar(1.0, k * n * t);
    const double psi = 2.0 * kPi * s / p - k * (n - 1.0) * (thickness(lens.zones[0]) - t);
    sum += slab * std::polar(1.0, -psi);
    magnitude += std::abs(slab);
  }
  const double x = kPi / p;
  return std::pow(std::sin(x) / x, 2) * std::norm(sum) / (magnitude * magnitude);
}

// How far the march's phase efficiency of such a lens may lie from the
// closed form: its radii, an eighth of a wavelength apart, sample each
// zone's sawtooth coarsely (it comes 0.011 to 0.021 above the closed form,
// and 0.002 to 0.008 at radii a 32nd apart, where the walls' diffraction
// is what is left).
constexpr double kThinPhaseTolerance = 0.025;

// A nearly thin lens of exact steps: a high index makes each step a small
// fraction of a wavelength thick. Without the slabs' reflections the phase
// efficiency would come to the P-step limit sinc^2(1/P); at index 20 each
// face reflects 0.82 of the power and the zones' slabs differ in phase.
TEST(LensPredictionTest, ThinExactStepsReachTheStepLimit) {
  for (double p : {2.0, 4.0, 8.0}) {
    const ZonedLens lens = corrected_steps(designed_lens({400.0, 20.0, 100.0, 1.0, p, 0.5, 0.001}));
    const Prediction prediction = predict(lens, Feed{Feed::Kind::kCosine, 1.0, 1.0, {}});
    EXPECT_NEAR(prediction.designed.efficiency.phase, thin_lens_phase(lens), kThinPhaseTolerance)
        << p;
    EXPECT_NEAR(prediction.phase_step_deg, 360.0 / p, 1e-6) << p;
  }
}

// The designer's steps of a nearly thin lens: each delays (P - 1)/P of a
// phase step, so zone s of each cycle of P lies 360 s / P^2 degrees behind
// the first, and without the slabs' reflections the phase efficiency would
// be sinc^2(1/P) times [sin(pi/P) / (P sin(pi/P^2))]^2: 0.2026 for P = 2,
// 0.6655 for P = 4. A thick lens of the same zoning comes out lower (0.169
// for the P = 2 design of the worked example's lens): its rays leave each
// slab still diverging, as from a source t/n farther off, so their phase
// sweeps more than a zone's share across each zone.
TEST(LensPredictionTest, ThinDesignerStepsLagByAFractionOfAStep) {
  for (double p : {2.0, 4.0, 8.0}) {
    const ZonedLens lens = designed_lens({400.0, 20.0, 100.0, 1.0, p, 0.5, 0.001});
    const Prediction prediction = predict(lens, Feed{Feed::Kind::kCosine, 1.0, 1.0, {}});
    EXPECT_NEAR(prediction.designed.efficiency.phase, thin_lens_phase(lens), kThinPhaseTolerance)
        << p;
  }
}

// The corrected profile keeps the radii; its steps delay lambda/P, split
// by the feed ratio, and its thinnest zone has the minimum thickness.
TEST(LensPredictionTest, CorrectedSteps) {
  for (const DesignInputs& design :
       {kWorkedExample, DesignInputs{2.55, 15.0, 30.0, 1.0, 2.0, 0.25, 0.4},
        DesignInputs{3.0, 30.0, 20.0, 2.0, 8.0, 1.0, 0.1}}) {
    const ZonedLens lens = designed_lens(design);
    const ZonedLens corrected = corrected_steps(lens);
    const double n = std::sqrt(design.permittivity);
    const double step = design.wavelength / (lens.phase_steps * (n - 1.0));
    double thinnest = INFINITY;
    for (std::size_t i = 0; i < lens.zones.size(); ++i) {
      const ZoneRow& row = corrected.zones[i];
      EXPECT_EQ(row.radius, lens.zones[i].radius);
      const double index = static_cast<double>(i % static_cast<std::size_t>(lens.phase_steps));
      EXPECT_NEAR(row.feed_z, design.feed_distance + index * design.feed_ratio * step, 1e-9);
      EXPECT_NEAR(row.aperture_z - row.feed_z,
                  design.min_thickness + (lens.phase_steps - 1 - index) * step, 1e-9);
      thinnest = std::min(thinnest, row.aperture_z - row.feed_z);
    }
    EXPECT_NEAR(thinnest, design.min_thickness, 1e-9);
  }
}

// The dipole feed radiates behind the lens too; there its own field is
// the pattern, the lens's aperture adding little so far off its beam.
TEST(LensPredictionTest, FeedRadiationPastTheRim) {
  const ZonedLens lens = designed_lens(kWorkedExample);
  const Prediction prediction = predict(lens, Feed{Feed::Kind::kDipole, 0.0, 0.0, {}});
  const LensPerformance& result = prediction.designed;
  const double dipole_dbi = 10.0 * std::log10(1.5);
  for (std::size_t i = 0; i < result.angle_deg.size(); ++i) {
    if (result.angle_deg[i] < 150.0) continue;
    EXPECT_NEAR(result.h_plane.gain_dbi[i], dipole_dbi, 0.5) << result.angle_deg[i];
  }
  // Most of a dipole's power misses the lens.
  EXPECT_LT(result.efficiency.spillover, 0.1);
}

// The seven shares of the split lie between 0 and 1 (to rounding), for
// lenses from fast to slow and feeds from
// a cos^q broader than a hemisphere's to one of q = 1e6, the dipole and a
// tabulated pattern with a phase; the split still multiplies to the total.
TEST(LensPredictionTest, TheSharesOfTheSplitAreShares) {
  std::vector<Feed> feeds;
  for (double q : {0.5, 2.0, 9.958, 40.0, 200.0, 1e3, 1e4, 1e6}) {
    feeds.push_back({Feed::Kind::kCosine, q, q, {}});
  }
  feeds.push_back({Feed::Kind::kCosine, 3.0, 12.0, {}});
  feeds.push_back({Feed::Kind::kDipole, 0.0, 0.0, {}});
  Feed table{Feed::Kind::kTable, 0.0, 0.0, {}};
  for (int degrees = 0; degrees <= 90; degrees += 5) {
    const double d = degrees;
    table.table.push_back({d, -0.004 * d * d, -0.003 * d * d, 0.3 * d});
  }
  feeds.push_back(table);
  const double rounding = 1e-12;
  for (const DesignInputs& design : {kWorkedExample, kSmallLens, kFastLens, kSlowLens}) {
    const ZonedLens lens = designed_lens(design);
    for (const Feed& feed : feeds) {
      const Prediction prediction = predict(lens, feed);
      for (const LensPerformance* result : {&prediction.designed, &prediction.ideal_step}) {
        const EfficiencySplit& split = result->efficiency;
        const std::string what = std::to_string(design.feed_distance) + " q " +
                                 std::to_string(feed.q_e) + " kind " +
                                 std::to_string(static_cast<int>(feed.kind));
        for (double share : {split.spillover, split.rim_side, split.transmission,
                             split.dielectric_loss, split.polarisation, split.taper, split.phase}) {
          EXPECT_GE(share, 0.0) << what;
          EXPECT_LE(share, 1.0 + rounding) << what;
        }
        EXPECT_NEAR(split.spillover * split.rim_side * split.transmission * split.dielectric_loss *
                        split.wave * split.polarisation * split.taper * split.phase * split.rim,
                    split.total, 1e-12 * split.total)
            << what;
        EXPECT_NEAR(result->gain_dbi, uniform_gain_dbi(lens) + 10.0 * std::log10(split.total), 1e-9)
            << what;
      }
    }
  }
}

// A lossy material takes its share out of the power that crosses the
// faces and leaves the other shares of the split as they are without the
// loss, to the last bit: the spillover, the rays out of the rim's side and
// what the faces reflect. The more loss, the less power crosses, and the
// split still multiplies to the total. Each ray crosses its zone's slab
// once and a little more (the reflections, the slant), so that the share
// lies between one pass through the thinnest zone and two through the
// thickest: exp(-2 pi n T t / lambda) for t from one to the other.
TEST(LensPredictionTest, TheDielectricLossIsAShareOfItsOwn) {
  const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
  for (const DesignInputs& design : {kWorkedExample, kFastLens}) {
    ZonedLens lens = designed_lens(design);
    const Feed feed = cosine_feed_for_taper(10.0, rim_angle(lens));
    const Prediction lossless = predict(lens, feed);
    const double n = std::sqrt(lens.permittivity);
    double last_loss[2] = {1.0, 1.0};
    for (const double tangent : {1e-3, 0.01, 0.1}) {
      lens.loss_tangent = tangent;
      const Prediction lossy = predict(lens, feed);
      const std::pair<const LensPerformance*, const LensPerformance*> pairs[] = {
          {&lossless.designed, &lossy.designed}, {&lossless.ideal_step, &lossy.ideal_step}};
      for (std::size_t i = 0; i < 2; ++i) {
        const EfficiencySplit& without = pairs[i].first->efficiency;
        const EfficiencySplit& with = pairs[i].second->efficiency;
        const std::string what = std::to_string(design.feed_distance) + " " +
                                 std::to_string(tangent) + " lens " + std::to_string(i);
        EXPECT_EQ(bits(with.spillover), bits(without.spillover)) << what;
        EXPECT_EQ(bits(with.rim_side), bits(without.rim_side)) << what;
        EXPECT_EQ(bits(with.transmission), bits(without.transmission)) << what;
        EXPECT_LT(with.dielectric_loss, last_loss[i]) << what;
        last_loss[i] = with.dielectric_loss;
        const ZonedLens& shape = i == 0 ? lens : corrected_steps(lens);
        double thinnest = thickness(shape.zones[0]);
        double thickest = thinnest;
        for (std::size_t zone = 0; zone + 1 < shape.zones.size(); ++zone) {
          thinnest = std::min(thinnest, thickness(shape.zones[zone]));
          thickest = std::max(thickest, thickness(shape.zones[zone]));
        }
        const double per_length = 2.0 * kPi * n * tangent / lens.wavelength;
        EXPECT_LT(with.dielectric_loss, std::exp(-per_length * thinnest)) << what;
        EXPECT_GT(with.dielectric_loss, std::exp(-2.0 * per_length * thickest)) << what;
        EXPECT_NEAR(with.spillover * with.rim_side * with.transmission * with.dielectric_loss *
                        with.wave * with.polarisation * with.taper * with.phase * with.rim,
                    with.total, 1e-12 * with.total)
            << what;
        EXPECT_LT(pairs[i].second->gain_dbi, pairs[i].first->gain_dbi) << what;
        EXPECT_NEAR(pairs[i].second->gain_dbi,
                    uniform_gain_dbi(lens) + 10.0 * std::log10(with.total), 1e-9)
            << what;
      }
    }
  }
}

// A feed far narrower than the lens lights only the spot at its centre
// where its rays meet the aperture plane: all its power meets the lens, and
// the spot radiates far less than a lens of that area (or the feed's own
// 66 dBi beam). The spot is narrower than the march's radii are apart, so
// that its taper and the rim's gain are those of the one ring it lights.
TEST(LensPredictionTest, ANarrowFeedLightsOnlyTheCentre) {
  const ZonedLens lens = designed_lens(kWorkedExample);
  const Prediction prediction = predict(lens, Feed{Feed::Kind::kCosine, 1e6, 1e6, {}});
  for (const LensPerformance* result : {&prediction.designed, &prediction.ideal_step}) {
    EXPECT_LT(result->gain_dbi, uniform_gain_dbi(lens) - 30.0);
    EXPECT_NEAR(result->efficiency.spillover, 1.0, 1e-12);
    EXPECT_LT(result->efficiency.total, 1e-3);
  }
}

// The figures alone are those of the whole prediction to the last bit
// (a figure that is NaN, for a plane without a -3 dB point or a sidelobe,
// is NaN in both), for lenses from fast to slow and for feeds whose beam
// is broad, narrow, past the rim or tabulated, and for a lossy lens.
TEST(LensPredictionTest, TheFiguresAloneAreThePredictions) {
  const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
  Feed table{Feed::Kind::kTable, 0.0, 0.0, {}};
  for (int degrees = 0; degrees <= 90; degrees += 5) {
    const double d = degrees;
    table.table.push_back({d, -0.004 * d * d, -0.003 * d * d, 0.3 * d});
  }
  const std::vector<Feed> feeds = {{Feed::Kind::kCosine, 9.958, 9.958, {}},
                                   {Feed::Kind::kCosine, 3.0, 12.0, {}},
                                   {Feed::Kind::kCosine, 1e6, 1e6, {}},
                                   {Feed::Kind::kDipole, 0.0, 0.0, {}},
                                   table};
  std::vector<ZonedLens> lenses;
  for (const DesignInputs& design : {kWorkedExample, kSmallLens, kFastLens, kSlowLens}) {
    lenses.push_back(designed_lens(design));
  }
  lenses.push_back(designed_lens(kSmallLens));
  lenses.back().loss_tangent = 0.02;
  for (const ZonedLens& lens : lenses) {
    for (const Feed& feed : feeds) {
      const Prediction whole = predict(lens, feed);
      const PredictedFigures alone = predict_figures(lens, feed);
      const std::string what =
          std::to_string(lens.zones.front().feed_z) + " loss " + std::to_string(lens.loss_tangent) +
          " q " + std::to_string(feed.q_e) + " kind " + std::to_string(static_cast<int>(feed.kind));
      const std::pair<const LensPerformance*, const PerformanceFigures*> lenses[] = {
          {&whole.designed, &alone.designed}, {&whole.ideal_step, &alone.ideal_step}};
      for (const auto& [performance, figures] : lenses) {
        const EfficiencySplit& w = performance->efficiency;
        const EfficiencySplit& a = figures->efficiency;
        const std::pair<double, double> pairs[] = {
            {performance->gain_dbi, figures->gain_dbi},
            {performance->gain_uncertainty_db, figures->gain_uncertainty_db},
            {performance->e_figures.beamwidth_deg, figures->e_figures.beamwidth_deg},
            {performance->e_figures.first_sidelobe_db, figures->e_figures.first_sidelobe_db},
            {performance->h_figures.beamwidth_deg, figures->h_figures.beamwidth_deg},
            {performance->h_figures.first_sidelobe_db, figures->h_figures.first_sidelobe_db},
            {w.spillover, a.spillover},
            {w.rim_side, a.rim_side},
            {w.transmission, a.transmission},
            {w.dielectric_loss, a.dielectric_loss},
            {w.polarisation, a.polarisation},
            {w.taper, a.taper},
            {w.phase, a.phase},
            {w.wave, a.wave},
            {w.rim, a.rim},
            {w.total, a.total}};
        for (std::size_t i = 0; i < std::size(pairs); ++i) {
          EXPECT_EQ(bits(pairs[i].first), bits(pairs[i].second))
              << what << " figure " << i << ": " << pairs[i].first << " " << pairs[i].second;
        }
      }
    }
  }
}

// The forward figures of rays traced once and lit at the lens's own
// wavelength are predict_figures's to the last bit, for every lens and
// feed; and the worked example's figures are the bits they were before the
// rays were traced once for any wavelength.
TEST(LensPredictionTest, RaysTracedOnceGiveTheLensesFigures) {
  const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
  const std::vector<Feed> feeds = {{Feed::Kind::kCosine, 9.958, 9.958, {}},
                                   {Feed::Kind::kCosine, 3.0, 12.0, {}},
                                   {Feed::Kind::kDipole, 0.0, 0.0, {}}};
  for (const DesignInputs& design : {kWorkedExample, kSmallLens, kFastLens, kSlowLens}) {
    const ZonedLens lens = designed_lens(design);
    for (const Feed& feed : feeds) {
      const PredictedFigures alone = predict_figures(lens, feed);
      const ForwardFigures traced =
          predict_forward(lens, trace_rays(lens, feed, lens.wavelength), feed, lens.wavelength);
      EXPECT_EQ(bits(traced.gain_dbi), bits(alone.designed.gain_dbi)) << design.feed_distance;
      EXPECT_EQ(bits(traced.aperture_efficiency), bits(alone.designed.efficiency.total));
    }
  }
  const ZonedLens worked = designed_lens(kWorkedExample);
  const struct {
    Feed feed;
    double designed_gain;
    double ideal_gain;
    double designed_total;
    double ideal_e_beamwidth;
  } pinned[] = {
      {cosine_feed_for_taper(10.0, rim_angle(worked)), 0x1.1f317677f96b8p+5, 0x1.2816ae5537e33p+5,
       0x1.a607d5344f8a4p-2, 0x1.1452d5c125b65p+1},
      {{Feed::Kind::kDipole, 0.0, 0.0, {}},
       0x1.9c95ff41bf12cp+4,
       0x1.afbc3445c8adep+4,
       0x1.48fd11ecf343p-5,
       0x1.efe2ce5762279p+0},
  };
  for (const auto& pin : pinned) {
    const PredictedFigures figures = predict_figures(worked, pin.feed);
    EXPECT_EQ(bits(figures.designed.gain_dbi), bits(pin.designed_gain));
    EXPECT_EQ(bits(figures.ideal_step.gain_dbi), bits(pin.ideal_gain));
    EXPECT_EQ(bits(figures.designed.efficiency.total), bits(pin.designed_total));
    EXPECT_EQ(bits(figures.ideal_step.e_figures.beamwidth_deg), bits(pin.ideal_e_beamwidth));
    const Aperture aperture = illuminate(worked, pin.feed);
    EXPECT_EQ(aperture.samples.size(), 202u);
    EXPECT_EQ(aperture.incident.size(), 207u);
  }
}

// A shorter wavelength's rule traces more rays through the same lens; its
// power bookkeeping stays the lens's.
TEST(LensPredictionTest, AShorterWavelengthsRuleIsFiner) {
  const ZonedLens lens = designed_lens(kWorkedExample);
  const Feed feed = cosine_feed_for_taper(10.0, rim_angle(lens));
  const TracedRays design = trace_rays(lens, feed, lens.wavelength);
  const TracedRays finer = trace_rays(lens, feed, lens.wavelength / 1.5);
  EXPECT_GT(finer.rays.size(), design.rays.size());
  EXPECT_NEAR(finer.intercepted_power, design.intercepted_power, 1e-9 * design.intercepted_power);
  EXPECT_NEAR(finer.face_power, design.face_power, 1e-9 * design.face_power);
  // Lit at the design wavelength, the finer rule's forward gain is the
  // design rule's to well within the figures' hundredths.
  EXPECT_NEAR(predict_forward(lens, finer, feed, lens.wavelength).gain_dbi,
              predict_forward(lens, design, feed, lens.wavelength).gain_dbi, 0.002);
}

// Each lens of the prediction carries the uncertainty of its own zone
// table and its own spillover: the designer's steps and the lens of
// lambda/P steps.
TEST(LensPredictionTest, EachLensCarriesItsGainUncertainty) {
  const Feed dipole{Feed::Kind::kDipole, 0.0, 0.0, {}};
  const ZonedLens lens = designed_lens(kSmallLens);
  const Prediction prediction = predict(lens, dipole);
  EXPECT_EQ(prediction.designed.gain_uncertainty_db,
            gain_uncertainty_db(lens, prediction.designed.efficiency.spillover));
  EXPECT_EQ(prediction.ideal_step.gain_uncertainty_db,
            gain_uncertainty_db(corrected_steps(lens), prediction.ideal_step.efficiency.spillover));
  EXPECT_NE(prediction.designed.gain_uncertainty_db, prediction.ideal_step.gain_uncertainty_db);
}

// The lens of oblique steps is worked out only when given, as the
// prediction of that lens alone with its own gain uncertainty, and leaves
// the other two as they were.
TEST(LensPredictionTest, TheObliqueLensOnlyWhenGiven) {
  const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
  const ZonedLens lens = designed_lens(kSmallLens);
  const Feed feed{Feed::Kind::kDipole, 0.0, 0.0, {}};
  const double angles[] = {0.0, 1.5, 30.0};
  const Prediction plain = predict(lens, feed, angles);
  EXPECT_FALSE(plain.oblique_step);
  const Prediction with_oblique = predict(lens, feed, angles, oblique_steps(lens));
  ASSERT_TRUE(with_oblique.oblique_step);
  const Prediction oblique_alone = predict(oblique_steps(lens), feed, angles);
  const std::pair<const LensPerformance*, const LensPerformance*> same[] = {
      {&with_oblique.designed, &plain.designed},
      {&with_oblique.ideal_step, &plain.ideal_step},
      {&*with_oblique.oblique_step, &oblique_alone.designed}};
  for (const auto& [performance, expected] : same) {
    EXPECT_EQ(bits(performance->gain_dbi), bits(expected->gain_dbi));
    EXPECT_EQ(bits(performance->efficiency.total), bits(expected->efficiency.total));
    EXPECT_EQ(performance->e_plane.gain_dbi, expected->e_plane.gain_dbi);
    EXPECT_EQ(performance->table.h_plane.gain_dbi, expected->table.h_plane.gain_dbi);
  }
  EXPECT_EQ(with_oblique.phase_step_deg, plain.phase_step_deg);
  EXPECT_EQ(
      with_oblique.oblique_step->gain_uncertainty_db,
      gain_uncertainty_db(oblique_steps(lens), with_oblique.oblique_step->efficiency.spillover));
}

}  // namespace
}  // namespace zonelens::optics
