#include "optics/performance.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <limits>
#include <numbers>
#include <thread>

namespace zonelens::optics {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// The fine grid's step in lambda/D, how far it reaches in k R sin theta
// (about 25 sidelobes of a uniform aperture), and the coarse step beyond.
constexpr double kFineStep = 1.0 / 8.0;
constexpr double kFineReach = 80.0;
constexpr double kCoarseStep = 1.0 * kDegree;

// Iterations that narrow a grid step down to below 1e-3 of itself.
constexpr int kRefinements = 16;

// The pattern cut is worked out on at most this many processors at once.
constexpr unsigned kMaxWorkers = 8;

// The rise in gain (0.1 dB) that tells a lobe from a ripple.
const double kLobeRise = std::pow(10.0, 0.01);

// The -3 dB level as a share of the peak.
const double kHalfPower = std::pow(10.0, -0.3);

double gain_at(const FarField& field, Plane plane, double theta) {
  return field.gain(field.amplitude(plane, theta));
}

double decibels(double ratio) { return 10.0 * std::log10(ratio); }

// The diameter of the lens whose area the aperture holds.
double aperture_diameter(const Aperture& aperture) {
  return 2.0 * std::sqrt(aperture.area / std::numbers::pi);
}

}  // namespace

std::vector<double> pattern_angles(double diameter, double wavelength) {
  const double fine_step = kFineStep * wavelength / diameter;
  const double reach_sine = kFineReach * wavelength / (std::numbers::pi * diameter);
  const double fine_end = reach_sine >= 1.0 ? std::numbers::pi : std::asin(reach_sine);
  std::vector<double> angles;
  const auto fine_count = static_cast<long>(std::ceil(fine_end / fine_step));
  for (long i = 0; i < fine_count; ++i) angles.push_back(i * fine_step);
  if (fine_step < kCoarseStep && fine_end < std::numbers::pi) {
    const double start = fine_count * fine_step;
    const auto coarse_count =
        static_cast<long>(std::ceil((std::numbers::pi - start) / kCoarseStep));
    for (long i = 0; i < coarse_count; ++i) angles.push_back(start + i * kCoarseStep);
  } else {
    const double start = fine_count * fine_step;
    for (double theta = start; theta < std::numbers::pi; theta += fine_step)
      angles.push_back(theta);
  }
  angles.push_back(std::numbers::pi);
  return angles;
}

PlaneFigures plane_figures(const FarField& field, Plane plane, const std::vector<double>& angles,
                           const std::function<double(std::size_t)>& gain) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  PlaneFigures figures{nan, nan};
  const double peak = gain(0);
  // The -3 dB point: between the last grid angle above the level and the
  // first below it, by bisection on the field.
  std::size_t below = 1;
  while (below < angles.size() && gain(below) >= kHalfPower * peak) ++below;
  if (below == angles.size()) return figures;
  double low = angles[below - 1];
  double high = angles[below];
  for (int i = 0; i < kRefinements; ++i) {
    const double middle = 0.5 * (low + high);
    (gain_at(field, plane, middle) >= kHalfPower * peak ? low : high) = middle;
  }
  figures.beamwidth_deg = 2.0 * 0.5 * (low + high) / kDegree;

  // The first sidelobe: the first grid maximum after the first grid
  // minimum past the -3 dB point, refined by golden-section search. A
  // ripple of less than kLobeRise on the skirt of the beam (where phase
  // errors merge the first sidelobe into the beam) is neither.
  std::size_t null = below;
  std::size_t i = below;
  while (i + 1 < angles.size() && gain(i + 1) <= kLobeRise * gain(null)) {
    ++i;
    if (gain(i) < gain(null)) null = i;
  }
  std::size_t top = i + 1;
  while (i + 1 < angles.size() && gain(i + 1) >= gain(top) / kLobeRise) {
    ++i;
    if (gain(i) > gain(top)) top = i;
  }
  if (top + 1 >= angles.size()) return figures;
  i = top;
  double a = angles[i - 1];
  double b = angles[i + 1];
  const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
  double x1 = b - ratio * (b - a);
  double x2 = a + ratio * (b - a);
  double g1 = gain_at(field, plane, x1);
  double g2 = gain_at(field, plane, x2);
  for (int step = 0; step < kRefinements; ++step) {
    if (g1 > g2) {
      b = x2;
      x2 = x1;
      g2 = g1;
      x1 = b - ratio * (b - a);
      g1 = gain_at(field, plane, x1);
    } else {
      a = x1;
      x1 = x2;
      g1 = g2;
      x2 = a + ratio * (b - a);
      g2 = gain_at(field, plane, x2);
    }
  }
  const double sidelobe = std::max({g1, g2, gain(i)});
  figures.first_sidelobe_db = decibels(sidelobe / peak);
  return figures;
}

namespace {

// The gains (ratios) of both planes at `angles` (radians), the angles
// shared out among the processors in turn; each worker writes only its own
// elements.
void cut_gains(const FarField& field, const std::vector<double>& angles,
               std::vector<double>& e_gains, std::vector<double>& h_gains) {
  e_gains.assign(angles.size(), 0.0);
  h_gains.assign(angles.size(), 0.0);
  const auto worker_count =
      static_cast<std::size_t>(std::clamp(std::thread::hardware_concurrency(), 1u, kMaxWorkers));
  auto work = [&](std::size_t first) {
    for (std::size_t i = first; i < angles.size(); i += worker_count) {
      std::complex<double> e;
      std::complex<double> h;
      field.amplitudes(angles[i], e, h);
      e_gains[i] = field.gain(e);
      h_gains[i] = field.gain(h);
    }
  };
  std::vector<std::jthread> workers;
  for (std::size_t first = 1; first < worker_count; ++first) workers.emplace_back(work, first);
  work(0);
}

// Both planes' gains (ratios) at the angles of a cut, worked out on the
// calling thread from the axis outwards as far as they are asked for.
class GrowingCut {
 public:
  GrowingCut(const FarField& field, const std::vector<double>& angles)
      : field_(field), angles_(angles) {}

