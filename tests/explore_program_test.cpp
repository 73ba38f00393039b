// zonelens-explore run as a process: its best design's answer file made
// into a report and a tor file by the designer and predicted again by
// zonelens-shape; the geometry of a sampled grid against the designer's
// zone table; the constraints; the designs the designer cannot make; the
// material's loss; and bad command lines, refused with nothing written.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "formats/report_formats.h"
#include "tests/process_harness.h"
#include "textio/format/memory_sink.h"
#include "textio/format/write_statement.h"
#include "zones/zone_geometry.h"

namespace {

const std::string kExplore = ZONELENS_EXPLORE_BINARY;
const std::string kShape = ZONELENS_SHAPE_BINARY;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> fields_of(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  std::string field;
  while (std::getline(in, field, ',')) fields.push_back(field);
  if (!line.empty() && line.back() == ',') fields.push_back("");
  return fields;
}

// The rows of a CSV file, each by its header's column names.
using CsvRow = std::map<std::string, std::string>;
std::vector<CsvRow> csv_rows(const std::string& text) {
  const std::vector<std::string> lines = lines_of(text);
  std::vector<CsvRow> rows;
  if (lines.empty()) return rows;
  const std::vector<std::string> header = fields_of(lines[0]);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> fields = fields_of(lines[i]);
    EXPECT_EQ(fields.size(), header.size()) << lines[i];
    CsvRow row;
    for (std::size_t k = 0; k < header.size() && k < fields.size(); ++k) row[header[k]] = fields[k];
    rows.push_back(row);
  }
  return rows;
}

double number_after(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no \"" << label << "\" in:\n" << text;
    return NAN;
  }
  return std::strtod(text.c_str() + text.find(':', at) + 1, nullptr);
}

zltest::ProcessResult run(const zltest::ScratchDir& dir, const std::string& program,
                          const std::vector<std::string>& arguments) {
  zltest::ProcessOptions options;
  options.arguments = arguments;
  options.working_dir = dir.path();
  return zltest::run_process(options, program);
}

// The worked example's material, aperture and wavelength.
const std::vector<std::string> kAperture = {"--permittivity", "2.55", "--radius", "15",
                                            "--wavelength",   "1"};

