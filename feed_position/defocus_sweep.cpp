#include "feed_position/defocus_sweep.h"

#include <algorithm>
#include <cstddef>
#include <thread>

#include "feed_position/feed_position.h"

namespace zonelens::feed_position {
namespace {

// The most threads a sweep takes: a prediction of a few milliseconds gains
// nothing from more.
constexpr unsigned kMaxWorkers = 8;

}  // namespace

std::vector<double> defocus_offsets(const DefocusRange& range) {
  std::vector<double> offsets;
  const int last = range.count - 1;
  for (int i = 0; i < last; ++i) {
    offsets.push_back(range.low + (range.high - range.low) * i / last);
  }
  offsets.push_back(range.high);
  return offsets;
}

std::vector<DefocusPoint> defocus_sweep(const optics::ZonedLens& lens, const optics::Feed& feed,
                                        const DefocusRange& range) {
  const std::vector<double> offsets = defocus_offsets(range);
  std::vector<DefocusPoint> sweep(offsets.size());
  const auto worker_count =
      static_cast<std::size_t>(std::clamp(std::thread::hardware_concurrency(), 1u, kMaxWorkers));
  // Each worker takes every worker_count-th offset and writes only its own
  // points.
  auto work = [&](std::size_t first) {
    for (std::size_t i = first; i < offsets.size(); i += worker_count) {
      sweep[i] = {offsets[i], optics::predict_figures(moved_feed(lens, offsets[i]), feed)};
    }
  };
  {
    std::vector<std::jthread> workers;
    for (std::size_t first = 1; first < std::min(worker_count, offsets.size()); ++first) {
      workers.emplace_back(work, first);
    }
    work(0);
  }
  return sweep;
}

BestFoci best_foci(const optics::ZonedLens& lens, const optics::Feed& feed,
                   const std::vector<DefocusPoint>& sweep) {
  auto best_of = [&](auto gain_of) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < sweep.size(); ++i) {
      if (gain_of(sweep[i].figures) > gain_of(sweep[best].figures)) best = i;
    }
    BestFocus focus{sweep[best].offset, gain_of(sweep[best].figures)};
    if (best == 0 || best + 1 == sweep.size()) return focus;
    const double x0 = sweep[best - 1].offset;
    const double x1 = sweep[best].offset;
    const double x2 = sweep[best + 1].offset;
    const double g0 = gain_of(sweep[best - 1].figures);
    const double g1 = focus.gain_dbi;
    const double g2 = gain_of(sweep[best + 1].figures);
    const double slope_term = (x1 - x0) * (x1 - x0) * (g1 - g2) - (x1 - x2) * (x1 - x2) * (g1 - g0);
    const double curve_term = (x1 - x0) * (g1 - g2) - (x1 - x2) * (g1 - g0);
    // A flat top has no vertex to find.
    if (!(curve_term != 0.0)) return focus;
    const double vertex = x1 - 0.5 * slope_term / curve_term;
    const double vertex_gain = gain_of(optics::predict_figures(moved_feed(lens, vertex), feed));
    if (vertex_gain > focus.gain_dbi) focus = {vertex, vertex_gain};
    return focus;
  };
  return {best_of([](const optics::PredictedFigures& f) { return f.designed.gain_dbi; }),
          best_of([](const optics::PredictedFigures& f) { return f.ideal_step.gain_dbi; })};
}

}  // namespace zonelens::feed_position
