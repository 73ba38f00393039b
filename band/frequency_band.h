// A band of frequencies relative to the design frequency: LOW to HIGH in
// COUNT evenly spaced steps, LOW and HIGH among them.
#ifndef ZONELENS_BAND_FREQUENCY_BAND_H_
#define ZONELENS_BAND_FREQUENCY_BAND_H_

#include <vector>

namespace zonelens::band {

struct FrequencyBand {
  double low = 0.0;   // above 0
  double high = 0.0;  // above low
  int count = 0;      // 2 or more
  bool operator==(const FrequencyBand&) const = default;
};

// The sweep's frequencies if nothing else asks for another count.
inline constexpr int kDefaultBandCount = 31;

// The band's relative frequencies from low to high.
std::vector<double> band_frequencies(const FrequencyBand& band);

}  // namespace zonelens::band

#endif  // ZONELENS_BAND_FREQUENCY_BAND_H_
