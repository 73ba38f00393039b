#include "shape/write/pattern_csv_writer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "shape/text/number_text.h"

namespace zonelens::shape {
namespace {

// Gains to a thousandth of a decibel.
constexpr int kGainDecimals = 3;

// The gain written where the field vanishes (minus infinity in dBi), and
// for anything below it: a finite number that every spreadsheet reads.
constexpr double kGainFloorDbi = -200.0;

std::string gain_text(double gain_dbi) {
  return fixed_text(std::max(gain_dbi, kGainFloorDbi), kGainDecimals);
}

// Enough decimals for the angles that the grid's finest step shows with
// three significant digits, and that neighbouring rows never read alike.
int angle_decimals(const std::vector<double>& angles) {
  double finest = std::numeric_limits<double>::infinity();
  for (std::size_t i = 1; i < angles.size(); ++i) {
    finest = std::min(finest, angles[i] - angles[i - 1]);
  }
  if (!(finest > 0.0) || !std::isfinite(finest)) return kGainDecimals;
  // A step of 0.01 made by subtraction may come out a hair below it.
  constexpr double kRoundingAllowance = 1.0 + 1e-9;
  return std::max(1, 2 - static_cast<int>(std::floor(std::log10(finest * kRoundingAllowance))));
}

}  // namespace

std::vector<double> even_angle_grid(double step_deg) {
  constexpr double kHalfTurn = 180.0;
  // A step that divides the half turn reaches it despite the rounding of
  // the quotient.
  const auto count = static_cast<long>(std::floor(kHalfTurn / step_deg * (1.0 + 1e-12)));
  std::vector<double> angles;
  for (long i = 0; i <= count; ++i) angles.push_back(static_cast<double>(i) * step_deg);
  return angles;
}

void write_pattern_csv(std::ostream& out, const PatternComparison& comparison, PatternRows rows) {
  struct Cuts {
    const std::vector<double>& angles;
    const optics::PatternCut& e_plane;
    const optics::PatternCut& h_plane;
  };
  auto cuts_of = [rows](const optics::LensPerformance& lens) {
    return rows == PatternRows::kAskedAngles
               ? Cuts{lens.table.angle_deg, lens.table.e_plane, lens.table.h_plane}
               : Cuts{lens.angle_deg, lens.e_plane, lens.h_plane};
  };
  std::vector<Cuts> lenses;
  out << "angle_deg";
  for (const ComparedLens& named : compared_lenses(comparison)) {
    lenses.push_back(cuts_of(*named.performance));
    out << "," << named.key << "_e_plane_dbi," << named.key << "_h_plane_dbi";
  }
  for (const FullWavePattern& measured : comparison.full_wave) {
    const std::string_view key = subject_key(measured.subject);
    out << ",fullwave_" << key << "_e_plane_dbi,fullwave_" << key << "_h_plane_dbi";
  }
  out << "\n";
  const std::vector<double>& angles = lenses.front().angles;
  const int decimals = angle_decimals(angles);
  for (std::size_t i = 0; i < angles.size(); ++i) {
    out << fixed_text(angles[i], decimals);
    for (const Cuts& cuts : lenses) {
      out << "," << gain_text(cuts.e_plane.gain_dbi[i]) << ","
          << gain_text(cuts.h_plane.gain_dbi[i]);
    }
    for (const FullWavePattern& measured : comparison.full_wave) {
      for (const std::vector<double>* cut : {&measured.e_plane_dbi, &measured.h_plane_dbi}) {
        const std::optional<double> gain = full_wave_gain_at(measured, *cut, angles[i]);
        out << "," << (gain ? gain_text(*gain) : "");
      }
    }
    out << "\n";
  }
}

}  // namespace zonelens::shape
