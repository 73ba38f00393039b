#include "shape/length_unit.h"

#include <array>

namespace zonelens::shape {
namespace {

// The four units of the designer's unit choice, in its order.
constexpr std::array<LengthUnit, 4> kUnits = {{
    {"in", "in", 25.4, 0.0254, 1},
    {"ft", "ft", 304.8, 0.3048, 2},
    {"mm", "mm", 1.0, 0.001, 4},
    {"m ", "m", 1000.0, 1.0, 6},
}};

}  // namespace

std::optional<LengthUnit> unit_for_code(std::string_view code) {
  for (const LengthUnit& unit : kUnits) {
    if (unit.code == code) return unit;
  }
  return std::nullopt;
}

}  // namespace zonelens::shape
