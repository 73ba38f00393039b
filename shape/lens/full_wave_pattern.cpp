#include "shape/lens/full_wave_pattern.h"

#include <algorithm>
#include <string>

#include "shape/lens/prediction_figures.h"
#include "shape/text/number_text.h"

namespace zonelens::shape {
std::string_view subject_key(FullWaveSubject subject) {
  switch (subject) {
    case FullWaveSubject::kDesigned:
      return "designed";
    case FullWaveSubject::kCorrected:
      return "corrected";
    case FullWaveSubject::kObliqueStep:
      return "oblique";
    case FullWaveSubject::kFeedAlone:
      return "feed";
  }
  return "";
}

std::string_view subject_name(FullWaveSubject subject) {
  switch (subject) {
    case FullWaveSubject::kDesigned:
      return kDesignedStepsName;
    case FullWaveSubject::kCorrected:
      return kIdealStepsName;
    case FullWaveSubject::kObliqueStep:
      return kObliqueStepsName;
    case FullWaveSubject::kFeedAlone:
      return "feed alone";
  }
  return "";
}

std::optional<double> full_wave_gain_at(const FullWavePattern& pattern,
                                        const std::vector<double>& cut, double angle_deg) {
  const std::vector<double>& angles = pattern.angle_deg;
  if (angles.empty() || angle_deg < angles.front() || angle_deg > angles.back()) {
    return std::nullopt;
  }
  const auto above = std::ranges::lower_bound(angles, angle_deg);
  const std::size_t high = above - angles.begin();
  if (*above == angle_deg) return cut[high];
  const std::size_t low = high - 1;
  const double share = (angle_deg - angles[low]) / (angles[high] - angles[low]);
  return cut[low] + share * (cut[high] - cut[low]);
}

std::vector<Figure> full_wave_figures(const std::vector<FullWavePattern>& patterns) {
  std::vector<Figure> figures;
  auto each = [&](std::string_view what, auto value_of, std::string_view unit) {
    for (const FullWavePattern& pattern : patterns) {
      figures.push_back({"Full-wave " + std::string(what) + " (" +
                             std::string(subject_name(pattern.subject)) + ")",
                         value_of(pattern), std::string(unit)});
    }
  };
  auto optional_text = [](const std::optional<double>& value, int decimals) {
    return value ? fixed_text(*value, decimals) : std::string("none");
  };
  each(
      "grid", [](const FullWavePattern& p) { return std::to_string(p.resolution); },
      "cells per wavelength");
  each(
      "gain", [](const FullWavePattern& p) { return fixed_text(p.gain_dbi, kFullWaveDecimals); },
      "dBi");
  each(
      "-3 dB beamwidth, E plane",
      [&](const FullWavePattern& p) { return optional_text(p.e_width_deg, kFullWaveDecimals); },
      "deg");
  each(
      "-3 dB beamwidth, H plane",
      [&](const FullWavePattern& p) { return optional_text(p.h_width_deg, kFullWaveDecimals); },
      "deg");
  each(
      "first sidelobe, E plane",
      [&](const FullWavePattern& p) { return optional_text(p.e_sidelobe_db, kFullWaveDecimals); },
      "dB");
  each(
      "first sidelobe, H plane",
      [&](const FullWavePattern& p) { return optional_text(p.h_sidelobe_db, kFullWaveDecimals); },
      "dB");
  return figures;
}

}  // namespace zonelens::shape
