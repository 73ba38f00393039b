// The strip's transform, its rings (each radius the middle of its own,
// `spacing` wide), its absorbing edges and its curvature screen.
#include "optics/strip_grid.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "optics/radial_hankel.h"

namespace zonelens::optics {

// Carries fields sampled at evenly spaced radii to spectra and back by a Fourier transform of
// sqrt(r) f, and gives a march the ring areas, absorbing depths and phase screen at those radii.
// The constructor fixes the radii, their roots and the frequencies, which the const methods then
// only read. Fields are multiplied by the root on the way out and divided by it on the way back,
// so the first radius must lie above zero.
StripGrid::StripGrid(double start, double end, double spacing, int order, double edge,
                     double outer_edge)
    : start_(start),
      end_(end),
      spacing_(spacing),
      order_(order),
      edge_(edge),
      outer_edge_(outer_edge),
      transform_(power_of_two_at_least(
          static_cast<std::size_t>(std::ceil((end - start) / spacing - 1e-9)))) {
  // The padded count, not the count up to the end: 10 to 20 at 0.25 needs 40 radii and gets 64.
  // The 1e-9 in the initializer keeps a quotient rounded just above a whole number from adding a
  // radius.
  const std::size_t count = transform_.size();
  for (std::size_t n = 0; n < count; ++n) {
    radii_.push_back(start + (static_cast<double>(n) + 0.5) * spacing);
    root_.push_back(std::sqrt(radii_.back()));
    // The transform's bins: 0 up to N/2 - 1, then the negative frequencies.
    const double bin = n < count / 2 ? static_cast<double>(n) : static_cast<double>(count - n);
    // Magnitudes only, which suffice where the frequency enters squared, as in the march's kz.
    frequencies_.push_back(2.0 * std::numbers::pi * bin / (static_cast<double>(count) * spacing));
  }
}

void StripGrid::to_spectra(std::span<const std::complex<double>> first,
                           std::span<const std::complex<double>> second,
                           std::span<std::complex<double>> first_spectrum,
                           std::span<std::complex<double>> second_spectrum) const {
  for (std::size_t n = 0; n < size(); ++n) {
    first_spectrum[n] = root_[n] * first[n];
    second_spectrum[n] = root_[n] * second[n];
  }
  transform_.forward(first_spectrum);
  transform_.forward(second_spectrum);
}

void StripGrid::to_fields(std::span<const std::complex<double>> first_spectrum,
                          std::span<const std::complex<double>> second_spectrum,
                          std::span<std::complex<double>> first,
                          std::span<std::complex<double>> second) const {
  std::copy(first_spectrum.begin(), first_spectrum.end(), first.begin());
  std::copy(second_spectrum.begin(), second_spectrum.end(), second.begin());
  transform_.inverse(first);
  transform_.inverse(second);
  for (std::size_t n = 0; n < size(); ++n) {
    first[n] /= root_[n];
    second[n] /= root_[n];
  }
}

void StripGrid::to_field(std::span<const std::complex<double>> spectrum,
                         std::span<std::complex<double>> field) const {
  // The inverse works in place, so the copy leaves the caller's spectrum intact.
  std::copy(spectrum.begin(), spectrum.end(), field.begin());
  transform_.inverse(field);
  for (std::size_t n = 0; n < size(); ++n) field[n] /= root_[n];
}

double StripGrid::ring_area(std::size_t n, double inner, double outer) const {
  return std::numbers::pi *
         ring_overlap(radii_[n] - 0.5 * spacing_, radii_[n] + 0.5 * spacing_, inner, outer);
}

std::vector<double> StripGrid::ring_shares(double inner, double outer) const {
  std::vector<double> shares(size());
  for (std::size_t n = 0; n < size(); ++n) {
    // The divisor is the whole ring, so a ring [10, 10.25] and a zone from 10.2 give 1.0225 /
    // 5.0625, about 0.2.
    shares[n] = ring_area(n, inner, outer) /
                ring_area(n, radii_[n] - 0.5 * spacing_, radii_[n] + 0.5 * spacing_);
  }
  return shares;
}

AbsorbingDepth StripGrid::absorbing_depth(std::size_t n) const {
  const double inner = std::clamp((start_ + edge_ - radii_[n]) / edge_, 0.0, 1.0);
  const double outer = std::clamp((radii_[n] - (end_ - outer_edge_)) / outer_edge_, 0.0, 1.0);
  // On a tie at depth 0 the outer width is returned, which changes no loss since the depth is
  // zero.
  return inner > outer ? AbsorbingDepth{inner, edge_} : AbsorbingDepth{outer, outer_edge_};
}

std::vector<std::complex<double>> StripGrid::curvature_screen(std::complex<double> k,
                                                              double dz) const {
  const double term = 0.25 - static_cast<double>(order_ * order_);
  std::vector<std::complex<double>> screen(size());
  for (std::size_t n = 0; n < size(); ++n) {
    // First order in the curvature term: kz grows by about term / (2 k r^2), with term 0.25 for
    // order 0 and -3.75 for order 2.
    screen[n] =
        std::exp(std::complex<double>(0.0, -1.0) * dz * term / (2.0 * k * radii_[n] * radii_[n]));
  }
  return screen;
}

}  // namespace zonelens::optics
