#include "tolerance/gain_statistics.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace zonelens::tolerance {

GainStatistics gain_statistics(std::span<const double> gains) {
  const auto count = static_cast<double>(gains.size());
  const double first = gains.front();
  double offset_sum = 0.0;
  for (const double gain : gains) offset_sum += gain - first;
  const double mean = first + offset_sum / count;
  double square_sum = 0.0;
  for (const double gain : gains) square_sum += (gain - mean) * (gain - mean);

  std::vector<double> sorted(gains.begin(), gains.end());
  std::ranges::sort(sorted);
  const double position = kUnreachedShare * (count - 1.0);
  const auto below = static_cast<std::size_t>(std::floor(position));
  const std::size_t above = std::min(below + 1, sorted.size() - 1);
  const double fraction = position - static_cast<double>(below);
  const double reached = sorted[below] + fraction * (sorted[above] - sorted[below]);

  const auto worst = std::ranges::min_element(gains);
  return {mean, std::sqrt(square_sum / count), reached, *worst,
          static_cast<std::size_t>(worst - gains.begin()) + 1};
}

}  // namespace zonelens::tolerance
