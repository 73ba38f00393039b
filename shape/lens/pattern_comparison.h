// The lenses that the pattern plot, the pattern table and the design
// report compare: the lens they describe, drawn solid and listed first,
// and the reference it is measured against, drawn dashed. Normally the
// designed lens against the ideal-step lens with the same zone radii;
// with corrected steps, the corrected lens (which is that ideal-step lens)
// against the designed one. A prediction that holds the lens of steps of
// lambda/P for the feed's rays adds it third, drawn dash-dot-dotted.
// Beside them, the patterns that full-wave runs measured.
#ifndef ZONELENS_SHAPE_LENS_PATTERN_COMPARISON_H_
#define ZONELENS_SHAPE_LENS_PATTERN_COMPARISON_H_

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "optics/lens_prediction.h"
#include "shape/lens/full_wave_pattern.h"

namespace zonelens::shape {

// Which lens a run's geometry outputs show: the designed lens, the lens of
// steps of lambda/P or that of steps of lambda/P for the feed's rays.
enum class DrawnLens { kDesigned, kIdealStep, kObliqueStep };

// One of the lenses, with the names the outputs give it.
struct ComparedLens {
  const optics::LensPerformance* performance;
  std::string_view name;  // "designed lens", for legends and tables
  std::string_view key;   // "designed", for column names
};

struct PatternComparison {
  ComparedLens lens;
  ComparedLens reference;
  std::optional<ComparedLens> oblique;
  // What full-wave runs measured, drawn and tabulated after the predicted
  // lenses; empty without them.
  std::span<const FullWavePattern> full_wave;
};

// The comparison that `prediction` gives; `corrected_first` puts the
// corrected lens first. The result points into `prediction`.
PatternComparison pattern_comparison(const optics::Prediction& prediction, bool corrected_first);

// The lenses of `comparison` in their order: the lens, the reference and
// the lens of oblique steps when it is there.
std::vector<ComparedLens> compared_lenses(const PatternComparison& comparison);

}  // namespace zonelens::shape

#endif  // ZONELENS_SHAPE_LENS_PATTERN_COMPARISON_H_
