#include "optics/bessel.h"

#include <cmath>
#include <numbers>

namespace zonelens::optics {
namespace {

// Below this argument the power series is summed in extended precision
// (its largest term stays below 1e5, so about 1e-15 of the result is
// lost); above it the asymptotic expansion's smallest term is below 1e-12.
constexpr double kSeriesLimit = 14.0;

// The series terms stop mattering below this share of the result.
constexpr long double kSeriesTolerance = 1e-17L;
constexpr double kAsymptoticTolerance = 1e-15;

// The series' factors 1/m^2 and 1/(m (m+1)), made once.
constexpr int kSeriesTerms = 60;
struct SeriesFactors {
  long double j0[kSeriesTerms];
  long double j1[kSeriesTerms];
  constexpr SeriesFactors() : j0(), j1() {
    for (int m = 1; m < kSeriesTerms; ++m) {
      j0[m] = 1.0L / (static_cast<long double>(m) * m);
      j1[m] = 1.0L / (static_cast<long double>(m) * (m + 1));
    }
  }
};
constexpr SeriesFactors kFactors;

// J0 and J1 from their power series in (x/2)^2.
void series(double x, double& j0, double& j1) {
  const long double y = static_cast<long double>(x) * x / 4.0L;
  long double term0 = 1.0L;  // (-y)^m / (m!)^2
  long double term1 = 1.0L;  // (-y)^m / (m! (m+1)!)
  long double sum0 = 1.0L;
  long double sum1 = 1.0L;
  for (int m = 1; m < kSeriesTerms; ++m) {
    term0 *= -y * kFactors.j0[m];
    term1 *= -y * kFactors.j1[m];
    sum0 += term0;
    sum1 += term1;
    if (std::fabs(term0) < kSeriesTolerance && std::fabs(term1) < kSeriesTolerance) break;
  }
  j0 = static_cast<double>(sum0);
  j1 = static_cast<double>(sum1 * x / 2.0L);
}

// 1/k for the expansion's terms.
constexpr int kAsymptoticTerms = 100;
struct Inverses {
  double of[kAsymptoticTerms];
  constexpr Inverses() : of() {
    for (int k = 1; k < kAsymptoticTerms; ++k) of[k] = 1.0 / k;
  }
};
constexpr Inverses kInverses;

// Hankel's P and Q of order `order` at x: the amplitude factors of the
// cosine and sine of x - (order/2 + 1/4) pi.
void hankel_pq(int order, double x, double& p, double& q) {
  const double mu = 4.0 * order * order;
  const double inverse = 1.0 / (8.0 * x);
  double term = 1.0;
  double previous = INFINITY;
  p = 1.0;
  q = 0.0;
  for (int k = 1; k < kAsymptoticTerms; ++k) {
    const double odd = 2.0 * k - 1.0;
    term *= (mu - odd * odd) * inverse * kInverses.of[k];
    const double size = std::fabs(term);
    if (size > previous || size < kAsymptoticTolerance) break;
    previous = size;
    // Terms k = 1, 2, 3, 4, ... go to Q+, P-, Q-, P+, ...
    switch (k % 4) {
      case 1:
        q += term;
        break;
      case 2:
        p -= term;
        break;
      case 3:
        q -= term;
        break;
      default:
        p += term;
        break;
    }
  }
}

}  // namespace

BesselPair bessel_j0_j2(double x) {
  if (x == 0.0) return {1.0, 0.0};
  double j0 = 0.0;
  double j1 = 0.0;
  if (x < kSeriesLimit) {
    series(x, j0, j1);
  } else {
    double p0 = 0.0, q0 = 0.0, p1 = 0.0, q1 = 0.0;
    hankel_pq(0, x, p0, q0);
    hankel_pq(1, x, p1, q1);
    const double c = std::cos(x);
    const double s = std::sin(x);
    const double scale = std::sqrt(2.0 / (std::numbers::pi * x)) / std::numbers::sqrt2;
    // cos(x - pi/4) = (c + s)/sqrt2, sin(x - pi/4) = (s - c)/sqrt2,
    // cos(x - 3pi/4) = (s - c)/sqrt2, sin(x - 3pi/4) = -(s + c)/sqrt2.
    j0 = scale * (p0 * (c + s) - q0 * (s - c));
    j1 = scale * (p1 * (s - c) + q1 * (s + c));
  }
  return {j0, 2.0 * j1 / x - j0};
}

}  // namespace zonelens::optics
