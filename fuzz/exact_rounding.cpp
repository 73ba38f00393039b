#include "fuzz/exact_rounding.h"

#include <algorithm>
#include <bit>

namespace zlfuzz {

BigNumber::BigNumber(std::uint64_t value) {
  while (value != 0) {
    limbs_.push_back(static_cast<std::uint32_t>(value));
    value >>= 32;
  }
}

BigNumber BigNumber::from_digits(std::string_view digits) {
  BigNumber number;
  for (char digit : digits) {
    number.multiply(10).add(BigNumber(static_cast<std::uint64_t>(digit - '0')));
  }
  return number;
}

BigNumber BigNumber::power_of_ten(int exponent) {
  BigNumber number(1);
  for (int i = 0; i < exponent; ++i) number.multiply(10);
  return number;
}

BigNumber& BigNumber::multiply(std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : limbs_) {
    const std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
    limb = static_cast<std::uint32_t>(product);
    carry = product >> 32;
  }
  if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  trim();
  return *this;
}

BigNumber& BigNumber::shift_left(int bits) {
  if (is_zero()) return *this;
  limbs_.insert(limbs_.begin(), static_cast<std::size_t>(bits / 32), 0u);
  const int rest = bits % 32;
  if (rest != 0) {
    std::uint32_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      const std::uint32_t next = limb >> (32 - rest);
      limb = (limb << rest) | carry;
      carry = next;
    }
    if (carry != 0) limbs_.push_back(carry);
  }
  return *this;
}

BigNumber& BigNumber::add(const BigNumber& other) {
  if (limbs_.size() < other.limbs_.size()) limbs_.resize(other.limbs_.size(), 0u);
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    const std::uint64_t sum = static_cast<std::uint64_t>(limbs_[i]) + carry +
                              (i < other.limbs_.size() ? other.limbs_[i] : 0u);
    limbs_[i] = static_cast<std::uint32_t>(sum);
    carry = sum >> 32;
  }
  if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  return *this;
}

BigNumber& BigNumber::subtract(const BigNumber& other) {
  std::int64_t borrow = 0;
  for (std::size_t i = 0; i < limbs_.size(); ++i) {
    std::int64_t difference = static_cast<std::int64_t>(limbs_[i]) - borrow -
                              (i < other.limbs_.size() ? other.limbs_[i] : 0u);
    borrow = difference < 0 ? 1 : 0;
    if (difference < 0) difference += std::int64_t{1} << 32;
    limbs_[i] = static_cast<std::uint32_t>(difference);
  }
  trim();
  return *this;
}

int compare(const BigNumber& a, const BigNumber& b) {
  if (a.limbs_.size() != b.limbs_.size()) {
    return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
  }
  for (std::size_t i = a.limbs_.size(); i-- > 0;) {
    if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
  }
  return 0;
}

void BigNumber::trim() {
  while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

namespace {

// |value| as significand x 2^exponent.
struct Magnitude {
  std::uint32_t significand;
  int exponent;
};

Magnitude magnitude_of(float value) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  const std::uint32_t fraction = bits & 0x7FFFFF;
  if (biased == 0) return {fraction, -149};
  return {fraction | 0x800000u, biased - 150};
}

// The three whole numbers that compare |value| x 10^scale with n, all
// multiplied by 2 x 2^e' x 10^s' (e', s' clear the negative exponents):
// twice the value, twice n, and the half unit.
struct Comparison {
  BigNumber value;
  BigNumber n;
  BigNumber half;
};

Comparison compare_with(float value, int scale, const BigNumber& n) {
  const Magnitude m = magnitude_of(value);
  const int clear_two = std::max(-m.exponent, 0);
  const int clear_ten = std::max(-scale, 0);
  Comparison c;
  c.value = BigNumber(m.significand);
  c.value.shift_left(m.exponent + clear_two + 1);
  for (int i = 0; i < scale + clear_ten; ++i) c.value.multiply(10);
  c.half = BigNumber(1);
  c.half.shift_left(clear_two);
  for (int i = 0; i < clear_ten; ++i) c.half.multiply(10);
  c.n = n;
  c.n.shift_left(clear_two + 1);
  for (int i = 0; i < clear_ten; ++i) c.n.multiply(10);
  return c;
}

}  // namespace

bool is_rounded_scaled(float value, int scale, const BigNumber& n) {
  Comparison c = compare_with(value, scale, n);
  BigNumber distance = c.value;
  if (compare(c.value, c.n) >= 0) {
    distance.subtract(c.n);
  } else {
    distance = c.n;
    distance.subtract(c.value);
  }
  const int against_half = compare(distance, c.half);
  return against_half < 0 || (against_half == 0 && n.is_even());
}

bool rounds_to_at_least(float value, int scale, const BigNumber& bound) {
  if (bound.is_zero()) return true;
  Comparison c = compare_with(value, scale, bound);
  // value >= bound - 1/2, the half-way point going to the even neighbour.
  c.value.add(c.half);
  const int against_bound = compare(c.value, c.n);
  return against_bound > 0 || (against_bound == 0 && bound.is_even());
}

}  // namespace zlfuzz
