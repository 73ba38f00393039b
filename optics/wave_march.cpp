#include "optics/wave_march.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <numbers>
#include <set>
#include <utility>
#include <vector>

#include "optics/radial_hankel.h"

namespace zonelens::optics {
namespace {

using Complex = std::complex<double>;
using Field = std::vector<Complex>;

constexpr Complex kJ{0.0, 1.0};

// The absorbing ring's loss at its outer edge, per ring width: a wave
// that crosses the ring at 45 degrees loses some 100 dB on the way out
// and back.
constexpr double kAbsorberLoss = 3.0 * 11.5;

// Faces closer than this many wavelengths bound the same layer.
constexpr double kFaceTolerance = 1e-9;

// One zone of revolution: inner and outer radius, z of its two faces.
struct Zone {
  double inner;
  double outer;
  double feed_z;
  double aperture_z;
};

// The lens between two consecutive face planes: the zones that hold
// material all the way from `low` to `high`.
struct Layer {
  double low;
  double high;
  std::vector<std::size_t> held;
};

std::vector<Zone> zones_of(const ZonedLens& lens) {
  std::vector<Zone> zones;
  for (std::size_t i = 0; i < zone_count(lens); ++i) {
    zones.push_back({lens.zones[i].radius, lens.zones[i + 1].radius, lens.zones[i].feed_z,
                     lens.zones[i].aperture_z});
  }
  return zones;
}

std::vector<Layer> layers_of(const std::vector<Zone>& zones, double tolerance) {
  std::set<double> faces;
  for (const Zone& zone : zones) {
    faces.insert(zone.feed_z);
    faces.insert(zone.aperture_z);
  }
  std::vector<Layer> layers;
  for (auto low = faces.begin(), high = std::next(low); high != faces.end(); ++low, ++high) {
    Layer layer{*low, *high, {}};
    for (std::size_t i = 0; i < zones.size(); ++i) {
      if (zones[i].feed_z <= layer.low + tolerance &&
          zones[i].aperture_z >= layer.high - tolerance) {
        layer.held.push_back(i);
      }
    }
    layers.push_back(std::move(layer));
  }
  return layers;
}

// The march's whole working: the grid, the medium and the feed.
class WaveMarch {
 public:
  // The march of the part of the feed's field of azimuthal `order` (0 or
  // 2), whose pattern is `pattern`.
  WaveMarch(const ZonedLens& lens, const RoundPattern& pattern, int order, double wavelength,
            const MarchSettings& settings)
      : zones_(zones_of(lens)),
        pattern_(pattern),
        wavenumber_(2.0 * std::numbers::pi / wavelength),
        index_(std::sqrt(Complex(lens.permittivity, -lens.permittivity * lens.loss_tangent))),
        dz_(settings.dz * wavelength),
        absorber_(settings.absorber * wavelength),
        grid_(grid_of(settings, wavelength, order)),
        tolerance_(kFaceTolerance * wavelength) {}

  const RadialHankelGrid& grid() const { return grid_; }

  // The z of the plane of the lens's last face.
  double last_face() const {
    double last = zones_.front().aperture_z;
    for (const Zone& zone : zones_) last = std::max(last, zone.aperture_z);
    return last;
  }

  // The field that the lens scatters on the plane of its last face, the
  // zones' slab factors on it.
  Field exit_field() const { return slab_corrected(march(), last_face()); }

  // The forward far field over the feed's own: of the march of order 0.
  std::complex<double> forward_ratio() const {
    return 1.0 + kJ * wavenumber_ * std::exp(kJ * wavenumber_ * last_face()) *
                     grid_.plane_integral(exit_field()) / (2.0 * std::numbers::pi * pattern_(0.0));
  }

 private:
  // The grid of `order` out past the rim, the margin and the absorbing
  // ring, its radii j_n dr / pi (j_n the zeros of J_order) whatever its
  // count: the radii fall on the lens's walls the same way for every ring
  // width (a grid scaled to end just past the ring would shift them, and
  // the gain with them by up to 0.2 dB at dr 1/8 for a shift of a
  // fraction of dr).
  RadialHankelGrid grid_of(const MarchSettings& settings, double wavelength, int order) const {
    double rim = 0.0;
    for (const Zone& zone : zones_) rim = std::max(rim, zone.outer);
    const double dr = settings.dr * wavelength;
    const double reach = rim + (settings.margin + settings.absorber) * wavelength;
    const auto count = static_cast<std::size_t>(std::ceil(reach / dr));
    return RadialHankelGrid(bessel_zeros(order, count + 1).back() * dr / std::numbers::pi, count,
                            order);
  }

