// The arithmetic support that the design computations rely on: conversions
// and operations whose failures end the run through the failure path
// instead of producing undefined results.
#ifndef ZONELENS_TEXTIO_ARITHMETIC_H_
#define ZONELENS_TEXTIO_ARITHMETIC_H_

#include <cstdint>

namespace textio {

// Truncates toward zero; a NaN or a value outside the 32-bit range gives
// -2147483648, as the processor's conversion does.
std::int32_t truncate_to_int32(double value);

// The correctly rounded square root; a negative argument ends the run with
// the math-library diagnostic.
double checked_sqrt(double value);

// The remainder of truncating division; a divisor of 0 ends the run with
// "integer divide by zero".
std::int32_t checked_remainder(std::int32_t dividend, std::int32_t divisor);

}  // namespace textio

#endif  // ZONELENS_TEXTIO_ARITHMETIC_H_
