#include "optics/wave_march.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <numbers>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "optics/march_grid.h"
#include "optics/radial_hankel.h"
#include "optics/strip_grid.h"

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

// The whole lens's discrete Hankel transform as a grid of the march, its
// absorbing ring `absorber` wide at its outer edge.
class HankelMarchGrid final : public MarchGrid {
 public:
  HankelMarchGrid(RadialHankelGrid grid, double absorber)
      : grid_(std::move(grid)), absorber_(absorber) {}

  const RadialHankelGrid& hankel() const { return grid_; }

  const std::vector<double>& radii() const override { return grid_.radii(); }
  const std::vector<double>& frequencies() const override { return grid_.frequencies(); }
  void to_spectra(std::span<const Complex> first, std::span<const Complex> second,
                  std::span<Complex> first_spectrum,
                  std::span<Complex> second_spectrum) const override {
    grid_.to_spectra(first, second, first_spectrum, second_spectrum);
  }
  void to_fields(std::span<const Complex> first_spectrum, std::span<const Complex> second_spectrum,
                 std::span<Complex> first, std::span<Complex> second) const override {
    grid_.to_fields(first_spectrum, second_spectrum, first, second);
  }
  std::vector<double> ring_shares(double inner, double outer) const override {
    return grid_.ring_shares(inner, outer);
  }
  double ring_area(std::size_t n, double inner, double outer) const override {
    return std::numbers::pi *
           ring_overlap(grid_.ring_inner()[n], grid_.ring_outer()[n], inner, outer);
  }
  AbsorbingDepth absorbing_depth(std::size_t n) const override {
    const double start = grid_.radius() - absorber_;
    return {std::clamp((grid_.radii()[n] - start) / absorber_, 0.0, 1.0), absorber_};
  }
  std::vector<Complex> curvature_screen(Complex, double) const override { return {}; }

 private:
  RadialHankelGrid grid_;
  double absorber_;
};

// The grid of `order` out to `reach` and a little past it, its radii
// j_n dr / pi (j_n the zeros of J_order) whatever its count: the radii
// fall on the lens's walls the same way for every reach (a grid scaled to
// end at `reach` would shift them, and the gain with them by up to 0.2 dB
// at dr 1/8 for a shift of a fraction of dr).
HankelMarchGrid fixed_radii_grid(double reach, double dr, int order, double absorber) {
  const auto count = static_cast<std::size_t>(std::ceil(reach / dr));
  return HankelMarchGrid(
      RadialHankelGrid(bessel_zeros(order, count + 1).back() * dr / std::numbers::pi, count, order),
      absorber);
}

double rim_of(const std::vector<Zone>& zones) {
  double rim = 0.0;
  for (const Zone& zone : zones) rim = std::max(rim, zone.outer);
  return rim;
}

double last_face_of(const std::vector<Zone>& zones) {
  double last = zones.front().aperture_z;
  for (const Zone& zone : zones) last = std::max(last, zone.aperture_z);
  return last;
}

// The medium and the feed of a march, in the lens's length unit.
struct Medium {
  double wavelength;
  double wavenumber;
  double real_index;  // of the material without its loss
  double loss_tangent;
  Complex index;
  double dz;
  double tolerance;
};

Medium medium_of(const ZonedLens& lens, double wavelength, const MarchSettings& settings) {
  return {wavelength,
          2.0 * std::numbers::pi / wavelength,
          std::sqrt(lens.permittivity),
          lens.loss_tangent,
          std::sqrt(Complex(lens.permittivity, -lens.permittivity * lens.loss_tangent)),
          settings.dz * wavelength,
          kFaceTolerance * wavelength};
}

// The feed's own field of the round pattern `pattern` at the radius `r`
// on the plane `z`.
Complex feed_field_at(const RoundPattern& pattern, double wavenumber, double r, double z) {
  const double distance = std::hypot(r, z);
  return pattern(std::atan2(r, z)) * std::exp(-kJ * wavenumber * distance) / distance;
}

