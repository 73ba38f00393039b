// A strip of the radii, from `start` (above the axis) to `end`, evenly
// `spacing` apart, on which the windowed wave march carries u = sqrt(r) f
// by a 1-D Fourier transform: for f of azimuthal order p,
// f'' + f'/r - p^2 f / r^2 is r^(-1/2) (u'' + (1/4 - p^2) u / r^2), so a
// plane wave of u across the strip is a cylindrical wave of f, and the
// last term adds (1/4 - p^2) / r^2 to kz^2, a phase screen for the rings'
// curvature. The transform is periodic, so the strip absorbs at both ends:
// its inner edge is `edge` wide, its outer `outer_edge` (the lens's
// absorbing ring for the strip that ends as the whole lens's grid does).
// The transform's count is a power of two: the radii beyond `end` up to
// the transform's length lie wholly in the outer absorbing edge.
#ifndef ZONELENS_OPTICS_STRIP_GRID_H_
#define ZONELENS_OPTICS_STRIP_GRID_H_

#include <complex>
#include <cstddef>
#include <span>
#include <vector>

#include "optics/fourier.h"
#include "optics/march_grid.h"

namespace zonelens::optics {

class StripGrid final : public MarchGrid {
 public:
  StripGrid(double start, double end, double spacing, int order, double edge, double outer_edge);

  const std::vector<double>& radii() const override { return radii_; }
  const std::vector<double>& frequencies() const override { return frequencies_; }
  void to_spectra(std::span<const std::complex<double>> first,
                  std::span<const std::complex<double>> second,
                  std::span<std::complex<double>> first_spectrum,
                  std::span<std::complex<double>> second_spectrum) const override;
  void to_fields(std::span<const std::complex<double>> first_spectrum,
                 std::span<const std::complex<double>> second_spectrum,
                 std::span<std::complex<double>> first,
                 std::span<std::complex<double>> second) const override;
  std::vector<double> ring_shares(double inner, double outer) const override;
  // The field of one spectrum alone, for the feed's field that a strip
  // carries beside the march's two.
  void to_field(std::span<const std::complex<double>> spectrum,
                std::span<std::complex<double>> field) const;
  double ring_area(std::size_t n, double inner, double outer) const override;
  AbsorbingDepth absorbing_depth(std::size_t n) const override;
  std::vector<std::complex<double>> curvature_screen(std::complex<double> k,
                                                     double dz) const override;

 private:
  double start_;
  double end_;
  double spacing_;
  int order_;
  double edge_;
  double outer_edge_;
  FourierTransform transform_;
  std::vector<double> radii_;
  std::vector<double> frequencies_;
  std::vector<double> root_;  // sqrt(r) at each radius
};

}  // namespace zonelens::optics

#endif  // ZONELENS_OPTICS_STRIP_GRID_H_
