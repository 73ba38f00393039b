#include "optics/bessel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zonelens::optics {
namespace {

// The fast path against the standard library's Bessel functions, densely
// on both sides of the switch from series to expansion and far out.
TEST(BesselTest, AgreesWithTheStandardLibrary) {
  struct Range {
    double from, to, step;
  };
  for (const Range range : {Range{0.0, 30.0, 0.0013}, Range{13.9, 14.1, 1e-5},
                            Range{30.0, 3000.0, 0.37}, Range{1e4, 1e5, 97.3}}) {
    for (double x = range.from; x <= range.to; x += range.step) {
      const BesselPair pair = bessel_j0_j2(x);
      ASSERT_NEAR(pair.j0, std::cyl_bessel_j(0.0, x), 1e-12) << x;
      ASSERT_NEAR(pair.j2, std::cyl_bessel_j(2.0, x), 1e-12) << x;
    }
  }
}

TEST(BesselTest, ValuesAtTheOrigin) {
  EXPECT_EQ(bessel_j0_j2(0.0).j0, 1.0);
  EXPECT_EQ(bessel_j0_j2(0.0).j2, 0.0);
  // J2 ~ x^2/8 near 0: the difference 2 J1/x - J0 must keep it.
  EXPECT_NEAR(bessel_j0_j2(1e-4).j2, 1.25e-9, 1e-15);
}

}  // namespace
}  // namespace zonelens::optics
