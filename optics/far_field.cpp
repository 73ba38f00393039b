#include "optics/far_field.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "optics/bessel.h"

namespace zonelens::optics {

FarField::FarField(const Aperture& aperture, double wavelength, double radiated_power,
                   const Feed* spill)
    : aperture_(aperture),
      k_(2.0 * std::numbers::pi / wavelength),
      radiated_power_(radiated_power),
      spill_(spill) {}

namespace {

// The J0 and J2 integrals of `samples` at k sin theta = `k_sin`, each
// sample's term times `weight(sample)`.
template <typename Weight>
void bessel_sums(const std::vector<ApertureSample>& samples, double k_sin, const Weight& weight,
                 std::complex<double>& sum0, std::complex<double>& sum2) {
  sum0 = 0.0;
  sum2 = 0.0;
  for (const ApertureSample& sample : samples) {
    const BesselPair j = bessel_j0_j2(k_sin * sample.radius);
    const double w = weight(sample);
    sum0 += sample.c0 * (j.j0 * w);
    sum2 += sample.c2 * (j.j2 * w);
  }
}

// The E- and H-plane sums of `samples` toward `theta`: the J0 and J2
// integrals, each sample weighed by its obliquity over the Huygens factor
// it holds, (cos t + cos theta)/(1 + cos t), and by nothing where that
// turns negative, behind the plane.
void plane_sums(const std::vector<ApertureSample>& samples, double k_sin, double cos_theta,
                std::complex<double>& e, std::complex<double>& h) {
  std::complex<double> sum0;
  std::complex<double> sum2;
  bessel_sums(
      samples, k_sin,
      [cos_theta](const ApertureSample& sample) {
        return std::max(0.0, (sample.axial + cos_theta) / (1.0 + sample.axial));
      },
      sum0, sum2);
  e = sum0 - sum2;
  h = sum0 + sum2;
}

// The E- and H-plane sums of the tangential field `samples` toward
// `theta`: the E plane's E_theta takes the J0 and J2 integrals as they
// are, the H plane's -E_phi takes them times cos theta; nothing behind the
// plane.
void tangential_sums(const std::vector<ApertureSample>& samples, double k_sin, double cos_theta,
                     std::complex<double>& e, std::complex<double>& h) {
  std::complex<double> sum0 = 0.0;
  std::complex<double> sum2 = 0.0;
  if (cos_theta > 0.0)
    bessel_sums(
        samples, k_sin, [](const ApertureSample&) { return 1.0; }, sum0, sum2);
  e = sum0 - sum2;
  h = cos_theta * (sum0 + sum2);
}

}  // namespace

void FarField::amplitudes(double theta, std::complex<double>& e, std::complex<double>& h) const {
  const double sin_t = std::sin(theta);
  const double cos_t = std::cos(theta);
  if (aperture_.tangential_field) {
    tangential_sums(aperture_.samples, k_ * sin_t, cos_t, e, h);
  } else {
    plane_sums(aperture_.samples, k_ * sin_t, cos_t, e, h);
  }
  if (spill_ != nullptr) {
    std::complex<double> incident_e;
    std::complex<double> incident_h;
    plane_sums(aperture_.incident, k_ * sin_t, cos_t, incident_e, incident_h);
    e -= incident_e;
    h -= incident_h;
  }
  // E = j k / (2 pi r) times the aperture integral, whose phase is
  // referred to the feed point through the plane's offset.
  const std::complex<double> factor =
      std::complex<double>(0.0, k_ / (2.0 * std::numbers::pi)) *
      std::polar(2.0 * std::numbers::pi, k_ * aperture_.plane_z * cos_t);
  e *= factor;
  h *= factor;
  if (spill_ != nullptr) {
    e += spill_amplitude(aperture_, *spill_, Plane::kE, theta);
    h += spill_amplitude(aperture_, *spill_, Plane::kH, theta);
  }
}

std::complex<double> FarField::aperture_amplitude_on_axis() const {
  std::complex<double> sum = 0.0;
  for (const ApertureSample& sample : aperture_.samples) sum += sample.c0;
  return std::complex<double>(0.0, k_) * std::polar(1.0, k_ * aperture_.plane_z) * sum;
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
