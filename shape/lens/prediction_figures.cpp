#include "shape/lens/prediction_figures.h"

#include <cmath>
#include <string>

#include "shape/lens/figure_decimals.h"
#include "shape/lens/figure_rows.h"
#include "shape/text/number_text.h"

namespace zonelens::shape {
namespace {

std::string percent(double share) { return fixed_text(100.0 * share, kPercentDecimals); }

// A sidelobe level, or "none" when the cut has no sidelobe.
std::string level_text(double db) {
  return std::isfinite(db) ? fixed_text(db, kDecibelDecimals) : "none";
}

std::string angle_text(double degrees) {
  return std::isfinite(degrees) ? fixed_text(degrees, kBeamwidthDegreeDecimals) : "none";
}

}  // namespace

std::vector<Figure> prediction_figures(const optics::Prediction& prediction,
                                       const optics::Feed& feed, double loss_tangent,
                                       bool corrected_first) {
  std::vector<Figure> figures;
  switch (feed.kind) {
    case optics::Feed::Kind::kCosine:
      figures.push_back({"Feed", "cos^q", ""});
      figures.push_back({"Feed exponent q, E plane", fixed_text(feed.q_e, kExponentDecimals), ""});
      figures.push_back({"Feed exponent q, H plane", fixed_text(feed.q_h, kExponentDecimals), ""});
      break;
    case optics::Feed::Kind::kDipole:
      figures.push_back({"Feed", "small transverse dipole", ""});
      break;
    case optics::Feed::Kind::kTable:
      figures.push_back({"Feed", "tabulated pattern", ""});
      break;
  }
  std::vector<NamedLens<optics::LensPerformance>> lenses =
      lenses_in_order(prediction.designed, prediction.ideal_step, corrected_first);
  if (prediction.oblique_step) lenses.push_back({kObliqueStepsName, &*prediction.oblique_step});
  // Each figure for every lens, one line after the other.
  auto pair = [&](std::string_view what, auto value_of, std::string_view unit) {
    add_rows(figures, lenses, what, value_of, unit);
  };
  using Performance = optics::LensPerformance;
  pair(
      "Predicted gain",
      [](const Performance& p) { return fixed_text(p.gain_dbi, kDecibelDecimals); }, "dBi");
  pair(
      "Predicted gain uncertainty",
      [](const Performance& p) { return fixed_text(p.gain_uncertainty_db, kDecibelDecimals); },
      "dB");
  pair(
      "Aperture efficiency", [](const Performance& p) { return percent(p.efficiency.total); }, "%");
  pair(
      "  spillover: feed power on the lens",
      [](const Performance& p) { return percent(p.efficiency.spillover); }, "%");
  pair(
      "  rim side: rays not out the side",
      [](const Performance& p) { return percent(p.efficiency.rim_side); }, "%");
  pair(
      "  transmission through both faces",
      [](const Performance& p) { return percent(p.efficiency.transmission); }, "%");
  // A lossless material's figures stay as they were before loss was known.
  if (loss_tangent > 0.0) {
    pair(
        "  dielectric loss: not absorbed",
        [](const Performance& p) { return percent(p.efficiency.dielectric_loss); }, "%");
  }
  // The wave's gain ratio, in dB.
  pair(
      "  wave gain: wave against rays",
      [](const Performance& p) {
        return fixed_text(10.0 * std::log10(p.efficiency.wave), kDecibelDecimals);
      },
      "dB");
  pair(
      "  polarisation: E/H plane mismatch",
      [](const Performance& p) { return percent(p.efficiency.polarisation); }, "%");
  pair(
      "  taper: uneven amplitude", [](const Performance& p) { return percent(p.efficiency.taper); },
      "%");
  pair(
      "  phase: phase errors", [](const Performance& p) { return percent(p.efficiency.phase); },
      "%");
  // The rim's gain ratio of the efficiency, in dB: with the shares and the
  // wave's gain above it multiplies to the aperture efficiency.
  pair(
      "  rim gain: feed's wave past rim",
      [](const Performance& p) {
        return fixed_text(10.0 * std::log10(p.efficiency.rim), kDecibelDecimals);
      },
      "dB");
  pair(
      "-3 dB beamwidth, E plane",
      [](const Performance& p) { return angle_text(p.e_figures.beamwidth_deg); }, "deg");
  pair(
      "-3 dB beamwidth, H plane",
      [](const Performance& p) { return angle_text(p.h_figures.beamwidth_deg); }, "deg");
  pair(
      "First sidelobe, E plane",
      [](const Performance& p) { return level_text(p.e_figures.first_sidelobe_db); }, "dB");
  pair(
      "First sidelobe, H plane",
      [](const Performance& p) { return level_text(p.h_figures.first_sidelobe_db); }, "dB");
  figures.push_back({"Phase step of the designer's steps",
                     fixed_text(prediction.phase_step_deg, kPhaseDegreeDecimals), "deg"});
  figures.push_back({"Phase step of P steps 360/P",
                     fixed_text(prediction.ideal_phase_step_deg, kPhaseDegreeDecimals), "deg"});
  return figures;
}

}  // namespace zonelens::shape
