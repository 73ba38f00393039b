#include "optics/far_field.h"

#include <cmath>
#include <numbers>

#include "optics/bessel.h"

namespace zonelens::optics {

FarField::FarField(const Aperture& aperture, double wavelength, double radiated_power,
                   const Feed* spill)
    : aperture_(aperture),
      k_(2.0 * std::numbers::pi / wavelength),
      radiated_power_(radiated_power),
      spill_(spill) {}

void FarField::amplitudes(double theta, std::complex<double>& e, std::complex<double>& h) const {
  const double sin_t = std::sin(theta);
  const double cos_t = std::cos(theta);
  std::complex<double> sum0 = 0.0;
  std::complex<double> sum2 = 0.0;
  for (const ApertureSample& sample : aperture_.samples) {
    const BesselPair j = bessel_j0_j2(k_ * sample.radius * sin_t);
    sum0 += sample.c0 * j.j0;
    sum2 += sample.c2 * j.j2;
  }
  // E = j k / (2 pi r) (1 + cos theta)/2 times the aperture integral, whose
  // phase is referred to the feed point through the plane's offset.
  const std::complex<double> factor =
      std::complex<double>(0.0, k_ / (2.0 * std::numbers::pi)) * (0.5 * (1.0 + cos_t)) *
      std::polar(2.0 * std::numbers::pi, k_ * aperture_.plane_z * cos_t);
  e = factor * (sum0 - sum2);
  h = factor * (sum0 + sum2);
  if (spill_ != nullptr && theta > aperture_.rim_angle) {
    e += feed_amplitude(*spill_, Plane::kE, theta);
    h += feed_amplitude(*spill_, Plane::kH, theta);
  }
}

std::complex<double> FarField::amplitude(Plane plane, double theta) const {
  std::complex<double> e;
  std::complex<double> h;
  amplitudes(theta, e, h);
  return plane == Plane::kE ? e : h;
}

double FarField::gain(std::complex<double> amplitude) const {
  return 4.0 * std::numbers::pi * std::norm(amplitude) / radiated_power_;
}

}  // namespace zonelens::optics
