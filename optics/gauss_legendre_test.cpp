#include "optics/gauss_legendre.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zonelens::optics {
namespace {

// Each rule integrates x^k exactly for k up to 2n - 1, and not beyond.
TEST(GaussLegendreTest, ExactUpToItsDegree) {
  for (int n : {1, 2, 3, 7, 40, 301}) {
    const QuadratureRule rule = gauss_legendre(n);
    for (int k = 0; k <= 2 * n - 1 && k <= 60; ++k) {
      double sum = 0.0;
      for (std::size_t i = 0; i < rule.nodes.size(); ++i) {
        sum += rule.weights[i] * std::pow(rule.nodes[i], k);
      }
      const double exact = k % 2 == 0 ? 2.0 / (k + 1) : 0.0;
      ASSERT_NEAR(sum, exact, 1e-13) << "n " << n << " k " << k;
    }
  }
  const QuadratureRule two = gauss_legendre(2);
  double fourth = 0.0;
  for (std::size_t i = 0; i < 2; ++i) fourth += two.weights[i] * std::pow(two.nodes[i], 4);
  EXPECT_GT(std::fabs(fourth - 0.4), 0.1);
}

// An oscillating integrand: the integral of cos(a x) is 2 sin(a)/a.
TEST(GaussLegendreTest, ManyNodesFollowAnOscillation) {
  QuadratureRules rules;
  const QuadratureRule& rule = rules.get(120);
  const double a = 150.0;
  double sum = 0.0;
  for (std::size_t i = 0; i < rule.nodes.size(); ++i)
    sum += rule.weights[i] * std::cos(a * rule.nodes[i]);
  EXPECT_NEAR(sum, 2.0 * std::sin(a) / a, 1e-12);
  EXPECT_EQ(&rules.get(120), &rule);
}

}  // namespace
}  // namespace zonelens::optics
