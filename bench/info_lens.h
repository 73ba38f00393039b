// The lens and the feed that zonelens-shape --info predicts from the
// designer's files, for the benchmarks that measure work against that
// prediction.
#ifndef ZONELENS_BENCH_INFO_LENS_H_
#define ZONELENS_BENCH_INFO_LENS_H_

#include <string>
#include <utility>

#include "optics/feed.h"
#include "optics/zoned_lens.h"
#include "shape/lens/predicted_lens.h"
#include "shape/read/report_reader.h"
#include "shape/read/tor_reader.h"

namespace zonelens::bench {

struct InfoLens {
  optics::ZonedLens lens;
  optics::Feed feed;
};

// The lens of `base`.tor and `base`.txt with the default feed.
inline InfoLens info_lens(const std::string& base) {
  const shape::TorMesh mesh = shape::read_tor_file(base + ".tor");
  optics::ZonedLens lens =
      shape::zoned_lens(shape::read_report_file(base + ".txt", mesh), mesh, base + ".txt");
  optics::Feed feed = shape::chosen_feed(shape::kDefaultFeed, lens, {});
  return {std::move(lens), std::move(feed)};
}

}  // namespace zonelens::bench

#endif  // ZONELENS_BENCH_INFO_LENS_H_
