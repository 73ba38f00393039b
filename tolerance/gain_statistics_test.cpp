// The statistics of the samples' gains on gains whose mean, deviation and
// 5th percentile follow by hand.
#include "tolerance/gain_statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zonelens::tolerance {
namespace {

TEST(GainStatistics, KnownAnswers) {
  std::vector<double> zero_to_twenty;
  for (int gain = 20; gain >= 0; --gain) zero_to_twenty.push_back(gain);
  const struct {
    std::vector<double> gains;
    GainStatistics expected;
  } cases[] = {
      // One sample: all of it, no spread.
      {{5.0}, {5.0, 0.0, 5.0, 5.0, 1}},
      // Mean 3, deviations 0, -2, -1, 2, 1: variance 10/5; the 5th
      // percentile at 0.05 x 4 = 0.2 of the way from 1 to 2.
      {{3.0, 1.0, 2.0, 5.0, 4.0}, {3.0, std::sqrt(2.0), 1.2, 1.0, 2}},
      // 21 gains 20 down to 0: the percentile at 0.05 x 20 = 1 falls on
      // the second lowest; mean 10, variance (2 x (1 + 4 + ... + 100)) / 21.
      {zero_to_twenty, {10.0, std::sqrt(770.0 / 21.0), 1.0, 0.0, 21}},
      // Two samples: 0.05 of the way from the lower to the higher.
      {{40.0, 30.0}, {35.0, 5.0, 30.5, 30.0, 2}},
      // The first of equal worst samples.
      {{2.0, 1.0, 3.0, 1.0}, {1.75, std::sqrt(0.6875), 1.0, 1.0, 2}},
  };
  for (const auto& c : cases) {
    const GainStatistics got = gain_statistics(c.gains);
    EXPECT_DOUBLE_EQ(got.mean_dbi, c.expected.mean_dbi) << c.gains.size();
    EXPECT_DOUBLE_EQ(got.standard_deviation_db, c.expected.standard_deviation_db) << c.gains.size();
    EXPECT_DOUBLE_EQ(got.reached_gain_dbi, c.expected.reached_gain_dbi) << c.gains.size();
    EXPECT_EQ(got.worst_dbi, c.expected.worst_dbi) << c.gains.size();
    EXPECT_EQ(got.worst_sample, c.expected.worst_sample) << c.gains.size();
  }
}

TEST(GainStatistics, EqualGainsGiveTheirGainToTheBit) {
  // 37.29 added up 200 times and divided by 200 is not 37.29 in floating
  // point; the mean taken about the first gain is.
  const std::vector<double> gains(200, 37.29);
  const GainStatistics statistics = gain_statistics(gains);
  EXPECT_EQ(statistics.mean_dbi, 37.29);
  EXPECT_EQ(statistics.standard_deviation_db, 0.0);
  EXPECT_EQ(statistics.reached_gain_dbi, 37.29);
  EXPECT_EQ(statistics.worst_dbi, 37.29);
  EXPECT_EQ(statistics.worst_sample, 1u);
}

}  // namespace
}  // namespace zonelens::tolerance