  double gain(Plane plane, std::size_t i) {
    while (e_gains_.size() <= i) {
      std::complex<double> e;
      std::complex<double> h;
      field_.amplitudes(angles_[e_gains_.size()], e, h);
      e_gains_.push_back(field_.gain(e));
      h_gains_.push_back(field_.gain(h));
    }
    return plane == Plane::kE ? e_gains_[i] : h_gains_[i];
  }

 private:
  const FarField& field_;
  const std::vector<double>& angles_;
  std::vector<double> e_gains_;
  std::vector<double> h_gains_;
};

}  // namespace

EfficiencySplit efficiency_split(const Aperture& rays, std::span<const ApertureSample> round_exit,
                                 std::span<const ApertureSample> second_exit, const FarField& field,
                                 double feed_power, double wavelength) {
  // The sums over the samples: a0 dA is 2 pi c0 and |a0|^2 dA is
  // (2 pi)^2 |c0|^2 / area.
  std::complex<double> sum = 0.0;
  double magnitude_sum = 0.0;
  double round_power = 0.0;
  for (const ApertureSample& sample : round_exit) {
    sum += sample.c0;
    magnitude_sum += std::abs(sample.c0);
    round_power += std::norm(sample.c0) / sample.area;
  }
  double second_power = 0.0;
  for (const ApertureSample& sample : second_exit)
    second_power += std::norm(sample.c2) / sample.area;
  const double field_power = round_power + second_power;
  const double two_pi = 2.0 * std::numbers::pi;
  EfficiencySplit split;
  split.spillover = rays.intercepted_power / feed_power;
  split.rim_side = rays.face_power / rays.intercepted_power;
  split.transmission = rays.lossless_transmitted_power / rays.face_power;
  split.dielectric_loss = rays.transmitted_power / rays.lossless_transmitted_power;
  split.wave = two_pi * two_pi * field_power / rays.transmitted_power;
  split.polarisation = round_power / field_power;
  split.taper = magnitude_sum * magnitude_sum / (rays.area * round_power);
  split.phase = std::norm(sum) / (magnitude_sum * magnitude_sum);
  // The feed's field outside the lens then adds to (or takes from) the
  // forward field by the rim factor, so that the total is the forward gain
  // over that of a uniform in-phase aperture of the lens's area. The
  // aperture field alone has j k e^{j k z} times the sum of c0 on the axis.
  const double k = two_pi / wavelength;
  const std::complex<double> forward = field.amplitude(Plane::kE, 0.0);
  split.rim = std::norm(forward) / (k * k * std::norm(sum));
  split.total = forward_figures(field, rays.area, wavelength).aperture_efficiency;
  return split;
}

LensPerformance performance(const Aperture& aperture, const FarField& field, double wavelength,
                            std::span<const double> table_angles_deg) {
  LensPerformance result;
  const std::vector<double> angles = pattern_angles(aperture_diameter(aperture), wavelength);
  std::vector<double> e_gains;
  std::vector<double> h_gains;
  cut_gains(field, angles, e_gains, h_gains);
  for (std::size_t i = 0; i < angles.size(); ++i) {
    result.angle_deg.push_back(angles[i] / kDegree);
    result.e_plane.gain_dbi.push_back(decibels(e_gains[i]));
    result.h_plane.gain_dbi.push_back(decibels(h_gains[i]));
  }
  if (!table_angles_deg.empty()) {
    std::vector<double> table_angles;
    for (const double angle : table_angles_deg) table_angles.push_back(angle * kDegree);
    std::vector<double> e_table;
    std::vector<double> h_table;
    cut_gains(field, table_angles, e_table, h_table);
    PatternTable& table = result.table;
    table.angle_deg.assign(table_angles_deg.begin(), table_angles_deg.end());
    for (std::size_t i = 0; i < table_angles.size(); ++i) {
      table.e_plane.gain_dbi.push_back(decibels(e_table[i]));
      table.h_plane.gain_dbi.push_back(decibels(h_table[i]));
    }
  }
  result.gain_dbi = result.e_plane.gain_dbi.front();
  // The two planes' refinements run side by side.
  std::future<PlaneFigures> e_figures = std::async(std::launch::async, [&] {
    return plane_figures(field, Plane::kE, angles, [&](std::size_t i) { return e_gains[i]; });
  });
  result.h_figures =
      plane_figures(field, Plane::kH, angles, [&](std::size_t i) { return h_gains[i]; });
  result.e_figures = e_figures.get();
  return result;
}

ForwardFigures forward_figures(const FarField& field, double area, double wavelength) {
  const double gain = field.gain(field.amplitude(Plane::kE, 0.0));
  return {decibels(gain), gain * wavelength * wavelength / (4.0 * std::numbers::pi * area)};
}

PerformanceFigures performance_figures(const Aperture& aperture, const FarField& field,
                                       double wavelength) {
  const std::vector<double> angles = pattern_angles(aperture_diameter(aperture), wavelength);
  GrowingCut cut(field, angles);
  PerformanceFigures figures;
  figures.gain_dbi = decibels(cut.gain(Plane::kE, 0));
  figures.e_figures = plane_figures(field, Plane::kE, angles,
                                    [&](std::size_t i) { return cut.gain(Plane::kE, i); });
  figures.h_figures = plane_figures(field, Plane::kH, angles,
                                    [&](std::size_t i) { return cut.gain(Plane::kH, i); });
  return figures;
}

}  // namespace zonelens::optics
