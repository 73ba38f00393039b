// Gauss-Legendre quadrature rules: n nodes and weights on [-1, 1] that
// integrate polynomials of degree 2n - 1 exactly.
#ifndef ZONELENS_OPTICS_GAUSS_LEGENDRE_H_
#define ZONELENS_OPTICS_GAUSS_LEGENDRE_H_

#include <vector>

namespace zonelens::optics {

// One rule.
struct QuadratureRule {
  std::vector<double> nodes;    // ascending, in (-1, 1)
  std::vector<double> weights;  // summing to 2
};

// The rule of `n` >= 1 nodes.
QuadratureRule gauss_legendre(int n);

// The rules already made, by node count, so that a calculation over many
// zones makes each once.
class QuadratureRules {
 public:
  // The rule of `n` nodes; the reference stays valid while this object lives.
  const QuadratureRule& get(int n);

 private:
  std::vector<QuadratureRule> rules_;  // rule n at index n; empty until made
};

}  // namespace zonelens::optics

#endif  // ZONELENS_OPTICS_GAUSS_LEGENDRE_H_
