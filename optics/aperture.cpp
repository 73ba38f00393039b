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

// A ray's path through the lens.
struct SlabPath {
  double radius;       // where it meets the aperture plane
  double exit_radius;  // where it leaves the lens's material
  double jacobian;     // d radius / d theta
  double path;         // its optical path from the feed point
  double thickness;    // of the material it crosses, along the axis
};

// The path of the ray at `theta` through a slab of index `n` between
// `feed_z` and `aperture_z`, followed to the plane at `plane_z`.
SlabPath trace(double theta, double n, double feed_z, double aperture_z, double plane_z) {
  const double sin_i = std::sin(theta);
  const double cos_i = std::cos(theta);
  const double sin_t = sin_i / n;
  const double cos_t = std::sqrt(1.0 - sin_t * sin_t);
  const double thickness = aperture_z - feed_z;
  const double air = feed_z + (plane_z - aperture_z);  // the ray's air path along z
  SlabPath ray;
  ray.exit_radius = feed_z * sin_i / cos_i + thickness * sin_t / cos_t;
  ray.radius = air * sin_i / cos_i + thickness * sin_t / cos_t;
  // d tan(theta_t)/d theta = sec^2(theta_t) * cos(theta) / (n cos(theta_t)).
  ray.jacobian = air / (cos_i * cos_i) + thickness * cos_i / (n * cos_t * cos_t * cos_t);
  ray.path = air / cos_i + n * thickness / cos_t;
  ray.thickness = thickness;
  return ray;
}

// The path of the ray at `theta` that meets zone `entry` of `zones` first
// on its feed face, through a lens of index `n` stepped on both faces,
// followed to the plane at `plane_z`. Inside the material it walks outward
// at its refracted angle and leaves through the first aperture face it
// reaches, or through the wall of an aperture-side step down to a thinner
// zone; either way it goes on in the direction it came in. Its feed face
// and the aperture face it leaves through are the slab it crosses: the
// walk between the two stepped faces can take it into another zone's
// aperture face than the one it entered.
SlabPath trace_crossed(double theta, double n, const std::vector<ZoneRow>& zones, std::size_t entry,
                       double plane_z) {
  const double feed_z = zones[entry].feed_z;
  const double tan_i = std::tan(theta);
  const double sin_t = std::sin(theta) / n;
  const double cos_t = std::sqrt(1.0 - sin_t * sin_t);
  const double tan_t = sin_t / cos_t;
  const double entry_radius = feed_z * tan_i;
  const std::size_t last = zones.size() - 2;
  for (std::size_t j = entry; j < last; ++j) {
    const double outer = zones[j + 1].radius;
    if (entry_radius + (zones[j].aperture_z - feed_z) * tan_t <= outer) {
      return trace(theta, n, feed_z, zones[j].aperture_z, plane_z);
    }
    const double wall_z = feed_z + (outer - entry_radius) / tan_t;
    if (wall_z <= zones[j + 1].aperture_z) continue;
    // Out through the wall at `outer`, from wall_z: every such ray leaves
    // from the wall's line, the steeper ones sooner.
    const double cos_i = std::cos(theta);
    const double sec2_i = 1.0 / (cos_i * cos_i);
    const double dtan_t = cos_i / (n * cos_t * cos_t * cos_t);
    const double dwall_z =
        -feed_z * sec2_i / tan_t - (outer - entry_radius) * dtan_t / (tan_t * tan_t);
    SlabPath ray;
    ray.exit_radius = outer;
    ray.radius = outer + (plane_z - wall_z) * tan_i;
    ray.jacobian = (plane_z - wall_z) * sec2_i - tan_i * dwall_z;
    ray.path = (feed_z + plane_z - wall_z) / cos_i + n * (wall_z - feed_z) / cos_t;
    ray.thickness = wall_z - feed_z;
    return ray;
  }
  return trace(theta, n, feed_z, zones[last].aperture_z, plane_z);
}