std::vector<std::string> with(std::vector<std::string> arguments,
                              const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

TEST(ExploreProgram, BestAnswersReproduceTheBestRowThroughTheDesignerAndShape) {
  const zltest::ScratchDir dir;
  const zltest::ProcessResult explored =
      run(dir, kExplore,
          with(kAperture, {"--f-over-d", "0.6:1.4:5", "--zones-per-wavelength", "3,4",
                           "--feed-share", "0,0.5", "--min-thickness", "0.3", "--csv", "all.csv",
                           "--best-answers", "best.ans", "--jobs", "3"}));
  ASSERT_EQ(explored.exit_status, 0) << explored.err;
  // The best row: the highest gain of the designer's steps among those ok.
  const std::vector<CsvRow> rows = csv_rows(dir.read("all.csv"));
  ASSERT_EQ(rows.size(), 20u);
  const CsvRow* best = nullptr;
  for (const CsvRow& row : rows) {
    if (row.at("status") != "ok") continue;
    if (!best || std::stod(row.at("gain_designer_dbi")) > std::stod(best->at("gain_designer_dbi")))
      best = &row;
  }
  ASSERT_NE(best, nullptr);
  // The table's first line is that design.
  const std::vector<std::string> table = lines_of(explored.out);
  ASSERT_GE(table.size(), 2u);
  EXPECT_NE(table[1].find(" " + best->at("focal_distance") + " "), std::string::npos) << table[1];

  const zltest::ProcessResult designed =
      zltest::run_with_answer_file(dir, dir.read("best.ans"), "best.ans");
  ASSERT_EQ(designed.exit_status, 0) << designed.err;
  ASSERT_TRUE(dir.exists("best.tor"));
  const zltest::ProcessResult predicted =
      run(dir, kShape, {"best.tor", "--report", "best.txt", "--info"});
  ASSERT_EQ(predicted.exit_status, 0) << predicted.err;
  EXPECT_NEAR(number_after(predicted.out, "Predicted gain (designer's steps)"),
              std::stod(best->at("gain_designer_dbi")), 0.01);
  EXPECT_NEAR(number_after(predicted.out, "Predicted gain (lambda/P steps)"),
              std::stod(best->at("gain_lambda_p_dbi")), 0.01);
  EXPECT_NEAR(number_after(predicted.out, "Aperture efficiency (designer's steps)"),
              100.0 * std::stod(best->at("aperture_efficiency")), 0.01);
  // The uncertainty of the step rule the rows report, the designer's.
  EXPECT_NEAR(number_after(predicted.out, "Predicted gain uncertainty (designer's steps)"),
              std::stod(best->at("gain_uncertainty_db")), 0.01);

  // With both step rules, the larger of the two lenses' uncertainties.
  const zltest::ProcessResult both =
      run(dir, kExplore,
          with(kAperture,
               {"--f-over-d", "0.6:1.4:5", "--zones-per-wavelength", "3,4", "--feed-share", "0,0.5",
                "--min-thickness", "0.3", "--csv", "both.csv", "--steps", "both", "--jobs", "3"}));
  ASSERT_EQ(both.exit_status, 0) << both.err;
  const std::vector<CsvRow> both_rows = csv_rows(dir.read("both.csv"));
  ASSERT_EQ(both_rows.size(), rows.size());
  const CsvRow& same = both_rows[static_cast<std::size_t>(best - rows.data())];
  EXPECT_NEAR(std::max(number_after(predicted.out, "Predicted gain uncertainty (designer's steps)"),
                       number_after(predicted.out, "Predicted gain uncertainty (lambda/P steps)")),
              std::stod(same.at("gain_uncertainty_db")), 0.01);
}

// A loss tangent reaches the prediction of every design: each loses gain,
// none more than a lossless run's gain, and the best design's gain is the
// one that zonelens-shape predicts with the same loss tangent. Without
// loss, or with 0, the table is the same to the byte.
TEST(ExploreProgram, TheLossTangentReachesEveryDesign) {
  const zltest::ScratchDir dir;
  const std::vector<std::string> grid =
      with(kAperture,
           {"--f-over-d", "0.6:1.2:3", "--zones-per-wavelength", "3,4", "--min-thickness", "0.3"});
  ASSERT_EQ(run(dir, kExplore, with(grid, {"--csv", "lossless.csv"})).exit_status, 0);
  ASSERT_EQ(
      run(dir, kExplore, with(grid, {"--csv", "zero.csv", "--loss-tangent", "0"})).exit_status, 0);
  EXPECT_EQ(dir.read("zero.csv"), dir.read("lossless.csv"));
  const zltest::ProcessResult lossy_run = run(
      dir, kExplore,
      with(grid, {"--csv", "lossy.csv", "--loss-tangent", "0.01", "--best-answers", "best.ans"}));
  ASSERT_EQ(lossy_run.exit_status, 0) << lossy_run.err;
  const std::vector<CsvRow> lossless = csv_rows(dir.read("lossless.csv"));
  const std::vector<CsvRow> lossy = csv_rows(dir.read("lossy.csv"));
  ASSERT_EQ(lossy.size(), 6u);
  ASSERT_EQ(lossless.size(), lossy.size());
  const CsvRow* best = nullptr;
  for (std::size_t i = 0; i < lossy.size(); ++i) {
    ASSERT_EQ(lossy[i].at("status"), "ok");
    for (const char* column : {"gain_designer_dbi", "gain_lambda_p_dbi"}) {
      const double lost = std::stod(lossless[i].at(column)) - std::stod(lossy[i].at(column));
      EXPECT_GT(lost, 0.1) << i << " " << column;
      EXPECT_LT(lost, 1.5) << i << " " << column;
    }
    if (!best ||
        std::stod(lossy[i].at("gain_designer_dbi")) > std::stod(best->at("gain_designer_dbi"))) {
      best = &lossy[i];
    }
  }
  const zltest::ProcessResult designed =
      zltest::run_with_answer_file(dir, dir.read("best.ans"), "best.ans");
  ASSERT_EQ(designed.exit_status, 0) << designed.err;
  const zltest::ProcessResult predicted =
      run(dir, kShape, {"best.tor", "--report", "best.txt", "--info", "--loss-tangent", "0.01"});
  ASSERT_EQ(predicted.exit_status, 0) << predicted.err;
  EXPECT_NEAR(number_after(predicted.out, "Predicted gain (designer's steps)"),
              std::stod(best->at("gain_designer_dbi")), 0.01);
  EXPECT_NEAR(number_after(predicted.out, "Predicted gain (lambda/P steps)"),
              std::stod(best->at("gain_lambda_p_dbi")), 0.01);
}

// The zone table rows of a design, through the report's row format.
std::vector<std::string> formatted_rows(const zonelens::zones::Layout& layout) {
  textio::MemorySink sink;
  for (std::size_t i = 0; i < layout.zones.size(); ++i) {
    const zonelens::zones::ZoneFaces& zone = layout.zones[i];
    const textio::Value row[] = {static_cast<std::int32_t>(i), zone.radius, zone.feed_z,
                                 zone.aperture_z};
    EXPECT_EQ(textio::write_statement(sink, zonelens::kZoneRowFormat, row),
              textio::WriteStatus::kWritten);
  }
  std::vector<std::string> texts;
  for (const textio::MemorySink::Record& record : sink.records()) texts.push_back(record.text);
  return texts;
}

TEST(ExploreProgram, SampledGridGeometryIsTheDesignersZoneTable) {
  const zltest::ScratchDir dir;
  const zltest::ProcessResult explored = run(
      dir, kExplore,
      with(kAperture, {"--focal-distance", "12.5:47.5:4", "--zones-per-wavelength", "2,3.5,6",
                       "--feed-share", "0.25,1", "--min-thickness", "0.2", "--csv", "all.csv"}));
  ASSERT_EQ(explored.exit_status, 0) << explored.err;
  const std::vector<CsvRow> rows = csv_rows(dir.read("all.csv"));
  ASSERT_EQ(rows.size(), 24u);
  // Every fifth combination, through the designer.
  for (std::size_t i = 0; i < rows.size(); i += 5) {
    const CsvRow& row = rows[i];
    SCOPED_TRACE(i);
    const zonelens::zones::Answers answers = {2.55f,
                                              15.0f,
                                              std::stof(row.at("focal_distance")),
                                              1.0f,
                                              std::stof(row.at("zones_per_wavelength")),
                                              std::stof(row.at("feed_share")),
                                              std::stof(row.at("min_thickness"))};
    const zonelens::zones::Layout layout = zonelens::zones::lay_out(answers);
    ASSERT_EQ(layout.fault, zonelens::zones::Fault::kNone);
    EXPECT_EQ(std::to_string(layout.zone_count), row.at("zone_count"));
    const std::string answer_file = "design.txt\n2.55\n15 " + row.at("focal_distance") + "\n1\n" +
                                    row.at("zones_per_wavelength") + "\n" + row.at("feed_share") +
                                    "\n" + row.at("min_thickness") + "\n0\n0\n";
    const zltest::ProcessResult designed = zltest::run_with_answer_file(dir, answer_file);
    ASSERT_EQ(designed.exit_status, 0) << designed.err;
    const std::vector<std::string> report = lines_of(dir.read("design.txt"));
    const std::vector<std::string> expected = formatted_rows(layout);
    // The zone table is the run of report lines that starts with zone 0's.
    std::size_t first = 0;
    while (first < report.size() && report[first] != expected[0]) ++first;
    ASSERT_LE(first + expected.size(), report.size());
    for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_EQ(report[first + k], expected[k]);
  }
}

TEST(ExploreProgram, ConstraintsRemoveExactlyTheRowsThatBreakThem) {
  const zltest::ScratchDir dir;
  const std::vector<std::string> grid =
      with(kAperture, {"--focal-distance", "10:40:7", "--zones-per-wavelength", "2,4",
                       "--min-thickness", "0.1,0.8"});
  ASSERT_EQ(run(dir, kExplore, with(grid, {"--csv", "free.csv"})).exit_status, 0);
  const std::vector<CsvRow> free_rows = csv_rows(dir.read("free.csv"));
  struct Constraint {
    const char* option;
    const char* value;
    const char* column;
    bool breaks_above;  // a value above the limit breaks it, else one below
  };
  const Constraint constraints[] = {
      {"--max-diameter", "31", "final_diameter", true},
      {"--max-thickness", "1.5", "thickest_zone", true},
      {"--min-zone-width", "0.5", "narrowest_zone", false},
  };
  for (const Constraint& c : constraints) {
    SCOPED_TRACE(c.option);
    ASSERT_EQ(run(dir, kExplore, with(grid, {c.option, c.value, "--csv", "kept.csv"})).exit_status,
              0);
    const std::vector<CsvRow> kept = csv_rows(dir.read("kept.csv"));
    ASSERT_EQ(kept.size(), free_rows.size());
    int broken = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
      ASSERT_EQ(free_rows[i].at("status"), "ok");
      const double value = std::stod(free_rows[i].at(c.column));
      const double limit = std::stod(c.value);
      const bool breaks = c.breaks_above ? value > limit : value < limit;
      broken += breaks;
      EXPECT_EQ(kept[i].at("status"),
                breaks ? std::string("breaks ") + c.option + " " + c.value : std::string("ok"))
          << i;
      // The figures stay those of the free run.
      EXPECT_EQ(kept[i].at("gain_designer_dbi"), free_rows[i].at("gain_designer_dbi"));
    }
    EXPECT_GT(broken, 0);
    EXPECT_LT(broken, static_cast<int>(kept.size()));
  }
}

