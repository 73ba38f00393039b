// The two lenses that the pattern plot, the pattern table and the design
// report compare: the lens they describe, drawn solid and listed first,
// and the reference it is measured against, drawn dashed. Normally the
// designed lens against the ideal-step lens with the same zone radii;
// with corrected steps, the corrected lens (which is that ideal-step lens)
// against the designed one. Beside them, the patterns that full-wave runs
// measured.
#ifndef ZONELENS_SHAPE_LENS_PATTERN_COMPARISON_H_
#define ZONELENS_SHAPE_LENS_PATTERN_COMPARISON_H_

#include <span>
#include <string_view>

#include "optics/lens_prediction.h"
#include "shape/lens/full_wave_pattern.h"

namespace zonelens::shape {

// One of the two lenses, with the names the outputs give it.
struct ComparedLens {
  const optics::LensPerformance* performance;
  std::string_view name;  // "designed lens", for legends and tables
  std::string_view key;   // "designed", for column names
};

struct PatternComparison {
  ComparedLens lens;
  ComparedLens reference;
  // What full-wave runs measured, drawn and tabulated beside the two;
  // empty without them.
  std::span<const FullWavePattern> full_wave;
};

// The comparison that `prediction` gives; `corrected_first` puts the
// corrected lens first. The result points into `prediction`.
PatternComparison pattern_comparison(const optics::Prediction& prediction, bool corrected_first);

}  // namespace zonelens::shape

#endif  // ZONELENS_SHAPE_LENS_PATTERN_COMPARISON_H_
