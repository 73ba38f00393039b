#include "textio/arithmetic.h"

#include <cmath>
#include <limits>

#include "textio/failure.h"

namespace textio {

std::int32_t truncate_to_int32(double value) {
  constexpr std::int32_t kIndefinite = std::numeric_limits<std::int32_t>::min();
  // The range test fails for NaN as well.
  if (!(value > -2147483649.0 && value < 2147483648.0)) return kIndefinite;
  return static_cast<std::int32_t>(value);
}

double checked_sqrt(double value) {
  if (value < 0.0) fail_math_domain("sqrt");
  return std::sqrt(value);
}

std::int32_t checked_remainder(std::int32_t dividend, std::int32_t divisor) {
  if (divisor == 0) fail_without_operand(Condition::kIntegerDivideByZero);
  // The one quotient that overflows has remainder 0.
  if (divisor == -1) return 0;
  return dividend % divisor;
}

}  // namespace textio