  // The feed's own field at the grid's radii on the plane `z`.
  Field feed_field(double z) const {
    Field field(grid_.size());
    for (std::size_t n = 0; n < grid_.size(); ++n) {
      const double r = grid_.radii()[n];
      const double distance = std::hypot(r, z);
      field[n] = pattern_(std::atan2(r, z)) * std::exp(-kJ * wavenumber_ * distance) / distance;
    }
    return field;
  }

  // Each radius's depth into the absorbing ring, 0 at its inner edge to 1
  // at the grid's edge.
  double ring_depth(std::size_t n) const {
    const double start = grid_.radius() - absorber_;
    return std::clamp((grid_.radii()[n] - start) / absorber_, 0.0, 1.0);
  }

  // exp(-j dz kz) at each spatial frequency in a medium of `index`: the
  // branch of kz whose waves decay along z.
  Field propagator(Complex index, double dz) const {
    Field carry(grid_.size());
    const Complex k = wavenumber_ * index;
    for (std::size_t m = 0; m < grid_.size(); ++m) {
      const double frequency = grid_.frequencies()[m];
      Complex kz = std::sqrt(k * k - frequency * frequency);
      if (kz.imag() > 0.0) kz = -kz;
      carry[m] = std::exp(-kJ * kz * dz);
    }
    return carry;
  }

  // The field the lens scatters on the plane of its last face, marched
  // from the plane of its first. The feed's own field is taken from its
  // closed form at every plane: where a radius lies in air it is exact,
  // and only the material's radii carry it by the material's propagator,
  // tapered to 0 across the absorbing ring (a field cut off at the grid's
  // edge would send a ring wave from it in towards the axis). Carried on
  // the grid in air, the feed's grazing waves would cross the ring within
  // a step and come back from its edge.
  Field march() const {
    const std::size_t count = grid_.size();
    std::vector<std::vector<double>> shares;
    for (const Zone& zone : zones_) shares.push_back(grid_.ring_shares(zone.inner, zone.outer));
    std::vector<double> taper(count);
    for (std::size_t n = 0; n < count; ++n) {
      taper[n] = std::pow(std::cos(0.5 * std::numbers::pi * ring_depth(n)), 2);
    }
    Field scattered(count, 0.0);
    Field with_feed(count), alone_spectrum(count), with_feed_spectrum(count);
    Field in_air(count), in_material(count);
    std::vector<double> material(count), absorbing(count);
    for (const Layer& layer : layers_of(zones_, tolerance_)) {
      std::fill(material.begin(), material.end(), 0.0);
      for (const std::size_t i : layer.held) {
        for (std::size_t n = 0; n < count; ++n) material[n] += shares[i][n];
      }
      for (double& share : material) share = std::clamp(share, 0.0, 1.0);
      const int steps =
          std::max(1, static_cast<int>(std::ceil((layer.high - layer.low) / dz_ - 1e-9)));
      const double dz = (layer.high - layer.low) / steps;
      const Field carry_air = propagator(1.0, dz);
      const Field carry_material = propagator(index_, dz);
      for (std::size_t n = 0; n < count; ++n) {
        const double depth = ring_depth(n);
        absorbing[n] = std::exp(-kAbsorberLoss / absorber_ * depth * depth * dz);
      }
      Field incident = feed_field(layer.low);
      for (int step = 0; step < steps; ++step) {
        const Field incident_next = feed_field(layer.low + (step + 1) * dz);
        for (std::size_t n = 0; n < count; ++n)
          with_feed[n] = scattered[n] + taper[n] * incident[n];
        grid_.to_spectra(scattered, with_feed, alone_spectrum, with_feed_spectrum);
        for (std::size_t m = 0; m < count; ++m) {
          alone_spectrum[m] *= carry_air[m];
          with_feed_spectrum[m] *= carry_material[m];
        }
        grid_.to_fields(alone_spectrum, with_feed_spectrum, in_air, in_material);
        // In air the scattered field goes on alone beside the feed's own;
        // in the material the total goes on, less the feed's own.
        for (std::size_t n = 0; n < count; ++n) {
          scattered[n] = absorbing[n] * ((1.0 - material[n]) * in_air[n] +
                                         material[n] * (in_material[n] - incident_next[n]));
        }
        incident = incident_next;
      }
    }
    return scattered;
  }

