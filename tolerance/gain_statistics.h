// What the gains of a run of samples show: their mean and standard
// deviation, the gain that 95 % of them reach, and the worst of them.
#ifndef ZONELENS_TOLERANCE_GAIN_STATISTICS_H_
#define ZONELENS_TOLERANCE_GAIN_STATISTICS_H_

#include <cstddef>
#include <span>

namespace zonelens::tolerance {

// The share of the samples whose gain the reached gain is at or below.
inline constexpr double kUnreachedShare = 0.05;

struct GainStatistics {
  double mean_dbi;
  // The root mean square of the gains' deviations from their mean (the
  // samples' own spread, divided by their count): zero for one sample.
  double standard_deviation_db;
  // The 5th percentile: with the n gains sorted from the lowest, g[0] to
  // g[n - 1], the value at the position 0.05 (n - 1), interpolated
  // linearly between the two gains on either side of it.
  double reached_gain_dbi;
  double worst_dbi;          // the lowest gain
  std::size_t worst_sample;  // its sample's number, from 1; the first of equal ones
};

// The statistics of `gains` (dBi), one a sample in the samples' order; at
// least one. The mean is the first gain plus the mean of the others'
// differences from it, so that equal gains give that gain to the bit and a
// deviation of zero.
GainStatistics gain_statistics(std::span<const double> gains);

}  // namespace zonelens::tolerance

#endif  // ZONELENS_TOLERANCE_GAIN_STATISTICS_H_
