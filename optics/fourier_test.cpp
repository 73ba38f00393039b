// The radix-2 transform against the direct sum, and its inverse.
#include "optics/fourier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <vector>

namespace zonelens::optics {
namespace {

using Complex = std::complex<double>;

// Samples with no symmetry that a wrong butterfly or bit reversal could
// leave unchanged.
std::vector<Complex> uneven_samples(std::size_t count) {
  std::vector<Complex> samples(count);
  for (std::size_t n = 0; n < count; ++n) {
    const double x = static_cast<double>(n);
    samples[n] = {std::sin(0.7 * x + 0.3) + 0.1 * x, std::cos(1.3 * x * x) - 0.05 * x};
  }
  return samples;
}

std::vector<Complex> direct_transform(const std::vector<Complex>& samples) {
  const std::size_t count = samples.size();
  std::vector<Complex> spectrum(count);
  for (std::size_t m = 0; m < count; ++m) {
    for (std::size_t n = 0; n < count; ++n) {
      // (n m) mod N keeps the angle small, so that the sum is good to the last bits.
      const double turn = static_cast<double>((n * m) % count) / static_cast<double>(count);
      spectrum[m] += samples[n] * std::polar(1.0, -2.0 * std::numbers::pi * turn);
    }
  }
  return spectrum;
}

TEST(FourierTransformTest, PowerOfTwoAtLeast) {
  const struct {
    std::size_t count;
    std::size_t power;
  } cases[] = {{1, 1}, {2, 2}, {3, 4}, {160, 256}, {256, 256}, {257, 512}};
  for (const auto& c : cases) EXPECT_EQ(power_of_two_at_least(c.count), c.power) << c.count;
}

TEST(FourierTransformTest, MatchesTheDirectSumAndInvertsIt) {
  for (const std::size_t count : {1U, 2U, 4U, 8U, 64U, 256U}) {
    const std::vector<Complex> samples = uneven_samples(count);
    const std::vector<Complex> expected = direct_transform(samples);
    std::vector<Complex> spectrum = samples;
    const FourierTransform transform(count);
    ASSERT_EQ(transform.size(), count);
    transform.forward(spectrum);
    for (std::size_t m = 0; m < count; ++m) {
      EXPECT_NEAR(std::abs(spectrum[m] - expected[m]), 0.0, 1e-12 * static_cast<double>(count))
          << "count " << count << " bin " << m;
    }
    transform.inverse(spectrum);
    for (std::size_t n = 0; n < count; ++n) {
      EXPECT_NEAR(std::abs(spectrum[n] - samples[n]), 0.0, 1e-13 * static_cast<double>(count))
          << "count " << count << " sample " << n;
    }
  }
}

TEST(FourierTransformTest, OneToneFallsInItsBin) {
  constexpr std::size_t kCount = 32;
  for (const std::size_t tone : {0U, 1U, 5U, 16U, 31U}) {
    std::vector<Complex> samples(kCount);
    for (std::size_t n = 0; n < kCount; ++n) {
      samples[n] = std::polar(1.0, 2.0 * std::numbers::pi * static_cast<double>(n * tone) /
                                       static_cast<double>(kCount));
    }
    FourierTransform(kCount).forward(samples);
    for (std::size_t m = 0; m < kCount; ++m) {
      EXPECT_NEAR(std::abs(samples[m]), m == tone ? double(kCount) : 0.0, 1e-12)
          << "tone " << tone << " bin " << m;
    }
  }
}

}  // namespace
}  // namespace zonelens::optics
