// The aperture field that physical optics builds for a lens, as CSV rows,
// so that the full-wave checks can set it beside the field the meep
// script's --aperture-field measures: the lens of BASE.tor and BASE.txt
// (with --corrected-steps its lambda/P steps) fed by the small dipole of
// the meep script.
//
//     optics_aperture_field BASE [--corrected-steps]
//
// One row per quadrature sample of the aperture plane (the outermost
// aperture face): "lens" for the field through the lens, "feed" for the
// feed's own field along the same rays through air. Each row holds the
// plane's z and the sample's r (wavelengths), the co-polar field the far
// field radiates there (2 pi c0 over the sample's area: a0 times the
// Huygens factor) as magnitude and phase (degrees, for fields that go as
// exp(j(wt - kz))), the cross-polar magnitude (2 pi |c2| over the area),
// the sample's share of the plane's area (square wavelengths) and the
// cosine of its ray's direction off the axis. The fields are in units of
// the square root of the feed's whole power per square wavelength, as the
// meep script's; the share of the feed's power that meets the lens is
// then the sum of (|co|^2 + |cross|^2) / Huygens^2 cos area over the
// feed's rows.
#include <cmath>
#include <cstdio>
#include <exception>
#include <numbers>
#include <string>
#include <string_view>

#include "optics/aperture.h"
#include "optics/feed.h"
#include "optics/zoned_lens.h"
#include "shape/lens/predicted_lens.h"
#include "shape/read/report_reader.h"
#include "shape/read/tor_reader.h"

namespace {

using zonelens::optics::ApertureSample;

void print_samples(const char* field, const std::vector<ApertureSample>& samples, double plane_z,
                   double wavelength, double field_scale) {
  for (const ApertureSample& sample : samples) {
    const double to_field = 2.0 * std::numbers::pi / sample.area * field_scale;
    const std::complex<double> e = sample.c0 * to_field;
    std::printf("%s,%.6f,%.6f,%.6e,%.3f,%.6e,%.6e,%.9f\n", field, plane_z / wavelength,
                sample.radius / wavelength, std::abs(e), std::arg(e) * 180.0 / std::numbers::pi,
                std::abs(sample.c2 * to_field), sample.area / (wavelength * wavelength),
                sample.axial);
  }
}

int print_aperture_field(const std::string& base, bool corrected) {
  const zonelens::shape::TorMesh mesh = zonelens::shape::read_tor_file(base + ".tor");
  const zonelens::optics::ZonedLens designed = zonelens::shape::zoned_lens(
      zonelens::shape::read_report_file(base + ".txt", mesh), mesh, base + ".txt");
  const zonelens::optics::ZonedLens lens =
      corrected ? zonelens::optics::corrected_steps(designed) : designed;
  const zonelens::optics::Feed feed =
      zonelens::shape::chosen_feed(zonelens::shape::DipoleFeed{}, lens, {});
  const zonelens::optics::Aperture aperture = zonelens::optics::illuminate(lens, feed);
  const double field_scale =
      lens.wavelength / std::sqrt(zonelens::optics::whole_feed_power(aperture, feed));
  std::printf(
      "field,z_wavelengths,r_wavelengths,copolar_abs,copolar_phase_deg,crosspolar_abs,"
      "area_wavelengths2,cos_theta\n");
  print_samples("lens", aperture.samples, aperture.plane_z, lens.wavelength, field_scale);
  print_samples("feed", aperture.incident, aperture.plane_z, lens.wavelength, field_scale);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool corrected = argc == 3 && std::string_view(argv[2]) == "--corrected-steps";
  if (argc != 2 && !corrected) {
    std::fprintf(stderr, "usage: optics_aperture_field BASE [--corrected-steps]\n");
    return 2;
  }
  try {
    return print_aperture_field(argv[1], corrected);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "optics_aperture_field: %s\n", error.what());
    return 1;
  }
}
