#include "tolerance/sampled_lenses.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <random>
#include <thread>

namespace zonelens::tolerance {

double uniform_offset(std::uint64_t word, double half_width) {
  constexpr int kMantissaBits = std::numeric_limits<double>::digits;  // 53
  constexpr double kScale = 0x1p-53;
  static_assert(kMantissaBits == 53);
  const std::uint64_t k = word >> (64 - kMantissaBits);
  // 2k + 1 - 2^53 lies in (-2^53, 2^53) and is odd, so exact, and its
  // values pair off about zero.
  const auto signed_steps =
      static_cast<double>(static_cast<std::int64_t>(2 * k + 1) - (std::int64_t{1} << 53));
  return half_width * (signed_steps * kScale);
}

SampleErrors sample_errors(const SamplingPlan& plan, int number, std::size_t zone_count) {
  constexpr std::uint64_t kLow32 = 0xffffffffu;
  std::seed_seq seeds{static_cast<std::uint32_t>(plan.seed & kLow32),
                      static_cast<std::uint32_t>(plan.seed >> 32),
                      static_cast<std::uint32_t>(number)};
  std::mt19937_64 generator(seeds);
  SampleErrors errors;
  errors.permittivity = uniform_offset(generator(), plan.tolerances.permittivity);
  errors.feed_face.resize(zone_count);
  errors.aperture_face.resize(zone_count);
  for (std::size_t i = 0; i < zone_count; ++i) {
    errors.feed_face[i] = uniform_offset(generator(), plan.tolerances.surface);
    errors.aperture_face[i] = uniform_offset(generator(), plan.tolerances.surface);
  }
  return errors;
}

optics::ZonedLens built_lens(const optics::ZonedLens& lens, const SampleErrors& errors) {
  optics::ZonedLens built = lens;
  built.permittivity += errors.permittivity;
  for (std::size_t i = 0; i < errors.feed_face.size(); ++i) {
    built.zones[i].feed_z += errors.feed_face[i];
    built.zones[i].aperture_z += errors.aperture_face[i];
  }
  return built;
}

Tolerances tolerance_limits(const optics::ZonedLens& lens) {
  double surface = std::numeric_limits<double>::infinity();
  for (const optics::ZonedLens& rule : {lens, optics::corrected_steps(lens)}) {
    for (std::size_t i = 0; i < optics::zone_count(rule); ++i) {
      // Both faces moved towards each other by less than the limit each
      // leave the zone some thickness; the feed-side face moved towards
      // the feed by less than its distance stays in front of it.
      surface = std::min({surface, optics::thickness(rule.zones[i]) / 2.0, rule.zones[i].feed_z});
    }
  }
  return {lens.permittivity - 1.0, surface};
}

std::vector<double> sample_gains(std::span<const Sample> samples, StepRule rule) {
  std::vector<double> gains;
  gains.reserve(samples.size());
  for (const Sample& sample : samples) {
    gains.push_back(rule == StepRule::kDesigner ? sample.designed.gain_dbi
                                                : sample.ideal_step.gain_dbi);
  }
  return gains;
}

std::vector<Sample> sample_lenses(const optics::ZonedLens& lens, const optics::Feed& feed,
                                  const SamplingPlan& plan, unsigned threads) {
  const optics::ZonedLens ideal = optics::corrected_steps(lens);
  const std::size_t count = static_cast<std::size_t>(plan.samples);
  std::vector<Sample> samples(count);
  std::atomic<std::size_t> next{0};
  // Each thread takes the next sample not yet taken and writes only its
  // own; a sample's draws depend on its number alone.
  auto work = [&] {
    for (std::size_t i = next++; i < count; i = next++) {
      const SampleErrors errors =
          sample_errors(plan, static_cast<int>(i + 1), optics::zone_count(lens));
      const optics::ZonedLens designed = built_lens(lens, errors);
      samples[i] = {designed.permittivity, optics::predict_lens_figures(designed, feed),
                    optics::predict_lens_figures(built_lens(ideal, errors), feed)};
    }
  };
  {
    std::vector<std::jthread> helpers;
    const std::size_t used = std::clamp<std::size_t>(threads, 1, count);
    for (std::size_t t = 1; t < used; ++t) helpers.emplace_back(work);
    work();
  }
  return samples;
}

}  // namespace zonelens::tolerance
