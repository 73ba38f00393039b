// Exact checks of decimal renderings of 32-bit reals: whether a decimal
// integer N is the value times a power of ten, rounded once to nearest with
// ties to even. Every comparison is made on whole numbers built from the
// real's significand and exponent, so no rounding of its own enters.
#ifndef ZONELENS_FUZZ_EXACT_ROUNDING_H_
#define ZONELENS_FUZZ_EXACT_ROUNDING_H_

#include <cstdint>
#include <string_view>
#include <vector>

namespace zlfuzz {

// A non-negative whole number of any size.
class BigNumber {
 public:
  BigNumber() = default;
  explicit BigNumber(std::uint64_t value);

  // The number written by a run of decimal digits.
  static BigNumber from_digits(std::string_view digits);

  // The number times 10^exponent (exponent >= 0).
  static BigNumber power_of_ten(int exponent);

  BigNumber& multiply(std::uint32_t factor);
  BigNumber& shift_left(int bits);
  BigNumber& add(const BigNumber& other);
  // Subtracts a number no larger than this one.
  BigNumber& subtract(const BigNumber& other);

  bool is_even() const { return limbs_.empty() || (limbs_[0] & 1u) == 0; }
  bool is_zero() const { return limbs_.empty(); }

  // -1, 0 or 1 as a is below, equal to or above b.
  friend int compare(const BigNumber& a, const BigNumber& b);

 private:
  void trim();

  std::vector<std::uint32_t> limbs_;  // least significant first
};

// True when `n` is |value| x 10^scale rounded to nearest, ties to even
// (`value` finite).
bool is_rounded_scaled(float value, int scale, const BigNumber& n);

// True when |value| x 10^scale, rounded to nearest with ties to even, is
// at least `bound` (`value` finite).
bool rounds_to_at_least(float value, int scale, const BigNumber& bound);

}  // namespace zlfuzz

#endif  // ZONELENS_FUZZ_EXACT_ROUNDING_H_