// The march of `zones` on one grid, from the plane of their first face to
// the plane `end_z` (their last face or beyond). The feed's field that it
// takes away from the total field that the material carries is its closed
// form on the next plane, or on a strip (`strip`, the grid itself) the
// feed's field as the strip carries it a step in air, tapered across the
// strip's absorbing edges as the material's total field is.
class WaveMarch {
 public:
  WaveMarch(const std::vector<Zone>& zones, const RoundPattern& pattern, const Medium& medium,
            const MarchGrid& grid, double end_z, const StripGrid* strip)
      : zones_(zones),
        pattern_(pattern),
        medium_(medium),
        grid_(grid),
        end_z_(end_z),
        strip_(strip),
        shares_(zone_shares(zones, grid)) {}

  // The field that the lens scatters on the plane `end_z`, the zones'
  // slab factors on it.
  Field exit_field() const { return slab_corrected(march()); }

 private:
  // The share of each radius's ring that each zone covers.
  static std::vector<std::vector<double>> zone_shares(const std::vector<Zone>& zones,
                                                      const MarchGrid& grid) {
    std::vector<std::vector<double>> shares;
    for (const Zone& zone : zones) shares.push_back(grid.ring_shares(zone.inner, zone.outer));
    return shares;
  }

  // The feed's own field at the grid's radii on the plane `z`.
  Field feed_field(double z) const {
    Field field(grid_.size());
    for (std::size_t n = 0; n < grid_.size(); ++n) {
      field[n] = feed_field_at(pattern_, medium_.wavenumber, grid_.radii()[n], z);
    }
    return field;
  }

  // exp(-j dz kz) at each spatial frequency in a medium of `index`: the
  // branch of kz whose waves decay along z.
  Field propagator(Complex index, double dz) const {
    Field carry(grid_.size());
    const Complex k = medium_.wavenumber * index;
    for (std::size_t m = 0; m < grid_.size(); ++m) {
      const double frequency = grid_.frequencies()[m];
      Complex kz = std::sqrt(k * k - frequency * frequency);
      if (kz.imag() > 0.0) kz = -kz;
      carry[m] = std::exp(-kJ * kz * dz);
    }
    return carry;
  }

  // The layers of the zones, on through air to `end_z`.
  std::vector<Layer> layers() const {
    std::vector<Layer> layers = layers_of(zones_, medium_.tolerance);
    const double last = layers.empty() ? last_face_of(zones_) : layers.back().high;
    if (end_z_ > last + medium_.tolerance) layers.push_back({last, end_z_, {}});
    return layers;
  }

