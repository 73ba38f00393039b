#include "textio/decimal_rounding.h"

#include <array>
#include <bit>
#include <limits>

namespace textio {
namespace {

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

// The exact value of a finite real: significand x 2^exponent.
struct BinaryValue {
  std::uint64_t significand;  // below 2^24
  int exponent;
};

BinaryValue decompose(float value) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  const std::uint64_t fraction = bits & 0x7FFFFF;
  if (biased == 0) return {fraction, -149};  // zero and subnormals
  return {fraction | 0x800000, biased - 150};
}

// Rounds quotient + remainder / divisor, where remainder < divisor.
std::uint64_t round_half_even(std::uint64_t quotient, std::uint64_t remainder,
                              std::uint64_t divisor) {
  const std::uint64_t rest = divisor - remainder;
  if (remainder > rest || (remainder == rest && (quotient & 1) != 0)) {
    return quotient + 1;
  }
  return quotient;
}

// numerator / 2^shift, rounded.
std::uint64_t round_shifted(std::uint64_t numerator, int shift) {
  // Past 63 places the numerator is below half the divisor.
  if (shift > 63) return 0;
  const std::uint64_t divisor = std::uint64_t{1} << shift;
  return round_half_even(numerator >> shift, numerator & (divisor - 1),
                         divisor);
}

}  // namespace

std::optional<std::uint64_t> round_scaled(float value, int power) {
  const BinaryValue binary = decompose(value);
  std::uint64_t numerator = binary.significand;
  std::uint64_t divisor = 1;
  if (power > kMaxRoundedDigits || -power > kMaxRoundedDigits) return {};
  if (power > 0) {
    const std::uint64_t scale = kPowersOfTen[power];
    if (numerator > kMax / scale) return {};
    numerator *= scale;
  } else if (power < 0) {
    divisor = kPowersOfTen[-power];
  }
  if (binary.exponent > 0) {
    if (static_cast<int>(std::bit_width(numerator)) + binary.exponent > 64) {
      return {};
    }
    numerator <<= binary.exponent;
  } else if (binary.exponent < 0) {
    const int shift = -binary.exponent;
    if (divisor == 1) return round_shifted(numerator, shift);
    if (static_cast<int>(std::bit_width(divisor)) + shift > 64) return {};
    divisor <<= shift;
  }
  return round_half_even(numerator / divisor, numerator % divisor, divisor);
}

std::optional<SignificantDigits> round_significant_digits(float value,
                                                          int significant) {
  const BinaryValue binary = decompose(value);
  // floor(log2 |value|), and from it floor(log10 |value|) or one less:
  // 78913 / 2^18 is log10(2) to well within the range of real exponents.
  const int binary_log =
      static_cast<int>(std::bit_width(binary.significand)) - 1 +
      binary.exponent;
  const int estimate = (binary_log * 78913) >> 18;
  int exponent = estimate;
  std::optional<std::uint64_t> digits =
      round_scaled(value, significant - 1 - exponent);
  const std::uint64_t limit = kPowersOfTen[significant];
  if (digits && *digits > limit) {  // the estimate was one short
    ++exponent;
    digits = round_scaled(value, significant - 1 - exponent);
  }
  if (!digits) return {};
  // A carry to 10^significant puts one more digit before the point.
  if (*digits == limit) {
    return SignificantDigits{kPowersOfTen[significant - 1], exponent + 1};
  }
  return SignificantDigits{*digits, exponent};
}

}  // namespace textio