// The transmission of `ray`'s slab at `wavelength` (power basis) beyond
// one pass's phase, which the ray's path carries, in both planes, of the
// material of `loss_tangent` and of the same material without loss: the
// slab's own phase along its normal is what one pass along the ray adds to
// the path once the ray's shift across the slab is counted. The ray's path
// is that of the lossless material; the loss's own delay and absorption go
// with its transmission.
struct ExcessTransmission {
  std::complex<double> tm;  // E plane
  std::complex<double> te;  // H plane
  std::complex<double> lossless_tm;
  std::complex<double> lossless_te;
};

ExcessTransmission excess_transmission(const TracedRay& ray, double wavelength,
                                       double loss_tangent) {
  const double sin_t = ray.sin_theta / ray.index;
  const double cos_t = std::sqrt(1.0 - sin_t * sin_t);
  const std::complex<double> one_pass =
      std::polar(1.0, -2.0 * std::numbers::pi * ray.index * ray.thickness * cos_t / wavelength);
  const auto excess = [&](Plane plane, double loss) {
    return slab_transmission(ray.theta, ray.index, ray.thickness, wavelength, plane, loss) /
           one_pass;
  };
  ExcessTransmission t;
  t.lossless_te = excess(Plane::kH, 0.0);
  t.lossless_tm = excess(Plane::kE, 0.0);
  t.te = loss_tangent > 0.0 ? excess(Plane::kH, loss_tangent) : t.lossless_te;
  t.tm = loss_tangent > 0.0 ? excess(Plane::kE, loss_tangent) : t.lossless_tm;
  return t;
}

// How far out from the axis the ray at `theta` is at height `z` inside a
// material of index `n` that it entered at `feed_z`.
double walked_radius(double theta, double n, double feed_z, double z) {
  const double sin_t = std::sin(theta) / n;
  return feed_z * std::tan(theta) + (z - feed_z) * sin_t / std::sqrt(1.0 - sin_t * sin_t);
}

// The angles between `theta_from` and `theta_to`, in order, of the rays
// that enter zone `entry` of a lens of index `n` stepped on both faces and
// walk through a corner of an aperture-side step beyond it: there a ray's
// path changes from one face or wall to the next, and its phase and slab
// jump, which a quadrature rule must not straddle.
// The corners lie no higher than `top`; past the first that these rays
// cannot reach at that height, none is reached.
std::vector<double> corner_angles(double theta_from, double theta_to, double n,
                                  const std::vector<ZoneRow>& zones, std::size_t entry,
                                  double top) {
  const double feed_z = zones[entry].feed_z;
  const double reach = walked_radius(theta_to, n, feed_z, top);
  std::vector<double> angles;
  for (std::size_t j = entry; j + 2 < zones.size() && zones[j + 1].radius < reach; ++j) {
    for (const double z : {zones[j].aperture_z, zones[j + 1].aperture_z}) {
      const double corner = zones[j + 1].radius;
      double inside = theta_from;
      double outside = theta_to;
      if (!(walked_radius(inside, n, feed_z, z) < corner &&
            walked_radius(outside, n, feed_z, z) > corner)) {
        continue;
      }
      for (int halving = 0; halving < kSideHalvings; ++halving) {
        const double middle = 0.5 * (inside + outside);
        (walked_radius(middle, n, feed_z, z) > corner ? outside : inside) = middle;
      }
      angles.push_back(outside);
    }
  }
  std::sort(angles.begin(), angles.end());
  return angles;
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

// A slab's faces for the index `n`, real for a lossless material and
// complex for a lossy one, at `theta` off their normal: each face's
// reflection r and the one pass e^{-j phi}.
template <typename Index>
struct SlabFaces {
  Index reflection;
  std::complex<double> one_pass;
};

template <typename Index>
SlabFaces<Index> slab_faces_of(double theta, Index n, double thickness, double wavelength,
                               Plane plane) {
  const double cos_i = std::cos(theta);
  const Index sin_t = std::sin(theta) / n;
  const Index cos_t = std::sqrt(1.0 - sin_t * sin_t);
  // Both faces reflect r, of opposite signs from either side; each round
  // trip inside the slab reflects twice and adds twice the one-pass phase.
  const Index r = plane == Plane::kE ? (n * cos_i - cos_t) / (n * cos_i + cos_t)
                                     : (cos_i - n * cos_t) / (cos_i + n * cos_t);
  return {r, delay(2.0 * std::numbers::pi * n * thickness * cos_t / wavelength)};
}

// slab_transmission for the index `n`.
template <typename Index>
std::complex<double> slab_transmission_of(double theta, Index n, double thickness,
                                          double wavelength, Plane plane) {
  const auto [r, one_pass] = slab_faces_of(theta, n, thickness, wavelength, plane);
  return (1.0 - r * r) * one_pass / (1.0 - r * r * one_pass * one_pass);
}

// slab_excess_transmission for the index `n`.
template <typename Index>
std::complex<double> slab_excess_transmission_of(double theta, Index n, double thickness,
                                                 double wavelength, Plane plane) {
  const auto [r, one_pass] = slab_faces_of(theta, n, thickness, wavelength, plane);
  return (1.0 - r * r) / (1.0 - r * r * one_pass * one_pass);
}

// The index of a material of index `n` and `loss_tangent`: n sqrt(1 - j T).
std::complex<double> lossy_index_of(double n, double loss_tangent) {
  return n * std::sqrt(std::complex<double>(1.0, -loss_tangent));
}

}  // namespace