  // The field the lens scatters on the plane `end_z`, marched from the
  // plane of its first face. The feed's own field is taken from its closed
  // form at every plane: where a radius lies in air it is exact, and only
  // the material's radii carry it by the material's propagator, tapered to
  // 0 across the absorbing edges (a field cut off at the grid's edge would
  // send a ring wave from it in towards the axis), the material faded
  // with it (a window cuts a larger lens at its edges, and the field cut
  // there would scatter as from a rim). Carried on the grid in air, the
  // feed's grazing waves would cross the ring within a step and come back
  // from its edge. Where the material's radii lie in an absorbing edge,
  // its closed form is not what they carry: taken away there, it leaves
  // m (1 - taper) of the feed's field as scattered at every step, which a
  // strip's edges, 4 wavelengths from its kept radii, send into them (a
  // lens of air through the strips gave a forward ratio 0.2 to 0.5 from
  // 1). A strip takes away the tapered feed as it carries it in air, and
  // where the material is air the two cancel.
  Field march() const {
    const std::size_t count = grid_.size();
    std::vector<double> taper(count);
    for (std::size_t n = 0; n < count; ++n) {
      taper[n] = std::pow(std::cos(0.5 * std::numbers::pi * grid_.absorbing_depth(n).depth), 2);
    }
    Field scattered(count, 0.0);
    Field with_feed(count), alone_spectrum(count), with_feed_spectrum(count);
    Field in_air(count), in_material(count);
    Field tapered(count), tapered_spectrum(count);
    std::vector<double> material(count), absorbing(count);
    for (const Layer& layer : layers()) {
      std::fill(material.begin(), material.end(), 0.0);
      for (const std::size_t i : layer.held) {
        for (std::size_t n = 0; n < count; ++n) material[n] += shares_[i][n];
      }
      for (std::size_t n = 0; n < count; ++n) {
        material[n] = taper[n] * std::clamp(material[n], 0.0, 1.0);
      }
      const int steps =
          std::max(1, static_cast<int>(std::ceil((layer.high - layer.low) / medium_.dz - 1e-9)));
      const double dz = (layer.high - layer.low) / steps;
      const Field carry_air = propagator(1.0, dz);
      const Field carry_material = propagator(medium_.index, dz);
      const Field screen_air = grid_.curvature_screen(medium_.wavenumber, dz);
      const Field screen_material = grid_.curvature_screen(medium_.wavenumber * medium_.index, dz);
      for (std::size_t n = 0; n < count; ++n) {
        const AbsorbingDepth edge = grid_.absorbing_depth(n);
        absorbing[n] = std::exp(-kAbsorberLoss / edge.width * edge.depth * edge.depth * dz);
      }
      Field incident = feed_field(layer.low);
      for (int step = 0; step < steps; ++step) {
        const Field incident_next = feed_field(layer.low + (step + 1) * dz);
        const Field* feed_next = &incident_next;
        if (strip_ != nullptr) {
          for (std::size_t n = 0; n < count; ++n) tapered[n] = taper[n] * incident[n];
          grid_.to_spectra(scattered, tapered, alone_spectrum, tapered_spectrum);
          for (std::size_t m = 0; m < count; ++m) {
            with_feed_spectrum[m] = alone_spectrum[m] + tapered_spectrum[m];
            tapered_spectrum[m] *= carry_air[m];
          }
          strip_->to_field(tapered_spectrum, tapered);
          if (!screen_air.empty()) {
            for (std::size_t n = 0; n < count; ++n) tapered[n] *= screen_air[n];
          }
          feed_next = &tapered;
        } else {
          for (std::size_t n = 0; n < count; ++n)
            with_feed[n] = scattered[n] + taper[n] * incident[n];
          grid_.to_spectra(scattered, with_feed, alone_spectrum, with_feed_spectrum);
        }
        for (std::size_t m = 0; m < count; ++m) {
          alone_spectrum[m] *= carry_air[m];
          with_feed_spectrum[m] *= carry_material[m];
        }
        grid_.to_fields(alone_spectrum, with_feed_spectrum, in_air, in_material);
        if (!screen_air.empty()) {
          for (std::size_t n = 0; n < count; ++n) {
            in_air[n] *= screen_air[n];
            in_material[n] *= screen_material[n];
          }
        }
        // In air the scattered field goes on alone beside the feed's own;
        // in the material the total goes on, less the feed's own.
        for (std::size_t n = 0; n < count; ++n) {
          scattered[n] = absorbing[n] * ((1.0 - material[n]) * in_air[n] +
                                         material[n] * (in_material[n] - (*feed_next)[n]));
        }
        incident = incident_next;
      }
    }
    return scattered;
  }

