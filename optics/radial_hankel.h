// The discrete Hankel transform of order p (0 or 2) on a disc of radius R
// sampled at N radii, on which the wave march carries a field's part of
// azimuthal order p, f(r) cos(p phi), from plane to plane: the radii
// r_n = j_n R / j_{N+1} and the spatial frequencies j_m / R (j_n the zeros
// of J_p), with a symmetric transform matrix that is its own inverse to the
// precision of the zeros, the quadrature weights of the integral of f r dr
// over the disc, and each radius's ring for the share of it that a zone
// covers.
#ifndef ZONELENS_OPTICS_RADIAL_HANKEL_H_
#define ZONELENS_OPTICS_RADIAL_HANKEL_H_

#include <complex>
#include <cstddef>
#include <span>
#include <vector>

namespace zonelens::optics {

// The first `count` positive zeros of J_order (order 0 or 2), in
// increasing order.
std::vector<double> bessel_zeros(int order, std::size_t count);

// J1 at `x` >= 0, from optics/bessel.h's J0 and J2.
double bessel_j1(double x);

// The part of the ring from `ring_inner` to `ring_outer` that lies between
// the radii `inner` and `outer`, as the difference of the squares of its
// radii (its area over pi): the one measure of how much of a grid's ring a
// zone covers, whatever the grid.
double ring_overlap(double ring_inner, double ring_outer, double inner, double outer);

class RadialHankelGrid {
 public:
  // The grid of `count` >= 1 radii on [0, `radius`] for fields of
  // azimuthal `order` (0 or 2).
  RadialHankelGrid(double radius, std::size_t count, int order = 0);

  std::size_t size() const { return radii_.size(); }
  int order() const { return order_; }
  double radius() const { return radius_; }
  // The sample radii, increasing, all below radius().
  const std::vector<double>& radii() const { return radii_; }
  // The spatial frequency (radians per unit length) of each spectral sample.
  const std::vector<double>& frequencies() const { return frequencies_; }

  // The spectra of two fields at once (one pass through the matrix): each
  // output is the transform of the field scaled by 1/|J_{p+1}(j_n)|.
  void to_spectra(std::span<const std::complex<double>> first,
                  std::span<const std::complex<double>> second,
                  std::span<std::complex<double>> first_spectrum,
                  std::span<std::complex<double>> second_spectrum) const;
  // The fields of two spectra at once, the inverse of to_spectra.
  void to_fields(std::span<const std::complex<double>> first_spectrum,
                 std::span<const std::complex<double>> second_spectrum,
                 std::span<std::complex<double>> first,
                 std::span<std::complex<double>> second) const;

  // The transform matrix's element (n, m): 2 J_p(j_n j_m / j_{N+1}) /
  // (|J_{p+1}(j_n)| |J_{p+1}(j_m)| j_{N+1}).
  double matrix(std::size_t n, std::size_t m) const { return matrix_[n * size() + m]; }

  // The integral of f r dr over [0, radius()] as the sum of these weights
  // times the field at the radii: 2 R^2 / (j_{N+1}^2 J_{p+1}(j_n)^2).
  const std::vector<double>& weights() const { return weights_; }

  // The integral of `field` over the disc, 2 pi times the weighted sum.
  std::complex<double> plane_integral(std::span<const std::complex<double>> field) const;

  // The share, by area, of each radius's ring that lies between the radii
  // `inner` and `outer`. A radius's ring reaches from halfway to the radius
  // before it (0 for the first) to halfway to the next (radius() for the
  // last).
  std::vector<double> ring_shares(double inner, double outer) const;
  // Each radius's ring's inner and outer radius.
  const std::vector<double>& ring_inner() const { return ring_inner_; }
  const std::vector<double>& ring_outer() const { return ring_outer_; }

 private:
  // The matrix times the fields `a` and `b` (the matrix being symmetric,
  // as a sum of its rows, which vectorises without reordering any sum).
  void multiply(std::span<const std::complex<double>> a, std::span<const std::complex<double>> b,
                std::span<std::complex<double>> a_out, std::span<std::complex<double>> b_out) const;

  double radius_;
  int order_;
  std::vector<double> radii_;
  std::vector<double> frequencies_;
  std::vector<double> matrix_;     // size() x size(), row by row
  std::vector<double> next_size_;  // |J_{p+1}(j_n)|
  std::vector<double> weights_;
  std::vector<double> ring_inner_;
  std::vector<double> ring_outer_;
};

}  // namespace zonelens::optics

#endif  // ZONELENS_OPTICS_RADIAL_HANKEL_H_