std::complex<double> slab_transmission(double theta, double n, double thickness, double wavelength,
                                       Plane plane, double loss_tangent) {
  if (loss_tangent == 0.0) return slab_transmission_of(theta, n, thickness, wavelength, plane);
  return slab_transmission_of(theta, lossy_index_of(n, loss_tangent), thickness, wavelength, plane);
}

std::complex<double> slab_excess_transmission(double theta, double n, double thickness,
                                              double wavelength, Plane plane, double loss_tangent) {
  if (loss_tangent == 0.0) {
    return slab_excess_transmission_of(theta, n, thickness, wavelength, plane);
  }
  return slab_excess_transmission_of(theta, lossy_index_of(n, loss_tangent), thickness, wavelength,
                                     plane);
}

TracedRays trace_rays(const ZonedLens& lens, const Feed& feed, double rule_wavelength) {
  const double n = std::sqrt(lens.permittivity);
  const std::vector<ZoneRow>& zones = lens.zones;
  const std::size_t zone_count = zones.size() - 1;

  TracedRays traced;
  for (std::size_t i = 0; i < zone_count; ++i) {
    traced.plane_z = std::max(traced.plane_z, zones[i].aperture_z);
    // Zone i takes the rays between the corner of the zone before on its
    // feed face and the corner of its own: a ray past zone i's outer corner
    // meets zone i + 1 first, on its face or on the side of its step.
    traced.rim_angle = std::max(traced.rim_angle, std::atan2(zones[i + 1].radius, zones[i].feed_z));
  }
  const double rim = zones[zone_count].radius;
  traced.area = std::numbers::pi * rim * rim;
  traced.loss_tangent = lens.loss_tangent;
  StandIn& stand_in = traced.stand_in;
  const double edge_sine = std::sin(traced.rim_angle);
  stand_in.level_e = feed_amplitude(feed, Plane::kE, traced.rim_angle);
  stand_in.level_h = feed_amplitude(feed, Plane::kH, traced.rim_angle);
  stand_in.slope_e = feed_slope(feed, Plane::kE, traced.rim_angle) / edge_sine;
  stand_in.slope_h = feed_slope(feed, Plane::kH, traced.rim_angle) / edge_sine;

  // The path of the ray at `theta` that meets zone `entry` first: a lens
  // stepped on one face keeps each ray in the slab of the zone it meets
  // first; on a lens stepped on both faces it crosses the faces it reaches.
  const bool crossed = both_faces_stepped(lens);
  const auto through = [&](double theta, std::size_t entry) {
    return crossed ? trace_crossed(theta, n, zones, entry, traced.plane_z)
                   : trace(theta, n, zones[entry].feed_z, zones[entry].aperture_z, traced.plane_z);
  };

  QuadratureRules rules;
  // The rays from `theta_from` to `theta_to` through zone `entry`, on a
  // rule of `nodes` nodes; `through_side` when they leave it through the
  // rim's side.
  const auto trace_panel = [&](std::size_t entry, double theta_from, double theta_to, int nodes,
                               bool through_side) {
    const QuadratureRule& rule = rules.get(nodes);
    const double middle = 0.5 * (theta_from + theta_to);
    const double half = 0.5 * (theta_to - theta_from);
    for (std::size_t j = 0; j < rule.nodes.size(); ++j) {
      TracedRay ray;
      ray.theta = middle + half * rule.nodes[j];
      ray.weight = half * rule.weights[j];
      ray.sin_theta = std::sin(ray.theta);
      ray.cos_theta = std::cos(ray.theta);
      const SlabPath lens_path = through(ray.theta, entry);
      ray.index = n;
      ray.thickness = lens_path.thickness;
      ray.through_side = through_side;
      ray.feed_e = feed_amplitude(feed, Plane::kE, ray.theta);
      ray.feed_h = feed_amplitude(feed, Plane::kH, ray.theta);
      const double power = std::numbers::pi * ray.weight * ray.sin_theta *
                           (std::norm(ray.feed_e) + std::norm(ray.feed_h));
      traced.intercepted_power += power;
      // A ray lost through the rim's side still keeps the feed's direct
      // wave off the lens.
      if (!through_side) traced.face_power += power;
      // The tube's power |C|^2 sin theta d theta d phi crosses the plane
      // over rho d rho d phi, obliquely: |a|^2 cos theta rho d rho equals it.
      // So a rho d rho = C sqrt(sin theta rho jacobian / cos theta) d theta.
      // A flat slab leaves each ray in the direction it came in.
      const double huygens = 0.5 * (1.0 + ray.cos_theta);
      const auto scale = [&](const SlabPath& path) {
        const double tube = std::sqrt(ray.sin_theta * path.radius * path.jacobian / ray.cos_theta);
        return ray.weight * tube * huygens;
      };
      const auto area = [&](const SlabPath& path) {
        return 2.0 * std::numbers::pi * path.radius * path.jacobian * ray.weight;
      };
      const SlabPath air = trace(ray.theta, 1.0, 0.0, 0.0, traced.plane_z);
      ray.lens_radius = lens_path.radius;
      ray.lens_path = lens_path.path;
      ray.lens_scale = scale(lens_path);
      ray.lens_area = area(lens_path);
      ray.air_radius = air.radius;
      ray.air_path = air.path;
      ray.air_scale = scale(air);
      ray.air_area = area(air);
      traced.rays.push_back(ray);
    }
  };

  // The rays from `theta_from` to `theta_to` through zone `entry`, on
  // panels of the pattern's width where it changes faster than the zone's
  // nodes follow.
  const auto trace_zone_rays = [&](std::size_t entry, double theta_from, double theta_to,
                                   bool through_side) {
    // The nodes for the phase and the Bessel functions across the rays
    // from `from` to `to`.
    const auto wave_nodes = [&](double from, double to) {
      const double width = through(to, entry).radius - through(from, entry).radius;
      return kMinZoneNodes +
             static_cast<int>(std::ceil(kNodesPerWavelength * width / rule_wavelength));
    };
    const int nodes = wave_nodes(theta_from, theta_to);
    const PatternDetail detail = pattern_detail(feed, theta_from, theta_to);
    const double fine_end = std::clamp(detail.reach, theta_from, theta_to);
    if (!(fine_end > theta_from) ||
        nodes >= kNodesPerPatternWidth * (theta_to - theta_from) / detail.width) {
      trace_panel(entry, theta_from, theta_to, nodes, through_side);
      return;
    }
    const int panels = static_cast<int>(std::ceil((fine_end - theta_from) / detail.width));
    const double step = (fine_end - theta_from) / panels;
    for (int panel = 0; panel < panels; ++panel) {
      const double from = theta_from + panel * step;
      const double to = panel + 1 == panels ? fine_end : from + step;
      trace_panel(entry, from, to, std::max(kPatternPanelNodes, wave_nodes(from, to)),
                  through_side);
    }
    if (fine_end < theta_to)
      trace_panel(entry, fine_end, theta_to, wave_nodes(fine_end, theta_to), through_side);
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
    const auto past_rim = [&](double theta) { return through(theta, i).exit_radius > rim; };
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
    // The zone's rays in spans between the corners they walk through.
    std::vector<double> ends;
    if (crossed) ends = corner_angles(theta_from, theta_to, n, zones, i, traced.plane_z);
    ends.push_back(side);
    ends.push_back(theta_to);
    std::sort(ends.begin(), ends.end());
    double span_from = theta_from;
    for (const double span_to : ends) {
      if (span_to > span_from) trace_zone_rays(i, span_from, span_to, span_from >= side);
      span_from = std::max(span_from, span_to);
    }
    theta_from = theta_to;
  }
  return traced;
}

