// The pattern table: its header, one row per angle of the grid with the
// lens's two planes and then the reference's, the number of decimals, and
// the order with the corrected lens first.
#include "shape/write/pattern_csv_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "shape/text/number_text.h"
#include "shape/write/pattern_writers_fixture.h"

namespace zonelens::shape {
namespace {

std::vector<std::string> rows_of(const optics::Prediction& prediction, bool corrected_first) {
  std::ostringstream out;
  write_pattern_csv(out, pattern_comparison(prediction, corrected_first));
  std::vector<std::string> rows;
  std::istringstream in(out.str());
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  EXPECT_TRUE(out.str().ends_with("\n"));
  return rows;
}

TEST(PatternCsvWriter, HeaderAndOneRowPerAngle) {
  const std::vector<std::string> rows = rows_of(airy_prediction(), false);
  ASSERT_EQ(rows.size(), 1u + 721u);
  EXPECT_EQ(rows[0],
            "angle_deg,designed_e_plane_dbi,designed_h_plane_dbi,ideal_step_e_plane_dbi,"
            "ideal_step_h_plane_dbi");
  // On the axis, 38 dBi and half a decibel less in the H plane, and the
  // reference 1 dB above; the grid step 0.25 shows with three decimals.
  EXPECT_EQ(rows[1], "0.000,38.000,37.500,39.000,38.500");
  // At 1 degree: x = 30 pi sin(1 deg) = 1.644855, J1(x) = x/2 - x^3/16 +
  // x^5/384 - x^7/18432 + ... = 0.573932, 2 J1(x) / x = 0.697852, and
  // 20 log10 of it = -3.1248 dB.
  EXPECT_EQ(rows[5], "1.000,34.875,34.375,35.875,35.375");
  EXPECT_TRUE(rows.back().starts_with("180.000,"));
}

// Each full-wave run's two columns after the prediction's, its gains
// interpolated onto the table's angles, empty beyond its last.
TEST(PatternCsvWriter, FullWaveColumns) {
  const optics::Prediction prediction = airy_prediction();
  const std::vector<FullWavePattern> runs = full_wave_runs();
  PatternComparison comparison = pattern_comparison(prediction, false);
  comparison.full_wave = runs;
  std::ostringstream out;
  write_pattern_csv(out, comparison);
  std::vector<std::string> rows;
  std::istringstream in(out.str());
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  ASSERT_EQ(rows.size(), 1u + 721u);
  EXPECT_EQ(rows[0],
            "angle_deg,designed_e_plane_dbi,designed_h_plane_dbi,ideal_step_e_plane_dbi,"
            "ideal_step_h_plane_dbi,fullwave_designed_e_plane_dbi,fullwave_designed_h_plane_dbi,"
            "fullwave_corrected_e_plane_dbi,fullwave_corrected_h_plane_dbi");
  EXPECT_EQ(rows[1], "0.000,38.000,37.500,39.000,38.500,37.500,37.500,38.000,38.000");
  EXPECT_TRUE(rows[2].ends_with(",37.250,37.000,37.750,37.500")) << rows[2];
  EXPECT_TRUE(rows[181].starts_with("45.000,")) << rows[181];
  // Between 1 and 90 degrees the line of 1 dB a degree goes on.
  EXPECT_TRUE(rows[181].ends_with(",-7.500,-52.500,-7.000,-52.000")) << rows[181];
  EXPECT_TRUE(rows[361].ends_with(",-52.500,-142.500,-52.000,-142.000")) << rows[361];
  EXPECT_TRUE(rows[362].starts_with("90.250,")) << rows[362];
  EXPECT_TRUE(rows[362].ends_with(",,,,")) << rows[362];
  EXPECT_EQ(std::ranges::count(rows[362], ','), 8);
}

TEST(PatternCsvWriter, CorrectedLensFirst) {
  optics::Prediction prediction = airy_prediction();
  prediction.ideal_step.e_plane.gain_dbi[1] = -std::numeric_limits<double>::infinity();
  const std::vector<std::string> rows = rows_of(prediction, true);
  EXPECT_EQ(rows[0],
            "angle_deg,corrected_e_plane_dbi,corrected_h_plane_dbi,designed_e_plane_dbi,"
            "designed_h_plane_dbi");
  EXPECT_EQ(rows[1], "0.000,39.000,38.500,38.000,37.500");
  // An exact null has no finite gain: the table writes its floor.
  EXPECT_TRUE(rows[2].starts_with("0.250,-200.000,")) << rows[2];
}

// The lens of oblique steps, when the prediction holds it, adds its two
// columns after the reference's, whichever lens comes first.
TEST(PatternCsvWriter, TheObliqueLensLast) {
  optics::Prediction prediction = airy_prediction();
  prediction.oblique_step = airy_performance(38.5);
  for (const bool corrected_first : {false, true}) {
    const std::vector<std::string> rows = rows_of(prediction, corrected_first);
    const std::vector<std::string> two = rows_of(airy_prediction(), corrected_first);
    ASSERT_EQ(rows.size(), two.size());
    EXPECT_EQ(rows[0], two[0] + ",oblique_step_e_plane_dbi,oblique_step_h_plane_dbi");
    EXPECT_EQ(rows[1], two[1] + ",38.500,38.000");
    EXPECT_EQ(rows[5], two[5] + ",35.375,34.875");
  }
}

// Gains below the floor, and not-a-number anywhere, never become text.
// With the lens of oblique steps and full-wave runs, the three predicted
// lenses' columns come first and the runs' after them, each run's at the
// row's angle.
TEST(PatternCsvWriter, TheObliqueLensBeforeTheFullWaveRuns) {
  optics::Prediction prediction = airy_prediction();
  prediction.oblique_step = airy_performance(38.5);
  std::vector<FullWavePattern> runs = full_wave_runs();
  runs[1].subject = FullWaveSubject::kObliqueStep;
  PatternComparison comparison = pattern_comparison(prediction, false);
  comparison.full_wave = runs;
  std::ostringstream out;
  write_pattern_csv(out, comparison);
  std::vector<std::string> rows;
  std::istringstream in(out.str());
  for (std::string row; std::getline(in, row);) rows.push_back(row);
  ASSERT_EQ(rows.size(), 1u + 721u);
  EXPECT_EQ(rows[0],
            "angle_deg,designed_e_plane_dbi,designed_h_plane_dbi,ideal_step_e_plane_dbi,"
            "ideal_step_h_plane_dbi,oblique_step_e_plane_dbi,oblique_step_h_plane_dbi,"
            "fullwave_designed_e_plane_dbi,fullwave_designed_h_plane_dbi,"
            "fullwave_oblique_e_plane_dbi,fullwave_oblique_h_plane_dbi");
  EXPECT_EQ(rows[1], "0.000,38.000,37.500,39.000,38.500,38.500,38.000,37.500,37.500,38.000,38.000");
  const std::vector<std::string> predicted = rows_of(prediction, false);
  EXPECT_EQ(rows[2], predicted[2] + ",37.250,37.000,37.750,37.500");
  EXPECT_EQ(rows[362], predicted[362] + ",,,,");
}

TEST(PatternCsvWriter, FloorAndNotANumber) {
  optics::Prediction prediction = airy_prediction();
  prediction.designed.h_plane.gain_dbi[3] = -250.0;
  std::vector<std::string> fields;
  std::istringstream row(rows_of(prediction, false)[4]);
  for (std::string field; std::getline(row, field, ',');) fields.push_back(field);
  ASSERT_EQ(fields.size(), 5u);
  EXPECT_EQ(fields[2], "-200.000");
  prediction.designed.h_plane.gain_dbi[3] = std::numeric_limits<double>::quiet_NaN();
  EXPECT_THROW(rows_of(prediction, false), NonFiniteNumber);
}

TEST(PatternCsvWriter, DecimalsFollowTheFinestStep) {
  for (const auto& [step, first_rows] : std::vector<std::pair<double, std::string>>{
           {0.5, "0.500"}, {0.002, "0.00200"}, {0.01, "0.0100"}, {3.0, "3.00"}}) {
    optics::Prediction prediction = airy_prediction();
    for (optics::LensPerformance* performance : {&prediction.designed, &prediction.ideal_step}) {
      for (std::size_t i = 0; i < performance->angle_deg.size(); ++i) {
        performance->angle_deg[i] = step * static_cast<double>(i);
      }
    }
    const std::vector<std::string> rows = rows_of(prediction, false);
    EXPECT_TRUE(rows[2].starts_with(first_rows + ",")) << rows[2];
  }
}

// The even grid reaches 180 when its step divides it, and stops below it
// otherwise; the table then takes each lens's cuts at those angles.
TEST(PatternCsvWriter, EvenGridFromEachLensTable) {
  EXPECT_EQ(even_angle_grid(45.0), (std::vector<double>{0.0, 45.0, 90.0, 135.0, 180.0}));
  EXPECT_EQ(even_angle_grid(100.0), (std::vector<double>{0.0, 100.0}));
  EXPECT_EQ(even_angle_grid(0.1).size(), 1801u);
  EXPECT_EQ(even_angle_grid(0.1).back(), 1800 * 0.1);
  optics::Prediction prediction = airy_prediction();
  for (optics::LensPerformance* lens : {&prediction.designed, &prediction.ideal_step}) {
    lens->table = {{0.0, 90.0, 180.0},
                   {{lens->gain_dbi, -10.0, -300.0}},
                   {{lens->gain_dbi - 0.5, -11.0, -20.0}}};
  }
  std::ostringstream out;
  write_pattern_csv(out, pattern_comparison(prediction, true), PatternRows::kAskedAngles);
  EXPECT_EQ(out.str(),
            "angle_deg,corrected_e_plane_dbi,corrected_h_plane_dbi,designed_e_plane_dbi,"
            "designed_h_plane_dbi\n"
            "0.0,39.000,38.500,38.000,37.500\n"
            "90.0,-10.000,-11.000,-10.000,-11.000\n"
            "180.0,-200.000,-20.000,-200.000,-20.000\n");
}

}  // namespace
}  // namespace zonelens::shape
