// The radii on which the wave march carries one azimuthal part of a field
// from plane to plane, whatever transform takes it to its spatial
// frequencies and back: the whole lens's discrete Hankel transform, or a
// strip of the radii on a 1-D Fourier transform (optics/strip_grid.h).
#ifndef ZONELENS_OPTICS_MARCH_GRID_H_
#define ZONELENS_OPTICS_MARCH_GRID_H_

#include <complex>
#include <cstddef>
#include <span>
#include <vector>

namespace zonelens::optics {

// How far a radius lies into an absorbing edge of the grid, from 0 at the
// edge's inner side to 1 at the grid's end, and that edge's width.
struct AbsorbingDepth {
  double depth;
  double width;
};

class MarchGrid {
 public:
  virtual ~MarchGrid() = default;

  // The sample radii, increasing.
  virtual const std::vector<double>& radii() const = 0;
  // The spatial frequency (radians per unit length) of each spectral sample.
  virtual const std::vector<double>& frequencies() const = 0;
  std::size_t size() const { return radii().size(); }

  // The spectra of two fields at once, and back.
  virtual void to_spectra(std::span<const std::complex<double>> first,
                          std::span<const std::complex<double>> second,
                          std::span<std::complex<double>> first_spectrum,
                          std::span<std::complex<double>> second_spectrum) const = 0;
  virtual void to_fields(std::span<const std::complex<double>> first_spectrum,
                         std::span<const std::complex<double>> second_spectrum,
                         std::span<std::complex<double>> first,
                         std::span<std::complex<double>> second) const = 0;

  // The share, by area, of each radius's ring that lies between `inner` and `outer`.
  virtual std::vector<double> ring_shares(double inner, double outer) const = 0;
  // The area of radius n's ring that lies between `inner` and `outer`.
  virtual double ring_area(std::size_t n, double inner, double outer) const = 0;

  // Radius n's depth into the grid's absorbing edges.
  virtual AbsorbingDepth absorbing_depth(std::size_t n) const = 0;

  // The phase screen over a step `dz` in a medium of wavenumber `k` that
  // the transform leaves to the march (the curvature of the rings a 1-D
  // transform does not see), one factor a radius; empty where the
  // transform is exact for the field's order.
  virtual std::vector<std::complex<double>> curvature_screen(std::complex<double> k,
                                                             double dz) const = 0;
};

}  // namespace zonelens::optics

#endif  // ZONELENS_OPTICS_MARCH_GRID_H_