TEST(ExploreProgram, DesignsTheDesignerCannotMakeAreListedWithTheirReasons) {
  const zltest::ScratchDir dir;
  // F = 0.05 needs about 9000 zones; from F = 150 on the zone-count window
  // starts below zone 0, a square root of a negative number.
  const zltest::ProcessResult explored =
      run(dir, kExplore,
          with(kAperture, {"--focal-distance", "0.05:300:4", "--zones-per-wavelength", "4",
                           "--min-thickness", "0.5", "--csv", "all.csv"}));
  ASSERT_EQ(explored.exit_status, 0) << explored.err;
  const std::vector<CsvRow> rows = csv_rows(dir.read("all.csv"));
  ASSERT_EQ(rows.size(), 4u);
  const std::string expected[] = {"more than 7000 zones", "ok",
                                  "the designer takes the square root of a negative number",
                                  "the designer takes the square root of a negative number"};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rows[i].at("status"), expected[i]);
    // The designer itself ends its run on each of them, and makes the rest.
    const zltest::ProcessResult designed = zltest::run_with_answer_file(
        dir, "design.txt\n2.55\n15 " + rows[i].at("focal_distance") + "\n1\n4\n0.5\n0.5\n0\n0\n");
    EXPECT_EQ(designed.exit_status == 0, expected[i] == "ok") << designed.err;
    if (expected[i] != "ok") {
      EXPECT_TRUE(rows[i].at("gain_designer_dbi").empty());
    }
  }
}

