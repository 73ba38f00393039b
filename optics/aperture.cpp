#include "optics/aperture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "optics/gauss_legendre.h"

namespace zonelens::optics {
namespace {

// Quadrature nodes per zone: enough for the phase's sweep across a zone
// (a fraction of a turn) and for the oscillation of J0 and J2, whose period
// across the aperture is lambda / sin theta: three nodes to a wavelength
// follow it well out to some 60 degrees off the axis, where the aperture's
// far field has long fallen below the feed's own radiation. A zone across
// which the feed's pattern changes faster than its nodes follow takes
// panels of the pattern's width, each with a rule that integrates the
// pattern there as closely as the rest.
constexpr int kMinZoneNodes = 3;
constexpr double kNodesPerWavelength = 3.0;
constexpr int kPatternPanelNodes = 8;

// Halvings of a zone's rays that find the one leaving its aperture face at
// the rim, to rounding.
constexpr int kSideHalvings = 60;

// The distances of the aperture plane from the feed, in Rayleigh ranges,
// from which the feed's own pattern holds inside the cone and at which it
// has given way to the stand-in.
constexpr double kFarFieldRanges = 4.0;
constexpr double kNearFieldRanges = 1.0;

// A ray through one zone's slab.
struct SlabRay {
  double radius;            // where it meets the aperture plane
  double exit_radius;       // where it leaves the slab's aperture face
  double jacobian;          // d radius / d theta
  double path;              // its optical path from the feed point
  std::complex<double> tm;  // transmission of the slab, E plane (power basis), beyond one pass's
                            // phase, which the path carries
  std::complex<double> te;  // the same in the H plane
  // tm and te of the same slab without loss: tm and te themselves for a
  // lossless material.
  std::complex<double> lossless_tm;
  std::complex<double> lossless_te;
};

// The ray at `theta` through a slab of index `n` and `loss_tangent`
// between `feed_z` and `aperture_z`, followed to the plane at `plane_z`,
// at `wavelength`. The ray's path is that of the lossless material; the
// loss's own delay and absorption go with its transmission.
SlabRay trace(double theta, double n, double loss_tangent, double feed_z, double aperture_z,
              double plane_z, double wavelength) {
  const double sin_i = std::sin(theta);
  const double cos_i = std::cos(theta);
  const double sin_t = sin_i / n;
  const double cos_t = std::sqrt(1.0 - sin_t * sin_t);
  const double thickness = aperture_z - feed_z;
  const double air = feed_z + (plane_z - aperture_z);  // the ray's air path along z
  SlabRay ray;
  ray.exit_radius = feed_z * sin_i / cos_i + thickness * sin_t / cos_t;
  ray.radius = air * sin_i / cos_i + thickness * sin_t / cos_t;
  // d tan(theta_t)/d theta = sec^2(theta_t) * cos(theta) / (n cos(theta_t)).
  ray.jacobian = air / (cos_i * cos_i) + thickness * cos_i / (n * cos_t * cos_t * cos_t);
  ray.path = air / cos_i + n * thickness / cos_t;
  // The slab's own phase along its normal is what one pass along the ray
  // adds to the path once the ray's shift across the slab is counted.
  const std::complex<double> one_pass =
      std::polar(1.0, -2.0 * std::numbers::pi * n * thickness * cos_t / wavelength);
  ray.lossless_te = slab_transmission(theta, n, thickness, wavelength, Plane::kH) / one_pass;
  ray.lossless_tm = slab_transmission(theta, n, thickness, wavelength, Plane::kE) / one_pass;
  const auto lossy = [&](Plane plane) {
    return slab_transmission(theta, n, thickness, wavelength, plane, loss_tangent) / one_pass;
  };
  ray.te = loss_tangent > 0.0 ? lossy(Plane::kH) : ray.lossless_te;
  ray.tm = loss_tangent > 0.0 ? lossy(Plane::kE) : ray.lossless_tm;
  return ray;
}

// 1 - cos theta, exact for small angles too.
double versine(double theta) {
  const double half = std::sin(0.5 * theta);
  return 2.0 * half * half;
}

// How far the far field takes the stand-in for a feed of Rayleigh range
// `range` seen from a plane `distance` away: not at all from
// kFarFieldRanges out, wholly from kNearFieldRanges in, and in a smooth
// step between.
double stand_in_weight(double range, double distance) {
  const double share = std::clamp(
      (kFarFieldRanges - distance / range) / (kFarFieldRanges - kNearFieldRanges), 0.0, 1.0);
  return share * share * (3.0 - 2.0 * share);
}

// e^{-j phase}: of a real phase as the lossless slab's, and of a complex
// one, whose negative imaginary part is the loss's.
std::complex<double> delay(double phase) { return std::polar(1.0, -phase); }
std::complex<double> delay(std::complex<double> phase) {
  return std::exp(std::complex<double>(0.0, -1.0) * phase);
}

// slab_transmission for the index `n`, real for a lossless material and
// complex for a lossy one.
template <typename Index>
std::complex<double> slab_transmission_of(double theta, Index n, double thickness,
                                          double wavelength, Plane plane) {
  const double cos_i = std::cos(theta);
  const Index sin_t = std::sin(theta) / n;
  const Index cos_t = std::sqrt(1.0 - sin_t * sin_t);
  // Both faces reflect r, of opposite signs from either side; each round
  // trip inside the slab reflects twice and adds twice the one-pass phase.
  const Index r = plane == Plane::kE ? (n * cos_i - cos_t) / (n * cos_i + cos_t)
                                     : (cos_i - n * cos_t) / (cos_i + n * cos_t);
  const std::complex<double> one_pass =
      delay(2.0 * std::numbers::pi * n * thickness * cos_t / wavelength);
  return (1.0 - r * r) * one_pass / (1.0 - r * r * one_pass * one_pass);
}

}  // namespace

std::complex<double> slab_transmission(double theta, double n, double thickness, double wavelength,
                                       Plane plane, double loss_tangent) {
  if (loss_tangent == 0.0) return slab_transmission_of(theta, n, thickness, wavelength, plane);
  const std::complex<double> lossy_index = n * std::sqrt(std::complex<double>(1.0, -loss_tangent));
  return slab_transmission_of(theta, lossy_index, thickness, wavelength, plane);
}

Aperture illuminate(const ZonedLens& lens, const Feed& feed) {
  const double n = std::sqrt(lens.permittivity);
  const double k = 2.0 * std::numbers::pi / lens.wavelength;
  const std::vector<ZoneRow>& zones = lens.zones;
  const std::size_t zone_count = zones.size() - 1;

  Aperture aperture;
  for (std::size_t i = 0; i < zone_count; ++i) {
    aperture.plane_z = std::max(aperture.plane_z, zones[i].aperture_z);
    // Zone i takes the rays between the corner of the zone before on its
    // feed face and the corner of its own: a ray past zone i's outer corner
    // meets zone i + 1 first, on its face or on the side of its step.
    aperture.rim_angle =
        std::max(aperture.rim_angle, std::atan2(zones[i + 1].radius, zones[i].feed_z));
  }
  const double rim = zones[zone_count].radius;
  aperture.area = std::numbers::pi * rim * rim;
  StandIn& stand_in = aperture.stand_in;
  stand_in.weight = stand_in_weight(rayleigh_range(feed, lens.wavelength), aperture.plane_z);
  const double edge_sine = std::sin(aperture.rim_angle);
  stand_in.level_e = feed_amplitude(feed, Plane::kE, aperture.rim_angle);
  stand_in.level_h = feed_amplitude(feed, Plane::kH, aperture.rim_angle);
  stand_in.slope_e = feed_slope(feed, Plane::kE, aperture.rim_angle) / edge_sine;
  stand_in.slope_h = feed_slope(feed, Plane::kH, aperture.rim_angle) / edge_sine;

  QuadratureRules rules;
  // The samples of the rays from `theta_from` to `theta_to` through `zone`,
  // on a rule of `nodes` nodes; `through_side` when they leave it through
  // the rim's side.
  const auto sample_panel = [&](const ZoneRow& zone, double theta_from, double theta_to, int nodes,
                                bool through_side) {
    const QuadratureRule& rule = rules.get(nodes);
    const double middle = 0.5 * (theta_from + theta_to);
    const double half = 0.5 * (theta_to - theta_from);
    for (std::size_t j = 0; j < rule.nodes.size(); ++j) {
      const double theta = middle + half * rule.nodes[j];
      const double weight = half * rule.weights[j];
      const SlabRay ray = trace(theta, n, lens.loss_tangent, zone.feed_z, zone.aperture_z,
                                aperture.plane_z, lens.wavelength);
      const SlabRay air = trace(theta, 1.0, 0.0, 0.0, 0.0, aperture.plane_z, lens.wavelength);
      const std::complex<double> feed_e = feed_amplitude(feed, Plane::kE, theta);
      const std::complex<double> feed_h = feed_amplitude(feed, Plane::kH, theta);
      const std::complex<double> e = feed_e * ray.tm;
      const std::complex<double> h = feed_h * ray.te;
      const double sin_i = std::sin(theta);
      const double cos_i = std::cos(theta);
      const double power =
          std::numbers::pi * weight * sin_i * (std::norm(feed_e) + std::norm(feed_h));
      aperture.intercepted_power += power;
      // A ray lost through the rim's side still keeps the feed's direct
      // wave off the lens.
      if (!through_side) {
        aperture.face_power += power;
        aperture.transmitted_power +=
            std::numbers::pi * weight * sin_i * (std::norm(e) + std::norm(h));
        aperture.lossless_transmitted_power +=
            std::numbers::pi * weight * sin_i *
            (std::norm(feed_e * ray.lossless_tm) + std::norm(feed_h * ray.lossless_te));
      }
      // The tube's power |C|^2 sin theta d theta d phi crosses the plane
      // over rho d rho d phi, obliquely: |a|^2 cos theta rho d rho equals it.
      // So a rho d rho = C sqrt(sin theta rho jacobian / cos theta) d theta.
      // A flat slab leaves each ray in the direction it came in.
      const double huygens = 0.5 * (1.0 + cos_i);
      const auto sample = [&](const SlabRay& r, std::complex<double> se, std::complex<double> sh) {
        const double tube = std::sqrt(sin_i * r.radius * r.jacobian / cos_i);
        const std::complex<double> common = weight * tube * huygens * std::polar(1.0, -k * r.path);
        return ApertureSample{r.radius, common * 0.5 * (se + sh), common * 0.5 * (se - sh), cos_i,
                              2.0 * std::numbers::pi * r.radius * r.jacobian * weight};
      };
      if (!through_side) aperture.samples.push_back(sample(ray, e, h));
      aperture.incident.push_back(sample(air, spill_amplitude(aperture, feed, Plane::kE, theta),
                                         spill_amplitude(aperture, feed, Plane::kH, theta)));
    }
  };

  // The samples of the rays from `theta_from` to `theta_to` through `zone`,
  // on panels of the pattern's width where it changes faster than the
  // zone's nodes follow.
  const auto sample_rays = [&](const ZoneRow& zone, double theta_from, double theta_to,
                               bool through_side) {
    // The nodes for the phase and the Bessel functions across the rays
    // from `from` to `to`.
    const auto wave_nodes = [&](double from, double to) {
      const double width =
          trace(to, n, 0.0, zone.feed_z, zone.aperture_z, aperture.plane_z, lens.wavelength)
              .radius -
          trace(from, n, 0.0, zone.feed_z, zone.aperture_z, aperture.plane_z, lens.wavelength)
              .radius;
      return kMinZoneNodes +
             static_cast<int>(std::ceil(kNodesPerWavelength * width / lens.wavelength));
    };
    const int nodes = wave_nodes(theta_from, theta_to);
    const PatternDetail detail = pattern_detail(feed, theta_from, theta_to);
    const double fine_end = std::clamp(detail.reach, theta_from, theta_to);
    if (!(fine_end > theta_from) ||
        nodes >= kNodesPerPatternWidth * (theta_to - theta_from) / detail.width) {
      sample_panel(zone, theta_from, theta_to, nodes, through_side);
      return;
    }
    const int panels = static_cast<int>(std::ceil((fine_end - theta_from) / detail.width));
    const double step = (fine_end - theta_from) / panels;
    for (int panel = 0; panel < panels; ++panel) {
      const double from = theta_from + panel * step;
      const double to = panel + 1 == panels ? fine_end : from + step;
      sample_panel(zone, from, to, std::max(kPatternPanelNodes, wave_nodes(from, to)),
                   through_side);
    }
    if (fine_end < theta_to)
      sample_panel(zone, fine_end, theta_to, wave_nodes(fine_end, theta_to), through_side);
  };

  double theta_from = 0.0;
  for (std::size_t i = 0; i < zone_count; ++i) {
    const ZoneRow& zone = zones[i];
    const double theta_to = std::atan2(zones[i + 1].radius, zone.feed_z);
    if (!(theta_to > theta_from)) continue;
    // A ray that walks out past the rim inside the slab leaves through the
    // rim's side, turned away from the aperture plane: the zone's rays past
    // the one that leaves its aperture face at the rim. Material of index 1
    // has no side to turn them.
    const auto past_rim = [&](double theta) {
      return trace(theta, n, 0.0, zone.feed_z, zone.aperture_z, aperture.plane_z, lens.wavelength)
                 .exit_radius > rim;
    };
    double side = theta_to;
    if (n > 1.0 && past_rim(theta_to)) {
      double inside = theta_from;
      side = theta_from;
      if (!past_rim(theta_from)) {
        side = theta_to;
        for (int halving = 0; halving < kSideHalvings; ++halving) {
          const double middle = 0.5 * (inside + side);
          (past_rim(middle) ? side : inside) = middle;
        }
      }
    }
    if (side > theta_from) sample_rays(zone, theta_from, side, false);
    if (side < theta_to) sample_rays(zone, side, theta_to, true);
    theta_from = theta_to;
  }
  return aperture;
}

std::complex<double> spill_amplitude(const Aperture& aperture, const Feed& feed, Plane plane,
                                     double theta) {
  const std::complex<double> own = feed_amplitude(feed, plane, theta);
  const StandIn& stand_in = aperture.stand_in;
  if (stand_in.weight == 0.0 || theta >= aperture.rim_angle) return own;
  // level + slope (s^2 - s_rim^2) / (2 s_rim), s = 1 - cos theta: the level
  // and slope of the feed at the edge, and no slope on the axis.
  const double edge = versine(aperture.rim_angle);
  const double s = versine(theta);
  const bool e_plane = plane == Plane::kE;
  const std::complex<double> smooth =
      (e_plane ? stand_in.level_e : stand_in.level_h) +
      (e_plane ? stand_in.slope_e : stand_in.slope_h) * ((s * s - edge * edge) / (2.0 * edge));
  return own + stand_in.weight * (smooth - own);
}

}  // namespace zonelens::optics
