// Decimal rounding of a real's exact binary value in 64-bit integer
// arithmetic: the quick way to the digits of a numeric field for the
// magnitudes that records usually hold. Each function reports when its
// value is out of the quick way's reach, and the caller then takes the
// general conversion.
#ifndef ZONELENS_TEXTIO_DECIMAL_ROUNDING_H_
#define ZONELENS_TEXTIO_DECIMAL_ROUNDING_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace textio {

// The most digits a rounded result below holds (10^19 < 2^64).
inline constexpr int kMaxRoundedDigits = 19;

// 10^0 to 10^kMaxRoundedDigits.
inline constexpr std::array<std::uint64_t, kMaxRoundedDigits + 1>
    kPowersOfTen = [] {
      std::array<std::uint64_t, kMaxRoundedDigits + 1> powers{};
      std::uint64_t power = 1;
      for (std::size_t i = 0; i < powers.size(); ++i) {
        powers[i] = power;
        if (i + 1 < powers.size()) power *= 10;
      }
      return powers;
    }();

// |value| x 10^power, rounded once to the nearest integer with ties to
// even; `value` is finite. Empty when a step does not fit in 64 bits.
std::optional<std::uint64_t> round_scaled(float value, int power);

// |value| rounded to `significant` digits: `digits` holds exactly that many
// (10^(significant-1) <= digits < 10^significant) and the value is about
// digits x 10^(exponent - significant + 1), so `exponent` is the decimal
// exponent of the leading digit after a carry. `value` is finite and not
// zero; 1 <= significant <= kMaxRoundedDigits.
struct SignificantDigits {
  std::uint64_t digits = 0;
  int exponent = 0;
};

// Empty when round_scaled cannot serve the value.
std::optional<SignificantDigits> round_significant_digits(float value,
                                                          int significant);

}  // namespace textio

#endif  // ZONELENS_TEXTIO_DECIMAL_ROUNDING_H_
