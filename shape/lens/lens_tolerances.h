// The tolerances of zonelens-shape: the options that ask for them, their
// defaults, their check against the lens once it is read, the run of
// samples with the statistics of both step rules, and the --info figures of
// that run.
#ifndef ZONELENS_SHAPE_LENS_LENS_TOLERANCES_H_
#define ZONELENS_SHAPE_LENS_LENS_TOLERANCES_H_

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "optics/feed.h"
#include "optics/zoned_lens.h"
#include "shape/lens/lens_figures.h"
#include "tolerance/gain_statistics.h"
#include "tolerance/sampled_lenses.h"

namespace zonelens::shape {

// The tolerance options' names.
inline constexpr std::string_view kPermittivityToleranceOption = "--permittivity-tolerance";
inline constexpr std::string_view kSurfaceToleranceOption = "--surface-tolerance";

// The samples of a run when the command line asks for no other count, and
// the most it takes (a few minutes' work on the largest designs' neighbours).
inline constexpr int kDefaultSamples = 200;
inline constexpr int kMaxSamples = 100000;
// The seed when the command line gives none, so that runs repeat.
inline constexpr std::uint64_t kDefaultSeed = 1;

// A tolerance too large for the lens it is given with; what() names the
// option, the largest value the lens takes and the value given.
class ToleranceValueError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The samples of a run and what their gains show.
struct ToleranceRun {
  tolerance::SamplingPlan plan;
  std::vector<tolerance::Sample> samples;
  tolerance::GainStatistics designed;    // the designer's steps
  tolerance::GainStatistics ideal_step;  // steps of lambda/P
};

// The run of `plan` for `lens` fed by `feed`, on the machine's cores (at
// most eight threads). Throws ToleranceValueError when a tolerance would
// let a sample leave the lenses that can be fed (tolerance::tolerance_limits).
ToleranceRun run_tolerances(const optics::ZonedLens& lens, const optics::Feed& feed,
                            const tolerance::SamplingPlan& plan);

// The figures of `run`, the surface tolerance in `unit`; `corrected_first`
// puts the lens of lambda/P steps before the designer's, as the prediction's
// figures do.
std::vector<Figure> tolerance_figures(const ToleranceRun& run, std::string_view unit,
                                      bool corrected_first);

}  // namespace zonelens::shape

#endif  // ZONELENS_SHAPE_LENS_LENS_TOLERANCES_H_
