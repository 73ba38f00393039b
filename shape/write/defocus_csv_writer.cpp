#include "shape/write/defocus_csv_writer.h"

#include <algorithm>
#include <cmath>

#include "shape/text/number_text.h"

namespace zonelens::shape {
namespace {

// Gains to a thousandth of a decibel, as the pattern table has them.
constexpr int kGainDecimals = 3;

// The decimals of a length, as the designer's report has them.
constexpr int kLengthDecimals = 4;

}  // namespace

int offset_decimals(const std::vector<feed_position::DefocusPoint>& sweep) {
  if (sweep.size() < 2) return kLengthDecimals;
  const double step =
      (sweep.back().offset - sweep.front().offset) / static_cast<double>(sweep.size() - 1);
  // Three significant digits of the step, the step itself a hair below a
  // power of ten when made by division.
  constexpr double kRoundingAllowance = 1.0 + 1e-9;
  return std::max(kLengthDecimals,
                  2 - static_cast<int>(std::floor(std::log10(step * kRoundingAllowance))));
}

void write_defocus_csv(std::ostream& out, const std::vector<feed_position::DefocusPoint>& sweep,
                       std::string_view unit) {
  out << "feed_offset_" << unit << ",designed_gain_dbi,ideal_step_gain_dbi\n";
  const int decimals = offset_decimals(sweep);
  for (const feed_position::DefocusPoint& point : sweep) {
    out << fixed_text(point.offset, decimals) << ","
        << fixed_text(point.figures.designed.gain_dbi, kGainDecimals) << ","
        << fixed_text(point.figures.ideal_step.gain_dbi, kGainDecimals) << "\n";
  }
}

}  // namespace zonelens::shape
