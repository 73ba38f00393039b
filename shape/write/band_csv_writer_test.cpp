// The band's table: its header, one row per frequency with the GHz the
// length unit gives, the lens's columns before the reference's, the
// decimals, and no GHz column where the unit gives none.
#include "shape/write/band_csv_writer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "shape/write/band_writers_fixture.h"
#include "shape/write/pattern_writers_fixture.h"

namespace zonelens::shape {
namespace {

std::vector<std::string> rows_of(bool corrected_first, std::optional<double> wavelength_metres) {
  const optics::Prediction lenses = airy_prediction();
  const band::BandPrediction band = tent_band();
  std::ostringstream out;
  write_band_csv(out, band_comparison(band, lenses, pattern_comparison(lenses, corrected_first),
                                      wavelength_metres));
  std::vector<std::string> rows;
  std::istringstream in(out.str());
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  EXPECT_TRUE(out.str().ends_with("\n"));
  return rows;
}

TEST(BandCsvWriter, HeaderAndOneRowPerFrequency) {
  // A design wavelength of 10 mm: 29.9792458 GHz.
  const std::vector<std::string> rows = rows_of(false, 0.01);
  ASSERT_EQ(rows.size(), 1u + 9u);
  EXPECT_EQ(rows[0],
            "relative_frequency,frequency_ghz,designed_gain_dbi,ideal_step_gain_dbi,"
            "designed_aperture_efficiency_percent,ideal_step_aperture_efficiency_percent");
  // 0.8 of 29.9792458 GHz is 23.98340 GHz; steps of 0.05 (1.499 GHz) show
  // to four decimals (three of GHz); 36 - 8 * 0.2 and 37 - 25 * 0.25.
  EXPECT_EQ(rows[1], "0.8000,23.983,34.400,30.750,50.000,60.000");
  EXPECT_EQ(rows[5], "1.0000,29.979,36.000,35.750,54.000,64.000");
  EXPECT_EQ(rows[6], "1.0500,31.478,35.600,37.000,55.000,65.000");
  EXPECT_EQ(rows[9], "1.2000,35.975,34.400,33.250,58.000,68.000");
}

TEST(BandCsvWriter, CorrectedLensFirstAndNoUnit) {
  const std::vector<std::string> rows = rows_of(true, std::nullopt);
  EXPECT_EQ(rows[0],
            "relative_frequency,corrected_gain_dbi,designed_gain_dbi,"
            "corrected_aperture_efficiency_percent,designed_aperture_efficiency_percent");
  EXPECT_EQ(rows[1], "0.8000,30.750,34.400,60.000,50.000");
}

}  // namespace
}  // namespace zonelens::shape
