/*
 * Carries two complex radial fields at a time between samples over a disc and their spatial
 * frequencies, by a discrete Hankel transform of order 0 or 2. The constructor finds the Bessel
 * zeros by Newton's method and derives from them the radii, frequencies, quadrature weights, ring
 * edges and a symmetric matrix. Both directions go through multiply() with that one matrix and
 * differ only in the scaling by next_size_ before or after it.
 */
#include "optics/radial_hankel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "optics/bessel.h"

namespace zonelens::optics {
namespace {

// Newton's steps from McMahon's start: the start is within 1e-4 of the
// zero of J0 and 0.015 of that of J2 for the first and closer for the
// rest, so that three to five steps reach the precision of J itself; the
// rest guard against a slower first zero.
constexpr int kNewtonSteps = 8;

// McMahon's asymptotic zero of J_p number `s` (from 1): beta - (mu - 1) /
// (8 beta) - 4 (mu - 1) (7 mu - 31) / (3 (8 beta)^3), beta = (s + p/2 -
// 1/4) pi, mu = 4 p^2.
double mcmahon_zero(int order, std::size_t s) {
  const double beta = (static_cast<double>(s) + 0.5 * order - 0.25) * std::numbers::pi;
  const double mu = 4.0 * order * order;
  const double eight_beta = 8.0 * beta;
  return beta - (mu - 1.0) / eight_beta -
         4.0 * (mu - 1.0) * (7.0 * mu - 31.0) / (3.0 * eight_beta * eight_beta * eight_beta);
}

// J_order (0 or 2) at `x` >= 0.
double bessel_j(int order, double x) {
  const BesselPair pair = bessel_j0_j2(x);
  return order == 0 ? pair.j0 : pair.j2;
}

}  // namespace

// The recurrence J0 + J2 = 2 J1 / x turned round, so that x = 0 gives 0 without a division.
double bessel_j1(double x) {
  const BesselPair pair = bessel_j0_j2(x);
  return 0.5 * x * (pair.j0 + pair.j2);
}

std::vector<double> bessel_zeros(int order, std::size_t count) {
  std::vector<double> zeros(count);
  for (std::size_t s = 0; s < count; ++s) {
    // McMahon's count starts at 1 and leaves out the zero of J2 at x = 0, so zeros[0] is positive
    // for both orders.
    double x = mcmahon_zero(order, s + 1);
    for (int step = 0; step < kNewtonSteps; ++step) {
      // J0' = -J1 and J2' = J1 - 2 J2 / x.
      const double j = bessel_j(order, x);
      const double slope = order == 0 ? -bessel_j1(x) : bessel_j1(x) - 2.0 * j / x;
      const double change = -j / slope;
      x += change;
      // The bound is about the rounding of x itself; where the steps hover above it, kNewtonSteps
      // ends the loop.
      if (std::fabs(change) <= 1e-16 * x) break;
    }
    zeros[s] = x;
  }
  return zeros;
}

RadialHankelGrid::RadialHankelGrid(double radius, std::size_t count, int order)
    : radius_(radius),
      order_(order),
      radii_(count),
      frequencies_(count),
      matrix_(count * count),
      next_size_(count),
      weights_(count),
      ring_inner_(count),
      ring_outer_(count) {
  // The extra zero sets the scale and keeps the radii inside the rim: for order 0, count 2 and
  // radius 1, the zeros 2.405, 5.520 and 8.654 give radii 0.278 and 0.638.
  const std::vector<double> zeros = bessel_zeros(order, count + 1);
  const double last = zeros[count];
  for (std::size_t n = 0; n < count; ++n) {
    radii_[n] = zeros[n] * radius / last;
    frequencies_[n] = zeros[n] / radius;
    // |J_{p+1}(j_n)| is |J1(j_n)| for both orders: at a zero of J2,
    // J3 = 4 J2 / x - J1 = -J1.
    next_size_[n] = std::fabs(bessel_j1(zeros[n]));
    // Quadrature weight for the integral of f(r) r dr out to `radius`; plane_integral() supplies
    // the 2 pi.
    weights_[n] = 2.0 * radius * radius / (last * last * next_size_[n] * next_size_[n]);
  }
  for (std::size_t n = 0; n < count; ++n) {
    // The argument, radii_[n] * frequencies_[m], is the same with n and m swapped, so one triangle
    // of Bessel values fills the matrix. Sharing next_size_ between both sides keeps it symmetric
    // and very nearly its own inverse, which is why to_fields() can use it too.
    for (std::size_t m = n; m < count; ++m) {
      const double element = 2.0 * bessel_j(order, zeros[n] * zeros[m] / last) /
                             (next_size_[n] * next_size_[m] * last);
      matrix_[n * count + m] = element;
      matrix_[m * count + n] = element;
    }
  }
  // Rings meet midway between neighbouring radii and tile the disc from 0 to `radius` without
  // gaps.
  for (std::size_t n = 0; n < count; ++n) {
    ring_inner_[n] = n == 0 ? 0.0 : 0.5 * (radii_[n - 1] + radii_[n]);
    ring_outer_[n] = n + 1 == count ? radius : 0.5 * (radii_[n] + radii_[n + 1]);
  }
}

void RadialHankelGrid::multiply(std::span<const std::complex<double>> a,
                                std::span<const std::complex<double>> b,
                                std::span<std::complex<double>> a_out,
                                std::span<std::complex<double>> b_out) const {
  const std::size_t count = size();
  std::vector<double> sums(4 * count, 0.0);
  double* const a_re = sums.data();
  double* const a_im = a_re + count;
  double* const b_re = a_im + count;
  double* const b_im = b_re + count;
  // Adds up column by column, reading row m in place of column m, which the symmetry allows and
  // which keeps the memory access contiguous.
  for (std::size_t m = 0; m < count; ++m) {
    const double* const row = matrix_.data() + m * count;
    const double ar = a[m].real(), ai = a[m].imag(), br = b[m].real(), bi = b[m].imag();
    for (std::size_t n = 0; n < count; ++n) {
      a_re[n] += row[n] * ar;
      a_im[n] += row[n] * ai;
      b_re[n] += row[n] * br;
      b_im[n] += row[n] * bi;
    }
  }
  // Outputs are written only after the inputs are fully read, so a field may be transformed in
  // place.
  for (std::size_t n = 0; n < count; ++n) {
    a_out[n] = {a_re[n], a_im[n]};
    b_out[n] = {b_re[n], b_im[n]};
  }
}

void RadialHankelGrid::to_spectra(std::span<const std::complex<double>> first,
                                  std::span<const std::complex<double>> second,
                                  std::span<std::complex<double>> first_spectrum,
                                  std::span<std::complex<double>> second_spectrum) const {
  // The spectra keep a factor 1 / next_size_ at each frequency. A filter applied per frequency is
  // unaffected, but the values are not the plain Hankel integral.
  std::vector<std::complex<double>> scaled(2 * size());
  const std::span<std::complex<double>> first_scaled(scaled.data(), size());
  const std::span<std::complex<double>> second_scaled(scaled.data() + size(), size());
  for (std::size_t n = 0; n < size(); ++n) {
    first_scaled[n] = first[n] / next_size_[n];
    second_scaled[n] = second[n] / next_size_[n];
  }
  multiply(first_scaled, second_scaled, first_spectrum, second_spectrum);
}

void RadialHankelGrid::to_fields(std::span<const std::complex<double>> first_spectrum,
                                 std::span<const std::complex<double>> second_spectrum,
                                 std::span<std::complex<double>> first,
                                 std::span<std::complex<double>> second) const {
  multiply(first_spectrum, second_spectrum, first, second);
  for (std::size_t n = 0; n < size(); ++n) {
    first[n] *= next_size_[n];
    second[n] *= next_size_[n];
  }
}

std::complex<double> RadialHankelGrid::plane_integral(
    std::span<const std::complex<double>> field) const {
  std::complex<double> sum = 0.0;
  for (std::size_t n = 0; n < size(); ++n) sum += weights_[n] * field[n];
  return 2.0 * std::numbers::pi * sum;
}

double ring_overlap(double ring_inner, double ring_outer, double inner, double outer) {
  // Needs inner <= outer. A ring wholly outside clamps to one edge twice and gives 0. The result
  // is an area without its factor pi: ring 1 to 3 against 2 to 5 gives 9 - 4 = 5.
  const double low = std::clamp(ring_inner, inner, outer);
  const double high = std::clamp(ring_outer, inner, outer);
  return high * high - low * low;
}

std::vector<double> RadialHankelGrid::ring_shares(double inner, double outer) const {
  std::vector<double> shares(size());
  for (std::size_t n = 0; n < size(); ++n) {
    // The missing pi cancels here: that same ring has 9 - 1 = 8 in all, a share of 0.625.
    shares[n] = ring_overlap(ring_inner_[n], ring_outer_[n], inner, outer) /
                (ring_outer_[n] * ring_outer_[n] - ring_inner_[n] * ring_inner_[n]);
  }
  return shares;
}

}  // namespace zonelens::optics