  // The scattered field once each zone's Fabry-Perot factor over its
  // single pass at normal incidence, (1 - r^2) / (1 - r^2 e^{-2jknt}),
  // multiplies the total field behind it, each radius taking its share of
  // each zone's factor: c (E_s + E_feed) - E_feed on the plane `last`.
  Field slab_corrected(const Field& scattered, double last) const {
    const Complex reflection = (index_ - 1.0) / (index_ + 1.0);
    const Complex reflection2 = reflection * reflection;
    Field factor(grid_.size(), 1.0);
    for (const Zone& zone : zones_) {
      const double thickness = zone.aperture_z - zone.feed_z;
      const Complex slab =
          (1.0 - reflection2) /
          (1.0 - reflection2 * std::exp(-2.0 * kJ * wavenumber_ * index_ * thickness));
      const std::vector<double> shares = grid_.ring_shares(zone.inner, zone.outer);
      for (std::size_t n = 0; n < grid_.size(); ++n) factor[n] += shares[n] * (slab - 1.0);
    }
    const Field feed = feed_field(last);
    Field corrected(grid_.size());
    for (std::size_t n = 0; n < grid_.size(); ++n) {
      corrected[n] = factor[n] * scattered[n] + (factor[n] - 1.0) * feed[n];
    }
    return corrected;
  }

  std::vector<Zone> zones_;
  const RoundPattern& pattern_;
  double wavenumber_;
  Complex index_;
  double dz_;
  double absorber_;
  RadialHankelGrid grid_;
  double tolerance_;
};

// The part of `feed`'s pattern of order 0 (`h_sign` 1) or 2 (`h_sign` -1):
// (a_E cos theta + h_sign a_H) / 2.
RoundPattern azimuthal_pattern(const Feed& feed, double h_sign) {
  return [feed, h_sign](double theta) {
    return 0.5 * (feed_amplitude(feed, Plane::kE, theta) * std::cos(theta) +
                  h_sign * feed_amplitude(feed, Plane::kH, theta));
  };
}

}  // namespace

RoundPattern round_pattern(const Feed& feed) { return azimuthal_pattern(feed, 1.0); }

RoundPattern second_order_pattern(const Feed& feed) { return azimuthal_pattern(feed, -1.0); }

std::complex<double> forward_ratio(const ZonedLens& lens, const RoundPattern& pattern,
                                   double wavelength, const MarchSettings& settings) {
  return WaveMarch(lens, pattern, 0, wavelength, settings).forward_ratio();
}

Aperture march_aperture(const ZonedLens& lens, const Feed& feed, double wavelength,
                        const MarchSettings& settings) {
  Aperture aperture;
  const double rim = lens.zones.back().radius;
  aperture.area = std::numbers::pi * rim * rim;
  aperture.rim_angle = rim_angle(lens);
  aperture.intercepted_power = feed_power(feed, 0.0, aperture.rim_angle);
  aperture.tangential_field = true;
  for (const int order : {0, 2}) {
    const RoundPattern pattern = order == 0 ? round_pattern(feed) : second_order_pattern(feed);
    const WaveMarch march(lens, pattern, order, wavelength, settings);
    aperture.plane_z = march.last_face();
    const RadialHankelGrid& grid = march.grid();
    const Field field = march.exit_field();
    for (std::size_t n = 0; n < grid.size(); ++n) {
      const Complex weighted = grid.weights()[n] * field[n];
      aperture.samples.push_back({grid.radii()[n], order == 0 ? weighted : 0.0,
                                  order == 2 ? weighted : 0.0, 1.0,
                                  2.0 * std::numbers::pi * grid.weights()[n]});
    }
  }
  return aperture;
}

}  // namespace zonelens::optics
