// The wave march's forward gain ratio for one lens, for the check of the
// march against its Python prototype: the lens's permittivity and,
// optionally, a feed table (angle, E- and H-plane dBi, phase in degrees,
// with a heading row, as the meep script writes the feed alone) as
// arguments, the small dipole where none is given; the zone rows (radius,
// feed z, aperture z, in wavelengths) on standard input. Prints the
// ratio's level (dB) and the ratio itself; with --widths first, then also
// the E- and H-plane -3 dB widths (degrees) of the far field of the
// march's aperture of both orders.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "optics/aperture.h"
#include "optics/far_field.h"
#include "optics/feed.h"
#include "optics/performance.h"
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

// The -3 dB width (degrees) of `plane`'s cut of `field`, of a lens of
// `radius` (wavelengths).
double half_power_width(const zonelens::optics::FarField& field, zonelens::optics::Plane plane,
                        double radius) {
  const std::vector<double> angles = zonelens::optics::pattern_angles(2.0 * radius, 1.0);
  return zonelens::optics::plane_figures(
             field, plane, angles,
             [&](std::size_t i) { return field.gain(field.amplitude(plane, angles[i])); })
      .beamwidth_deg;
}

}  // namespace

int main(int argc, char** argv) {
  const bool widths = argc > 1 && std::string(argv[1]) == "--widths";
  if (widths) {
    --argc;
    ++argv;
  }
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr,
                 "usage: wave_march_gain [--widths] PERMITTIVITY [FEED_TABLE] < ZONE_ROWS\n");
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
  std::printf("%.6f %.9f %.9f", 20.0 * std::log10(std::abs(ratio)), ratio.real(), ratio.imag());
  if (widths) {
    const zonelens::optics::Aperture aperture =
        zonelens::optics::march_aperture(lens, feed, 1.0).scattered;
    const zonelens::optics::FarField field(
        aperture, 1.0, zonelens::optics::whole_feed_power(aperture, feed), &feed);
    const double radius = lens.zones.back().radius;
    std::printf(" %.6f %.6f", half_power_width(field, zonelens::optics::Plane::kE, radius),
                half_power_width(field, zonelens::optics::Plane::kH, radius));
  }
  std::printf("\n");
  return 0;
}
