#include "optics/radial_hankel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <functional>
#include <numbers>
#include <vector>

namespace zonelens::optics {
namespace {

using Complex = std::complex<double>;

TEST(BesselZerosTest, KnownZerosAndFarOnes) {
  struct Known {
    std::size_t s;  // from 1
    double zero;
    double tolerance;
  };
  struct Case {
    int order;
    std::vector<Known> known;
    // McMahon's three terms far out, beta + terms / ...: 1/(8 beta) -
    // 124/(3 (8 beta)^3) for J0, -15/(8 beta) - 1620/(3 (8 beta)^3) for J2.
    double first_term;
    double third_term;
  };
  const Case cases[] = {
      {0,
       {{1, 2.404825557695773, 1e-14},
        {2, 5.520078110286311, 1e-14},
        {10, 30.634606468431975, 1e-13}},
       1.0,
       -124.0},
      {2, {{1, 5.135622301840683, 1e-14}, {2, 8.417244140399865, 1e-14}}, -15.0, -1620.0},
  };
  for (const Case& c : cases) {
    const std::vector<double> zeros = bessel_zeros(c.order, 5000);
    for (const Known& known : c.known) {
      EXPECT_NEAR(zeros[known.s - 1], known.zero, known.tolerance) << c.order << " " << known.s;
    }
    // Far out McMahon's three terms are exact to far below double precision
    // (the next term goes as beta^-5): the zeros must be those, which holds
    // J's large arguments to account.
    for (const std::size_t s : {1000u, 2500u, 5000u}) {
      const double beta = (static_cast<double>(s) + 0.5 * c.order - 0.25) * std::numbers::pi;
      const double expected =
          beta + c.first_term / (8.0 * beta) + c.third_term / (3.0 * std::pow(8.0 * beta, 3));
      EXPECT_NEAR(zeros[s - 1], expected, 1e-12 * expected) << c.order << " " << s;
    }
    for (std::size_t s = 1; s < zeros.size(); ++s) {
      ASSERT_GT(zeros[s] - zeros[s - 1], 3.0) << c.order << " " << s;
      ASSERT_LT(zeros[s] - zeros[s - 1], 3.3) << c.order << " " << s;
    }
  }
}

TEST(BesselZerosTest, J1FromJ0AndJ2) {
  // Against the standard library, as optics/bessel.h's own functions are,
  // out to the arguments of the largest transforms' matrices.
  EXPECT_EQ(bessel_j1(0.0), 0.0);
  for (double x = 0.0; x <= 20000.0; x += x < 30.0 ? 0.0137 : 3.71) {
    ASSERT_NEAR(bessel_j1(x), std::cyl_bessel_j(1.0, x), 1e-12) << x;
  }
}

// The largest element of T T - I over a grid of `count` radii of `order`.
double inverse_deviation(std::size_t count, int order) {
  const RadialHankelGrid grid(10.0, count, order);
  double largest = 0.0;
  for (std::size_t n = 0; n < count; ++n) {
    for (std::size_t m = 0; m < count; ++m) {
      double sum = 0.0;
      for (std::size_t k = 0; k < count; ++k) sum += grid.matrix(n, k) * grid.matrix(k, m);
      largest = std::max(largest, std::fabs(sum - (n == m ? 1.0 : 0.0)));
      EXPECT_EQ(grid.matrix(n, m), grid.matrix(m, n));
    }
  }
  return largest;
}

TEST(RadialHankelTest, TheMatrixIsItsOwnInverse) {
  // The transform is its own inverse only as the radii grow many: T T
  // departs from I most at the outermost radius, by 1.9e-9 on 64 radii,
  // falling as N^-3 (3.1e-11 on 256). A wrong zero or scale anywhere
  // would show at 1e-3 or more. Order 2 departs some 13 times more, at
  // 2.7e-8 on 64 radii, falling as fast.
  struct Case {
    int order;
    std::size_t count;
    double deviation;
  };
  for (const Case c : {Case{0, 16, 1.1e-7}, Case{0, 64, 1.95e-9}, Case{0, 256, 3.1e-11},
                       Case{2, 16, 1.4e-6}, Case{2, 64, 2.8e-8}, Case{2, 256, 4.6e-10}}) {
    EXPECT_LT(inverse_deviation(c.count, c.order), c.deviation) << c.order << " " << c.count;
  }
  // A field's spectrum carried back is the field, both halves of a pair.
  for (const int order : {0, 2}) {
    const RadialHankelGrid grid(10.0, 256, order);
    std::vector<Complex> field(grid.size());
    std::vector<Complex> other(grid.size());
    for (std::size_t n = 0; n < grid.size(); ++n) {
      field[n] = {std::cos(grid.radii()[n]), 1.0 / (1.0 + grid.radii()[n])};
      other[n] = {static_cast<double>(n % 3), -0.5};
    }
    std::vector<Complex> field_spectrum(grid.size()), other_spectrum(grid.size());
    std::vector<Complex> field_back(grid.size()), other_back(grid.size());
    grid.to_spectra(field, other, field_spectrum, other_spectrum);
    grid.to_fields(field_spectrum, other_spectrum, field_back, other_back);
    for (std::size_t n = 0; n < grid.size(); ++n) {
      ASSERT_NEAR(std::abs(field_back[n] - field[n]), 0.0, 1e-9) << n;
      ASSERT_NEAR(std::abs(other_back[n] - other[n]), 0.0, 1e-9) << n;
    }
  }
}

TEST(RadialHankelTest, GaussianSpectra) {
  // r^p exp(-a r^2) has the Hankel transform of order p k^p exp(-k^2 /
  // (4a)) / (2a)^(p+1); the discrete spectrum at k_m is that times j_{N+1}
  // / (R^2 |J_{p+1}(j_m)|), |J_{p+1}(j_m)| = |J1(j_m)| for both orders.
  constexpr double kRadius = 10.0;
  constexpr std::size_t kCount = 80;
  for (const int order : {0, 2}) {
    const std::vector<double> zeros = bessel_zeros(order, kCount + 1);
    const RadialHankelGrid grid(kRadius, kCount, order);
    EXPECT_EQ(grid.order(), order);
    for (const double a : {0.5, 1.0, 3.0}) {
      std::vector<Complex> field(kCount);
      for (std::size_t n = 0; n < kCount; ++n) {
        const double r = grid.radii()[n];
        field[n] = std::pow(r, order) * std::exp(-a * r * r);
      }
      std::vector<Complex> spectrum(kCount), unused(kCount);
      grid.to_spectra(field, field, spectrum, unused);
      for (std::size_t m = 0; m < kCount; ++m) {
        const double k = grid.frequencies()[m];
        EXPECT_DOUBLE_EQ(k, zeros[m] / kRadius);
        const double transform =
            std::pow(k, order) * std::exp(-k * k / (4.0 * a)) / std::pow(2.0 * a, order + 1);
        const double discrete =
            spectrum[m].real() * kRadius * kRadius * std::fabs(bessel_j1(zeros[m])) / zeros[kCount];
        ASSERT_NEAR(discrete, transform, 1e-13) << order << " " << a << " " << m;
        ASSERT_EQ(spectrum[m].imag(), 0.0);
      }
    }
  }
}

TEST(RadialHankelTest, WeightsIntegrate) {
  // Integrands of r dr that vanish at the grid's edge, against their
  // closed-form integrals over the disc.
  struct Integrand {
    const char* name;
    std::function<double(double)> f;
    double plane_integral;  // 2 pi times the integral of f r dr
  };
  const double pi = std::numbers::pi;
  const Integrand integrands[] = {
      {"exp(-r^2)", [](double r) { return std::exp(-r * r); }, pi},
      {"r^2 exp(-2 r^2)", [](double r) { return r * r * std::exp(-2.0 * r * r); }, pi / 4.0},
      // 2 pi times half the integral of exp(-u/2) cos(u/2) du.
      {"exp(-r^2/2) cos(r^2/2)",
       [](double r) { return std::exp(-r * r / 2.0) * std::cos(r * r / 2.0); }, pi},
  };
  const RadialHankelGrid grid(12.0, 100);
  for (const Integrand& integrand : integrands) {
    std::vector<Complex> field(grid.size());
    double sum = 0.0;
    for (std::size_t n = 0; n < grid.size(); ++n) {
      field[n] = integrand.f(grid.radii()[n]);
      sum += grid.weights()[n] * field[n].real();
    }
    EXPECT_NEAR(2.0 * pi * sum, integrand.plane_integral, 1e-12) << integrand.name;
    EXPECT_NEAR(grid.plane_integral(field).real(), integrand.plane_integral, 1e-12)
        << integrand.name;
  }
}

TEST(RadialHankelTest, WeightsGiveTheTransformBetweenTheFrequencies) {
  // A far field takes a field's transform at any spatial frequency as the
  // weighted sum of f(r) J_p(k r): for r^p exp(-a r^2), k^p exp(-k^2 /
  // (4a)) / (2a)^(p+1), on the grid's own frequencies and between them.
  // (For order 2 the weights integrate products of two fields of order 2,
  // not a field alone.)
  constexpr double kA = 0.7;
  for (const int order : {0, 2}) {
    const RadialHankelGrid grid(12.0, 100, order);
    for (const double k : {0.0, 0.31, 1.0, grid.frequencies()[5], 2.345, 4.0}) {
      double sum = 0.0;
      for (std::size_t n = 0; n < grid.size(); ++n) {
        const double r = grid.radii()[n];
        sum += grid.weights()[n] * std::pow(r, order) * std::exp(-kA * r * r) *
               std::cyl_bessel_j(static_cast<double>(order), k * r);
      }
      const double transform =
          std::pow(k, order) * std::exp(-k * k / (4.0 * kA)) / std::pow(2.0 * kA, order + 1);
      EXPECT_NEAR(sum, transform, 1e-13) << order << " " << k;
    }
  }
}

TEST(RadialHankelTest, RingSharesByArea) {
  for (const int order : {0, 2}) {
    const RadialHankelGrid grid(5.0, 40, order);
    const std::vector<double>& r = grid.radii();
    // The rings' edges: halfway between radii, 0 and the grid's radius.
    std::vector<double> edges = {0.0};
    for (std::size_t n = 1; n < r.size(); ++n) edges.push_back(0.5 * (r[n - 1] + r[n]));
    edges.push_back(grid.radius());
    struct Annulus {
      double inner, outer;
    };
    for (const Annulus annulus :
         {Annulus{0.0, 5.0}, Annulus{0.0, 1.3}, Annulus{1.3, 3.77}, Annulus{edges[7], edges[12]},
          Annulus{2.0, 2.01}, Annulus{4.9, 7.0}}) {
      const std::vector<double> shares = grid.ring_shares(annulus.inner, annulus.outer);
      double area = 0.0;
      for (std::size_t n = 0; n < shares.size(); ++n) {
        ASSERT_GE(shares[n], 0.0);
        ASSERT_LE(shares[n], 1.0);
        area += shares[n] * (edges[n + 1] * edges[n + 1] - edges[n] * edges[n]);
        const bool inside = edges[n] >= annulus.inner && edges[n + 1] <= annulus.outer;
        if (inside) {
          ASSERT_DOUBLE_EQ(shares[n], 1.0) << n;
        }
      }
      const double outer = std::min(annulus.outer, grid.radius());
      EXPECT_NEAR(area, outer * outer - annulus.inner * annulus.inner, 1e-12)
          << order << " " << annulus.inner << " " << annulus.outer;
    }
  }
}

}  // namespace
}  // namespace zonelens::optics
