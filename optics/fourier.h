// The discrete Fourier transform of a power-of-two count of complex
// samples, radix 2, on which the windowed wave march carries a strip of the
// radii from plane to plane: forward X_m = sum_n x_n e^{-2 pi j n m / N},
// inverse x_n = (1/N) sum_m X_m e^{2 pi j n m / N}.
#ifndef ZONELENS_OPTICS_FOURIER_H_
#define ZONELENS_OPTICS_FOURIER_H_

#include <complex>
#include <cstddef>
#include <span>
#include <vector>

namespace zonelens::optics {

// The smallest power of two not below `count` (>= 1).
std::size_t power_of_two_at_least(std::size_t count);

class FourierTransform {
 public:
  // The transform of `count` samples, a power of two.
  explicit FourierTransform(std::size_t count);

  std::size_t size() const { return reversed_.size(); }

  // The forward transform of `samples`, in place.
  void forward(std::span<std::complex<double>> samples) const;
  // The inverse transform of `samples`, in place, its 1/N included.
  void inverse(std::span<std::complex<double>> samples) const;

 private:
  // The transform with twiddles e^{sign 2 pi j k / N}.
  void transform(std::span<std::complex<double>> samples, bool conjugate) const;

  std::vector<std::complex<double>> twiddles_;  // e^{-2 pi j k / N}, k < N/2
  std::vector<std::size_t> reversed_;           // each index's bits reversed
};

}  // namespace zonelens::optics

#endif  // ZONELENS_OPTICS_FOURIER_H_
