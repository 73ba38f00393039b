#include "optics/feed.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "optics/gauss_legendre.h"

namespace zonelens::optics {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// The power integral's panels: one degree wide, each with a rule that
// is exact for the smooth patterns and close for the tabulated ones,
// which are linear in dB between their samples.
constexpr double kPanelWidth = kDegree;
constexpr int kPanelNodes = 8;

std::complex<double> table_amplitude(const std::vector<FeedSample>& table, Plane plane,
                                     double theta) {
  const double degrees = theta / kDegree;
  if (table.empty() || degrees > table.back().theta_deg) return 0.0;
  auto after = std::upper_bound(table.begin(), table.end(), degrees,
                                [](double d, const FeedSample& s) { return d < s.theta_deg; });
  const FeedSample& high = after == table.end() ? table.back() : *after;
  const FeedSample& low = after == table.begin() ? high : *(after - 1);
  const double span = high.theta_deg - low.theta_deg;
  const double share = span > 0.0 ? (degrees - low.theta_deg) / span : 0.0;
  const double low_db = plane == Plane::kE ? low.e_db : low.h_db;
  const double high_db = plane == Plane::kE ? high.e_db : high.h_db;
  const double db = low_db + share * (high_db - low_db);
  const double phase = low.phase_deg + share * (high.phase_deg - low.phase_deg);
  return std::polar(std::pow(10.0, db / 20.0), phase * kDegree);
}

}  // namespace

Feed cosine_feed_for_taper(double taper_db, double rim_angle) {
  // 20 log10(cos^q rim) = -taper.
  const double q = taper_db / (-20.0 * std::log10(std::cos(rim_angle)));
  return Feed{Feed::Kind::kCosine, q, q, {}};
}

std::complex<double> feed_amplitude(const Feed& feed, Plane plane, double theta) {
  switch (feed.kind) {
    case Feed::Kind::kCosine: {
      const double c = std::cos(theta);
      if (c <= 0.0) return 0.0;
      return std::pow(c, plane == Plane::kE ? feed.q_e : feed.q_h);
    }
    case Feed::Kind::kDipole:
      return plane == Plane::kE ? std::cos(theta) : 1.0;
    case Feed::Kind::kTable:
      return table_amplitude(feed.table, plane, theta);
  }
  return 0.0;
}

double feed_power(const Feed& feed, double from, double to) {
  if (!(to > from)) return 0.0;
  const QuadratureRule rule = gauss_legendre(kPanelNodes);
  const int panels = std::max(1, static_cast<int>(std::ceil((to - from) / kPanelWidth)));
  const double width = (to - from) / panels;
  double sum = 0.0;
  for (int panel = 0; panel < panels; ++panel) {
    const double middle = from + (panel + 0.5) * width;
    for (std::size_t i = 0; i < rule.nodes.size(); ++i) {
      const double theta = middle + 0.5 * width * rule.nodes[i];
      const double intensity = std::norm(feed_amplitude(feed, Plane::kE, theta)) +
                               std::norm(feed_amplitude(feed, Plane::kH, theta));
      sum += rule.weights[i] * 0.5 * width * intensity * std::sin(theta);
    }
  }
  return std::numbers::pi * sum;
}

}  // namespace zonelens::optics
