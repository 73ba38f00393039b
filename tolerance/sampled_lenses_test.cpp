// The samples of a lens as it might be built: the uniform mapping on exact
// words, the errors within their spreads and fixed by seed and number, the
// samples of zero tolerances equal to the nominal prediction to the bit,
// a spread that grows with the tolerance, the same samples on any number
// of threads, and the limits that keep every sample a lens.
#include "tolerance/sampled_lenses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "optics/lens_fixtures.h"
#include "tolerance/gain_statistics.h"

namespace zonelens::tolerance {
namespace {

const optics::ZonedLens& worked_lens() {
  static const optics::ZonedLens lens = optics::designed_lens(optics::kWorkedExample);
  return lens;
}

optics::Feed worked_feed() {
  return optics::cosine_feed_for_taper(10.0, optics::rim_angle(worked_lens()));
}

// Whether two sets of figures are the same to the bit (a missing sidelobe,
// NaN, equals itself).
bool same_bits(const optics::PerformanceFigures& a, const optics::PerformanceFigures& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool same_samples(const std::vector<Sample>& a, const std::vector<Sample>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::memcmp(&a[i].permittivity, &b[i].permittivity, sizeof(double)) != 0 ||
        !same_bits(a[i].designed, b[i].designed) || !same_bits(a[i].ideal_step, b[i].ideal_step)) {
      return false;
    }
  }
  return true;
}

TEST(UniformOffset, ExactWordsMapOntoTheOpenInterval) {
  constexpr double kStep = 0x1p-53;  // (2k + 1 - 2^53) / 2^53 for k the top 53 bits
  const struct {
    std::uint64_t word;
    double share;  // of the half-width
  } cases[] = {
      {0, -1.0 + kStep},                           // k = 0
      {0x7ff, -1.0 + kStep},                       // the low 11 bits do not count
      {0x800, -1.0 + 3.0 * kStep},                 // k = 1
      {std::uint64_t{1} << 63, kStep},             // k = 2^52
      {(std::uint64_t{1} << 63) - 0x800, -kStep},  // k = 2^52 - 1
      {~std::uint64_t{0}, 1.0 - kStep},            // k = 2^53 - 1
      {std::uint64_t{3} << 62, 0.5 + kStep},       // k = 3 x 2^51
  };
  for (const auto& c : cases) {
    EXPECT_EQ(uniform_offset(c.word, 1.0), c.share) << c.word;
    EXPECT_EQ(uniform_offset(c.word, 0.25), 0.25 * c.share) << c.word;
    EXPECT_EQ(uniform_offset(c.word, 0.0), 0.0) << c.word;
  }
}

TEST(SampleErrors, WithinTheirSpreadsAndFixedBySeedAndNumber) {
  const SamplingPlan plan{{0.05, 0.02}, 200, 1};
  const std::size_t zones = optics::zone_count(worked_lens());
  double largest_permittivity = 0.0;
  double largest_face = 0.0;
  for (int number = 1; number <= plan.samples; ++number) {
    const SampleErrors errors = sample_errors(plan, number, zones);
    ASSERT_EQ(errors.feed_face.size(), zones);
    ASSERT_EQ(errors.aperture_face.size(), zones);
    EXPECT_LT(std::fabs(errors.permittivity), 0.05);
    largest_permittivity = std::max(largest_permittivity, std::fabs(errors.permittivity));
    for (std::size_t i = 0; i < zones; ++i) {
      for (const double face : {errors.feed_face[i], errors.aperture_face[i]}) {
        EXPECT_LT(std::fabs(face), 0.02);
        largest_face = std::max(largest_face, std::fabs(face));
      }
    }
  }
  // Uniform draws fill their spread: of 200, the largest lies within a
  // tenth of the edge with a chance of 1 - 0.9^200.
  EXPECT_GT(largest_permittivity, 0.045);
  EXPECT_GT(largest_face, 0.018);

  const SampleErrors first = sample_errors(plan, 7, zones);
  const SampleErrors again = sample_errors(plan, 7, zones);
  EXPECT_EQ(first.permittivity, again.permittivity);
  EXPECT_EQ(first.feed_face, again.feed_face);
  EXPECT_EQ(first.aperture_face, again.aperture_face);
  EXPECT_NE(sample_errors(plan, 8, zones).permittivity, first.permittivity);
  SamplingPlan reseeded = plan;
  reseeded.seed = 2;
  EXPECT_NE(sample_errors(reseeded, 7, zones).permittivity, first.permittivity);
  // The seed's high half counts too.
  reseeded.seed = plan.seed + (std::uint64_t{1} << 32);
  EXPECT_NE(sample_errors(reseeded, 7, zones).permittivity, first.permittivity);
}

TEST(BuiltLens, EveryZoneFaceMovesByItsOwnError) {
  const SampleErrors errors =
      sample_errors({{0.05, 0.02}, 1, 3}, 1, optics::zone_count(worked_lens()));
  const optics::ZonedLens built = built_lens(worked_lens(), errors);
  EXPECT_EQ(built.permittivity, worked_lens().permittivity + errors.permittivity);
  for (std::size_t i = 0; i < errors.feed_face.size(); ++i) {
    EXPECT_EQ(built.zones[i].feed_z, worked_lens().zones[i].feed_z + errors.feed_face[i]);
    EXPECT_EQ(built.zones[i].aperture_z,
              worked_lens().zones[i].aperture_z + errors.aperture_face[i]);
    EXPECT_EQ(built.zones[i].radius, worked_lens().zones[i].radius);
  }
  // The row of the rim radius has no face of its own.
  const std::size_t rim = optics::zone_count(worked_lens());
  EXPECT_EQ(built.zones[rim].feed_z, worked_lens().zones[rim].feed_z);
  EXPECT_EQ(built.zones[rim].aperture_z, worked_lens().zones[rim].aperture_z);
}

TEST(ToleranceLimits, ThinnestZoneOfEitherRuleAndTheFeed) {
  // The worked example: the designer's thinnest zone is 0.8141 thick and
  // the lambda/P lens's 0.5, its faces 30 from the feed.
  const Tolerances limits = tolerance_limits(worked_lens());
  EXPECT_EQ(limits.permittivity, worked_lens().permittivity - 1.0);
  EXPECT_NEAR(limits.surface, 0.25, 1e-9);
  // The same lens 0.1 from the feed: its nearest face limits the surfaces.
  optics::ZonedLens near = worked_lens();
  for (optics::ZoneRow& row : near.zones) {
    row.feed_z -= 29.9;
    row.aperture_z -= 29.9;
  }
  EXPECT_NEAR(tolerance_limits(near).surface, 0.1, 1e-9);

  // Samples just inside the limit are lenses: every zone of both rules
  // keeps a thickness, every face stays in front of the feed, and the
  // permittivity stays above 1.
  const Tolerances inside{limits.permittivity * (1.0 - 1e-9), limits.surface * (1.0 - 1e-9)};
  const SamplingPlan plan{inside, 500, 3};
  for (const optics::ZonedLens& rule : {worked_lens(), optics::corrected_steps(worked_lens())}) {
    for (int number = 1; number <= plan.samples; ++number) {
      const optics::ZonedLens built =
          built_lens(rule, sample_errors(plan, number, optics::zone_count(rule)));
      EXPECT_GT(built.permittivity, 1.0);
      for (std::size_t i = 0; i < optics::zone_count(built); ++i) {
        EXPECT_GT(optics::thickness(built.zones[i]), 0.0) << number << " " << i;
        EXPECT_GT(built.zones[i].feed_z, 0.0);
      }
    }
  }
}

TEST(SampleLenses, ZeroTolerancesGiveTheNominalPredictionToTheBit) {
  const optics::Feed feed = worked_feed();
  const optics::PredictedFigures nominal = optics::predict_figures(worked_lens(), feed);
  const std::vector<Sample> samples = sample_lenses(worked_lens(), feed, {{0.0, 0.0}, 5, 1}, 2);
  ASSERT_EQ(samples.size(), 5u);
  for (const Sample& sample : samples) {
    EXPECT_EQ(sample.permittivity, worked_lens().permittivity);
    EXPECT_TRUE(same_bits(sample.designed, nominal.designed));
    EXPECT_TRUE(same_bits(sample.ideal_step, nominal.ideal_step));
  }
  for (const StepRule rule : {StepRule::kDesigner, StepRule::kLambdaP}) {
    const GainStatistics statistics = gain_statistics(sample_gains(samples, rule));
    EXPECT_EQ(statistics.standard_deviation_db, 0.0);
    EXPECT_EQ(statistics.mean_dbi, statistics.worst_dbi);
  }
}

// The standard deviation of the gains of `plan`'s samples with each rule.
std::vector<double> spreads(const SamplingPlan& plan) {
  const std::vector<Sample> samples = sample_lenses(worked_lens(), worked_feed(), plan, 4);
  std::vector<double> deviations;
  for (const StepRule rule : {StepRule::kDesigner, StepRule::kLambdaP}) {
    deviations.push_back(gain_statistics(sample_gains(samples, rule)).standard_deviation_db);
  }
  return deviations;
}

TEST(SampleLenses, TheSpreadGrowsWithTheTolerance) {
  const struct {
    Tolerances smaller;
    Tolerances larger;
  } cases[] = {
      {{0.01, 0.0}, {0.1, 0.0}},    // the permittivity alone
      {{0.0, 0.005}, {0.0, 0.05}},  // the surfaces alone
      {{0.01, 0.005}, {0.1, 0.05}},
  };
  for (const auto& c : cases) {
    const std::vector<double> small = spreads({c.smaller, 24, 1});
    const std::vector<double> large = spreads({c.larger, 24, 1});
    for (std::size_t rule = 0; rule < 2; ++rule) {
      EXPECT_GT(small[rule], 0.0);
      EXPECT_GT(large[rule], 2.0 * small[rule]) << c.larger.permittivity << " " << c.larger.surface;
    }
  }
}

TEST(SampleLenses, SameSamplesOnAnyNumberOfThreadsAndForTheSameSeed) {
  const SamplingPlan plan{{0.05, 0.02}, 13, 42};
  const std::vector<Sample> one = sample_lenses(worked_lens(), worked_feed(), plan, 1);
  for (const unsigned threads : {2u, 3u, 8u, 64u}) {
    EXPECT_TRUE(same_samples(sample_lenses(worked_lens(), worked_feed(), plan, threads), one))
        << threads;
  }
  SamplingPlan reseeded = plan;
  reseeded.seed = 43;
  const std::vector<Sample> other = sample_lenses(worked_lens(), worked_feed(), reseeded, 3);
  for (std::size_t i = 0; i < one.size(); ++i) {
    EXPECT_NE(other[i].designed.gain_dbi, one[i].designed.gain_dbi) << i;
    EXPECT_NE(other[i].ideal_step.gain_dbi, one[i].ideal_step.gain_dbi) << i;
    EXPECT_LT(std::fabs(one[i].permittivity - worked_lens().permittivity), 0.05);
  }
}

TEST(SampleLenses, BothRulesShareTheSamplesErrors) {
  // The lambda/P lens of each sample is built from the nominal design with
  // the same errors as the designer's lens, not worked out afresh from the
  // sample's permittivity.
  const SamplingPlan plan{{0.05, 0.02}, 3, 5};
  const std::vector<Sample> samples = sample_lenses(worked_lens(), worked_feed(), plan, 1);
  const optics::ZonedLens ideal = optics::corrected_steps(worked_lens());
  for (int number = 1; number <= plan.samples; ++number) {
    const SampleErrors errors = sample_errors(plan, number, optics::zone_count(worked_lens()));
    const Sample& sample = samples[number - 1];
    EXPECT_EQ(sample.permittivity, worked_lens().permittivity + errors.permittivity);
    EXPECT_TRUE(same_bits(sample.ideal_step,
                          optics::predict_lens_figures(built_lens(ideal, errors), worked_feed())));
    EXPECT_TRUE(same_bits(sample.designed, optics::predict_lens_figures(
                                               built_lens(worked_lens(), errors), worked_feed())));
  }
}

}  // namespace
}  // namespace zonelens::tolerance