Aperture illuminate(const TracedRays& traced, const Feed& feed, double wavelength) {
  const double k = 2.0 * std::numbers::pi / wavelength;
  Aperture aperture;
  static_cast<RayBookkeeping&>(aperture) = traced;
  aperture.stand_in.weight = stand_in_weight(rayleigh_range(feed, wavelength), traced.plane_z);
  // The sample of a wave of amplitudes `e` and `h` that crosses the plane
  // at `radius` after `path`, its field scaled by `scale`, over `area`.
  const auto sample = [&](const TracedRay& ray, double radius, double path, double scale,
                          double area, std::complex<double> e, std::complex<double> h) {
    const std::complex<double> common = scale * std::polar(1.0, -k * path);
    return ApertureSample{radius, common * 0.5 * (e + h), common * 0.5 * (e - h), ray.cos_theta,
                          area};
  };
  for (const TracedRay& ray : traced.rays) {
    if (!ray.through_side) {
      const ExcessTransmission slab = excess_transmission(ray, wavelength, traced.loss_tangent);
      const std::complex<double> e = ray.feed_e * slab.tm;
      const std::complex<double> h = ray.feed_h * slab.te;
      aperture.transmitted_power +=
          std::numbers::pi * ray.weight * ray.sin_theta * (std::norm(e) + std::norm(h));
      aperture.lossless_transmitted_power +=
          std::numbers::pi * ray.weight * ray.sin_theta *
          (std::norm(ray.feed_e * slab.lossless_tm) + std::norm(ray.feed_h * slab.lossless_te));
      aperture.samples.push_back(
          sample(ray, ray.lens_radius, ray.lens_path, ray.lens_scale, ray.lens_area, e, h));
    }
    aperture.incident.push_back(sample(ray, ray.air_radius, ray.air_path, ray.air_scale,
                                       ray.air_area,
                                       spill_amplitude(aperture, feed, Plane::kE, ray.theta),
                                       spill_amplitude(aperture, feed, Plane::kH, ray.theta)));
  }
  return aperture;
}

Aperture illuminate(const ZonedLens& lens, const Feed& feed) {
  return illuminate(trace_rays(lens, feed, lens.wavelength), feed, lens.wavelength);
}

double whole_feed_power(const Aperture& aperture, const Feed& feed) {
  return aperture.intercepted_power + feed_power(feed, aperture.rim_angle, std::numbers::pi);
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