  // The scattered field once each zone's Fabry-Perot factor over its
  // single pass, (1 - r^2) / (1 - r^2 e^{-2j phi}), at the angle of the
  // feed's wave into its feed face at each radius and the mean of its E
  // and H planes, multiplies the total field behind it, each radius taking
  // its share of each zone's factor: c (E_s + E_feed) - E_feed on the
  // plane `end_z`.
  Field slab_corrected(const Field& scattered) const {
    Field factor(grid_.size(), 1.0);
    for (std::size_t i = 0; i < zones_.size(); ++i) {
      const Zone& zone = zones_[i];
      const std::vector<double>& shares = shares_[i];
      const double thickness = zone.aperture_z - zone.feed_z;
      for (std::size_t n = 0; n < grid_.size(); ++n) {
        if (shares[n] == 0.0) continue;
        const double theta = std::atan2(grid_.radii()[n], zone.feed_z);
        const auto slab = [&](Plane plane) {
          return slab_excess_transmission(theta, medium_.real_index, thickness, medium_.wavelength,
                                          plane, medium_.loss_tangent);
        };
        factor[n] += shares[n] * (0.5 * (slab(Plane::kE) + slab(Plane::kH)) - 1.0);
      }
    }
    const Field feed = feed_field(end_z_);
    Field corrected(grid_.size());
    for (std::size_t n = 0; n < grid_.size(); ++n) {
      corrected[n] = factor[n] * scattered[n] + (factor[n] - 1.0) * feed[n];
    }
    return corrected;
  }

  const std::vector<Zone>& zones_;
  const RoundPattern& pattern_;
  Medium medium_;
  const MarchGrid& grid_;
  double end_z_;
  const StripGrid* strip_;
  std::vector<std::vector<double>> shares_;
};

// The scattered field on the plane of the lens's last face at the radii
// that keep it, each with its weight in the integral of f r dr over the
// plane (its ring's area over 2 pi), and the area of its ring inside the
// lens's rim.
struct KeptField {
  std::vector<double> radii;
  std::vector<double> weights;
  std::vector<double> rim_areas;
  Field field;
};

// The field of `grid`'s radii in [kept_low, kept_high) of the march of
// the zones that reach into the grid, appended to `kept`; `strip` is the
// grid when it is a strip (see WaveMarch).
void keep_window(const std::vector<Zone>& zones, const RoundPattern& pattern, const Medium& medium,
                 const MarchGrid& grid, const StripGrid* strip, double kept_low, double kept_high,
                 KeptField& kept) {
  const double rim = rim_of(zones);
  std::vector<Zone> near;
  for (const Zone& zone : zones) {
    if (zone.outer > grid.radii().front() && zone.inner < grid.radii().back()) {
      near.push_back(zone);
    }
  }
  const Field field =
      near.empty()
          ? Field(grid.size(), 0.0)
          : WaveMarch(near, pattern, medium, grid, last_face_of(zones), strip).exit_field();
  for (std::size_t n = 0; n < grid.size(); ++n) {
    const double r = grid.radii()[n];
    if (r < kept_low || r >= kept_high) continue;
    kept.radii.push_back(r);
    kept.weights.push_back(grid.ring_area(n, kept_low, kept_high) / (2.0 * std::numbers::pi));
    kept.rim_areas.push_back(rim > kept_low ? grid.ring_area(n, kept_low, std::min(kept_high, rim))
                                            : 0.0);
    kept.field.push_back(field[n]);
  }
}

