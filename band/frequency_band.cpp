#include "band/frequency_band.h"

namespace zonelens::band {

std::vector<double> band_frequencies(const FrequencyBand& band) {
  std::vector<double> frequencies;
  for (int i = 0; i < band.count; ++i) {
    frequencies.push_back(band.low + (band.high - band.low) * i / (band.count - 1));
  }
  return frequencies;
}

}  // namespace zonelens::band