TEST(ExploreProgram, BadOptionsNameTheOptionAndValueAndWriteNothing) {
  struct Case {
    std::vector<std::string> change;  // appended to a sound command line
    std::string message;              // what standard error holds
  };
  const std::vector<std::string> sound = with(
      kAperture,
      {"--focal-distance", "20:40:3", "--zones-per-wavelength", "4", "--min-thickness", "0.5"});
  const Case cases[] = {
      {{"--jobs", "0"}, "--jobs needs a whole number from 1 to 1024, not \"0\""},
      {{"--unit", "cm"}, "--unit needs one of in, ft, mm, m, not \"cm\""},
      {{"--feed-share", "0.5,1.5"},
       "--feed-share needs A,B,... or LOW:HIGH:N of numbers from 0 "
       "to 1, not \"0.5,1.5\""},
      {{"--steps", "all"}, "--steps needs designer, lambda-p or both, not \"all\""},
      {{"--objective", "loss"}, "--objective needs gain, efficiency or sidelobe, not \"loss\""},
      {{"--loss-tangent", "-0.001"}, "--loss-tangent needs a number from 0 to 1, not \"-0.001\""},
      {{"--loss-tangent", "1.5"}, "--loss-tangent needs a number from 0 to 1, not \"1.5\""},
      {{"--loss-tangent", "lossy"}, "--loss-tangent needs a number from 0 to 1, not \"lossy\""},
      {{"--feed-taper", "-3"}, "--feed-taper needs a number of dB from 0 to 1000, not \"-3\""},
      {{"--feed-q", "2,x"},
       "--feed-q needs one exponent from 0 to 1e+12, or two separated by a "
       "comma, not \"2,x\""},
      {{"--feed", "horn"}, "--feed knows only \"dipole\", not \"horn\""},
      {{"--max-diameter", "wide"}, "--max-diameter needs a length above 0, not \"wide\""},
      {{"--min-zone-width", "-1"}, "--min-zone-width needs a length above 0, not \"-1\""},
      {{"--max-thickness", "0"}, "--max-thickness needs a length above 0, not \"0\""},
      {{"--f-over-d", "1:2"}, "give --focal-distance or --f-over-d, not both"},
      {{"--csv", "all.csv"}, "--csv is given twice"},
      {{"--map", "all.csv"}, "--map \"all.csv\" names the same file as --csv \"all.csv\""},
      {{"--colour", "red"}, "unknown option --colour"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const zltest::ScratchDir dir;
    const zltest::ProcessResult result =
        run(dir, kExplore,
            with(with(sound, {"--csv", "all.csv", "--best-answers", "best.ans"}), c.change));
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_TRUE(result.out.empty());
    EXPECT_FALSE(dir.exists("all.csv"));
    EXPECT_FALSE(dir.exists("best.ans"));
  }
  // The values of the grid's own options.
  const std::vector<std::pair<std::vector<std::string>, std::string>> grids = {
      {{"--focal-distance", "40:20"}, "--focal-distance needs LOW:HIGH[:N]"},
      {{"--zones-per-wavelength", "1.5"},
       "--zones-per-wavelength needs A,B,... or LOW:HIGH:N "
       "of numbers of at least 2, not \"1.5\""},
      {{"--radius", "-15"}, "--radius needs a length above 0, not \"-15\""},
  };
  for (const auto& [change, message] : grids) {
    SCOPED_TRACE(message);
    const zltest::ScratchDir dir;
    std::vector<std::string> arguments = {"--permittivity",
                                          "2.55",
                                          "--radius",
                                          "15",
                                          "--wavelength",
                                          "1",
                                          "--focal-distance",
                                          "20:40:3",
                                          "--zones-per-wavelength",
                                          "4",
                                          "--min-thickness",
                                          "0.5",
                                          "--csv",
                                          "all.csv"};
    for (std::size_t i = 0; i + 1 < arguments.size(); ++i) {
      if (arguments[i] == change[0]) arguments[i + 1] = change[1];
    }
    const zltest::ProcessResult result = run(dir, kExplore, arguments);
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
    EXPECT_FALSE(dir.exists("all.csv"));
  }
}

}  // namespace
