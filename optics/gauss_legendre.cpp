#include "optics/gauss_legendre.h"

#include <cmath>
#include <numbers>

namespace zonelens::optics {

QuadratureRule gauss_legendre(int n) {
  QuadratureRule rule;
  rule.nodes.resize(static_cast<std::size_t>(n));
  rule.weights.resize(static_cast<std::size_t>(n));
  // The roots of P_n by Newton's method from Tricomi's estimate; the
  // rule is symmetric, so the upper half gives the lower.
  for (int i = 0; i < (n + 1) / 2; ++i) {
    double x = std::cos(std::numbers::pi * (i + 0.75) / (n + 0.5));
    double derivative = 0.0;
    for (int iteration = 0; iteration < 100; ++iteration) {
      double p0 = 1.0;
      double p1 = x;
      for (int k = 2; k <= n; ++k) {
        const double p2 = ((2.0 * k - 1.0) * x * p1 - (k - 1.0) * p0) / k;
        p0 = p1;
        p1 = p2;
      }
      const double pn = p1;
      derivative = n * (x * pn - p0) / (x * x - 1.0);
      const double step = pn / derivative;
      x -= step;
      if (std::fabs(step) < 1e-16) break;
    }
    const double weight = 2.0 / ((1.0 - x * x) * derivative * derivative);
    const auto upper = static_cast<std::size_t>(n - 1 - i);
    const auto lower = static_cast<std::size_t>(i);
    rule.nodes[upper] = x;
    rule.nodes[lower] = -x;
    rule.weights[upper] = weight;
    rule.weights[lower] = weight;
  }
  return rule;
}

const QuadratureRule& QuadratureRules::get(int n) {
  const auto index = static_cast<std::size_t>(n);
  if (rules_.size() <= index) rules_.resize(index + 1);
  if (rules_[index].nodes.empty()) rules_[index] = gauss_legendre(n);
  return rules_[index];
}

}  // namespace zonelens::optics
