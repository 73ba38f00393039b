// The radix-2 transform: bit-reversed order, then log2 N passes of
// butterflies with twiddles from one table computed directly (no
// recurrence, so that every twiddle is good to the last bits).
#include "optics/fourier.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace zonelens::optics {

std::size_t power_of_two_at_least(std::size_t count) {
  std::size_t power = 1;
  while (power < count) power *= 2;
  return power;
}

FourierTransform::FourierTransform(std::size_t count) : twiddles_(count / 2), reversed_(count) {
  for (std::size_t k = 0; k < twiddles_.size(); ++k) {
    twiddles_[k] = std::polar(
        1.0, -2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(count));
  }
  std::size_t bits = 0;
  while ((std::size_t{1} << bits) < count) ++bits;
  for (std::size_t n = 0; n < count; ++n) {
    std::size_t reversed = 0;
    for (std::size_t bit = 0; bit < bits; ++bit) reversed |= ((n >> bit) & 1U) << (bits - 1 - bit);
    reversed_[n] = reversed;
  }
}

void FourierTransform::forward(std::span<std::complex<double>> samples) const {
  transform(samples, false);
}

void FourierTransform::inverse(std::span<std::complex<double>> samples) const {
  transform(samples, true);
  const double scale = 1.0 / static_cast<double>(samples.size());
  for (std::complex<double>& sample : samples) sample *= scale;
}

void FourierTransform::transform(std::span<std::complex<double>> samples, bool conjugate) const {
  const std::size_t count = reversed_.size();
  for (std::size_t n = 0; n < count; ++n) {
    if (n < reversed_[n]) std::swap(samples[n], samples[reversed_[n]]);
  }
  for (std::size_t half = 1; half < count; half *= 2) {
    const std::size_t stride = count / (2 * half);
    for (std::size_t start = 0; start < count; start += 2 * half) {
      for (std::size_t k = 0; k < half; ++k) {
        const std::complex<double> twiddle =
            conjugate ? std::conj(twiddles_[k * stride]) : twiddles_[k * stride];
        const std::complex<double> odd = twiddle * samples[start + k + half];
        samples[start + k + half] = samples[start + k] - odd;
        samples[start + k] += odd;
      }
    }
  }
}

}  // namespace zonelens::optics
