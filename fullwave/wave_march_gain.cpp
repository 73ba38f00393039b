// The wave march's forward gain ratio for one lens, for the check of the
// march against its Python prototype: the lens's permittivity and,
// optionally, a feed table (angle, E- and H-plane dBi, phase in degrees,
// with a heading row, as the meep script writes the feed alone) as
// arguments, the small dipole where none is given; the zone rows (radius,
// feed z, aperture z, in wavelengths) on standard input. Prints the
// ratio's level (dB) and the ratio itself.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "optics/feed.h"
#include "optics/wave_march.h"
#include "optics/zoned_lens.h"

namespace {

zonelens::optics::Feed table_feed(const char* path) {
  zonelens::optics::Feed feed;
  feed.kind = zonelens::optics::Feed::Kind::kTable;
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  while (std::getline(file, line)) {
    std::replace(line.begin(), line.end(), ',', ' ');
    std::istringstream row(line);
    zonelens::optics::FeedSample sample{};
    if (row >> sample.theta_deg >> sample.e_db >> sample.h_db >> sample.phase_deg) {
      feed.table.push_back(sample);
    }
  }
  return feed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: wave_march_gain PERMITTIVITY [FEED_TABLE] < ZONE_ROWS\n");
    return 2;
  }
  zonelens::optics::ZonedLens lens{{}, std::stod(argv[1]), 1.0, 1, 0.5, 0.0};
  zonelens::optics::ZoneRow row{};
  while (std::cin >> row.radius >> row.feed_z >> row.aperture_z) lens.zones.push_back(row);
  zonelens::optics::Feed feed;
  feed.kind = zonelens::optics::Feed::Kind::kDipole;
  if (argc == 3) feed = table_feed(argv[2]);
  if (lens.zones.size() < 2 || (argc == 3 && feed.table.empty())) {
    std::fprintf(stderr, "wave_march_gain: no lens or no feed table\n");
    return 2;
  }
  const std::complex<double> ratio =
      zonelens::optics::forward_ratio(lens, zonelens::optics::round_pattern(feed), 1.0);
  std::printf("%.6f %.9f %.9f\n", 20.0 * std::log10(std::abs(ratio)), ratio.real(), ratio.imag());
  return 0;
}