// The lens's scattered field of azimuthal `order` on the plane of its
// last face: on the whole lens's grid, or window by window when its rim
// and margin reach beyond the settings' disc.
KeptField exit_field(const ZonedLens& lens, const RoundPattern& pattern, int order,
                     double wavelength, const MarchSettings& settings) {
  const std::vector<Zone> zones = zones_of(lens);
  const Medium medium = medium_of(lens, wavelength, settings);
  const double dr = settings.dr * wavelength;
  const double absorber = settings.absorber * wavelength;
  const double outer = rim_of(zones) + settings.margin * wavelength;
  const double edge = outer + absorber;
  const double disc = settings.disc * wavelength;
  KeptField kept;
  if (outer <= disc) {
    const HankelMarchGrid grid = fixed_radii_grid(edge, dr, order, absorber);
    kept.field = WaveMarch(zones, pattern, medium, grid, last_face_of(zones), nullptr).exit_field();
    kept.radii = grid.radii();
    kept.weights = grid.hankel().weights();
    for (std::size_t n = 0; n < grid.size(); ++n) {
      kept.rim_areas.push_back(grid.ring_area(n, 0.0, rim_of(zones)));
    }
    return kept;
  }
  const double buffer = settings.buffer * wavelength;
  const double window_absorber = settings.window_absorber * wavelength;
  const double reach = buffer + window_absorber;
  // The disc takes the feed's closed form, as the whole lens's grid does:
  // its ring is 8 wavelengths wide and 2 beyond its kept radii, a lens of
  // air through the windows comes within 0.001 of the whole march's
  // forward ratio, and the feed as the disc carries it would cost it a
  // third product of its matrix a step.
  keep_window(zones, pattern, medium,
              fixed_radii_grid(disc + buffer + absorber, dr, order, absorber), nullptr, 0.0, disc,
              kept);
  for (double low = disc; low < outer - medium.tolerance;) {
    const double high = low + settings.window * wavelength;
    const bool outermost = high >= outer - medium.tolerance;
    const StripGrid grid(low - reach, outermost ? edge : high + reach, dr, order, window_absorber,
                         outermost ? absorber : window_absorber);
    keep_window(zones, pattern, medium, grid, &grid, low, outermost ? edge : high, kept);
    low = high;
  }
  return kept;
}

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
  const KeptField kept = exit_field(lens, pattern, 0, wavelength, settings);
  Complex sum = 0.0;
  for (std::size_t n = 0; n < kept.field.size(); ++n) sum += kept.weights[n] * kept.field[n];
  const double wavenumber = 2.0 * std::numbers::pi / wavelength;
  return 1.0 + kJ * wavenumber * std::exp(kJ * wavenumber * last_face_of(zones_of(lens))) *
                   (2.0 * std::numbers::pi * sum) / (2.0 * std::numbers::pi * pattern(0.0));
}

MarchedAperture march_aperture(const ZonedLens& lens, const Feed& feed, double wavelength,
                               MarchOrders orders, const MarchSettings& settings) {
  MarchedAperture marched;
  Aperture& aperture = marched.scattered;
  const double rim = lens.zones.back().radius;
  aperture.area = std::numbers::pi * rim * rim;
  aperture.rim_angle = rim_angle(lens);
  aperture.intercepted_power = feed_power(feed, 0.0, aperture.rim_angle);
  aperture.tangential_field = true;
  aperture.plane_z = last_face_of(zones_of(lens));
  const double wavenumber = 2.0 * std::numbers::pi / wavelength;
  for (const int order : {0, 2}) {
    if (order == 2 && orders == MarchOrders::kRound) break;
    const RoundPattern pattern = order == 0 ? round_pattern(feed) : second_order_pattern(feed);
    const KeptField kept = exit_field(lens, pattern, order, wavelength, settings);
    std::vector<ApertureSample>& exit = order == 0 ? marched.round_exit : marched.second_exit;
    for (std::size_t n = 0; n < kept.field.size(); ++n) {
      const double r = kept.radii[n];
      const Complex weighted = kept.weights[n] * kept.field[n];
      aperture.samples.push_back({r, order == 0 ? weighted : 0.0, order == 2 ? weighted : 0.0, 1.0,
                                  2.0 * std::numbers::pi * kept.weights[n]});
      const double area = kept.rim_areas[n];
      if (area <= 0.0) continue;
      const Complex whole =
          area / (2.0 * std::numbers::pi) *
          (kept.field[n] + feed_field_at(pattern, wavenumber, r, aperture.plane_z));
      exit.push_back({r, order == 0 ? whole : 0.0, order == 2 ? whole : 0.0, 1.0, area});
    }
  }
  return marched;
}

}  // namespace zonelens::optics
