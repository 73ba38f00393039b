// Monte-Carlo samples of a lens as it might be built: each sample's
// permittivity off by a uniform value within its tolerance, and every face
// of every zone moved on its own by a uniform value within the surface
// tolerance, for both step rules (the designer's steps, and the lambda/P
// steps built from the nominal design and then made with the same errors).
// Each sample is predicted for its figures alone. The draws come from
// std::mt19937_64, whose sequence the C++ standard fixes, seeded for each
// sample by std::seed_seq, whose mixing the standard fixes too, and mapped
// onto the spread by this file's own arithmetic; so a seed gives the same
// samples on any machine and library, whatever the number of threads.
#ifndef ZONELENS_TOLERANCE_SAMPLED_LENSES_H_
#define ZONELENS_TOLERANCE_SAMPLED_LENSES_H_

#include <cstdint>
#include <span>
#include <vector>

#include "optics/feed.h"
#include "optics/lens_prediction.h"
#include "optics/zoned_lens.h"

namespace zonelens::tolerance {

// The half-widths of the uniform spreads.
struct Tolerances {
  double permittivity = 0.0;
  double surface = 0.0;  // of each face's position along the axis, in the lens's length unit
};

// What a run of samples draws.
struct SamplingPlan {
  Tolerances tolerances;
  int samples = 0;  // at least 1
  std::uint64_t seed = 0;
};

// The value in the open interval (-half_width, half_width) that the 64-bit
// word `word` of the generator maps onto: its top 53 bits k give
// (2k + 1 - 2^53) / 2^53 of the half-width, which is exact in a double
// and even about zero, so that a zero half-width gives zero.
double uniform_offset(std::uint64_t word, double half_width);

// The errors of one sample: the permittivity's, then those of the feed-side
// and aperture-side face of each zone (the row of the rim radius alone has
// no face).
struct SampleErrors {
  double permittivity = 0.0;
  std::vector<double> feed_face;
  std::vector<double> aperture_face;
};

// The errors of sample `number` (from 1) of `plan` for a lens of
// `zone_count` zones: the generator seeded with the seed's low and high
// 32 bits and the sample's number gives the permittivity's error first,
// then each zone's feed-side face and aperture-side face in turn.
SampleErrors sample_errors(const SamplingPlan& plan, int number, std::size_t zone_count);

// `lens` made with `errors`.
optics::ZonedLens built_lens(const optics::ZonedLens& lens, const SampleErrors& errors);

// The largest tolerances (exclusive) that keep every sample of `lens` a lens
// that can be fed: the permittivity above 1, and with both step rules
// every zone's thickness positive and every face in front of the feed.
Tolerances tolerance_limits(const optics::ZonedLens& lens);

// One sample and its prediction.
struct Sample {
  double permittivity;                    // as this sample is built
  optics::PerformanceFigures designed;    // the designer's steps
  optics::PerformanceFigures ideal_step;  // steps of lambda/P
};

// The step rule of one of a sample's two lenses.
enum class StepRule { kDesigner, kLambdaP };

// The forward gains (dBi) of `samples` with step rule `rule`, in their order.
std::vector<double> sample_gains(std::span<const Sample> samples, StepRule rule);

// The samples of `plan` for `lens` fed by `feed`, in their order, predicted
// on `threads` threads (at least one); the same to the bit for any number
// of threads. The tolerances are below tolerance_limits(lens).
std::vector<Sample> sample_lenses(const optics::ZonedLens& lens, const optics::Feed& feed,
                                  const SamplingPlan& plan, unsigned threads);

}  // namespace zonelens::tolerance

#endif  // ZONELENS_TOLERANCE_SAMPLED_LENSES_H_
