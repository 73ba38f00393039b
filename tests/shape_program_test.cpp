// zonelens-shape run as a process on the worked example's export, with
// real tools reading what it writes: rsvg-convert renders the SVG (and
// netpbm's pngtopam turns the picture into pixels to look at), admesh
// checks the STL, CSXCAD's Python bindings load the openEMS geometry, and
// ezdxf reads the DXF. Bad inputs and bad command lines are refused
// without any output file being made or changed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/process_harness.h"

namespace {

const std::string kShape = ZONELENS_SHAPE_BINARY;
const std::string kPython = "/usr/bin/python3";

// Lines of a file, without their line ends, and back.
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

std::string file_of(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The number after `label` and the colon or equals sign that follows it in
// `text`.
double number_after(const std::string& text, const std::string& label) {
  const std::size_t at = text.find(label);
  if (at == std::string::npos) {
    ADD_FAILURE() << "no \"" << label << "\" in:\n" << text;
    return NAN;
  }
  return std::strtod(text.c_str() + text.find_first_of(":=", at) + 1, nullptr);
}

class ShapeProgram : public ::testing::Test {
 protected:
  // The worked example's report and tor export, made once by the designer.
  static void SetUpTestSuite() {
    example_ = new zltest::ScratchDir;
    const zltest::ProcessResult result = zltest::run_with_answer_file(
        *example_, zltest::read_file(zltest::source_dir() + "/examples/worked.ans"));
    ASSERT_EQ(result.exit_status, 0) << result.err;
  }
  static void TearDownTestSuite() {
    delete example_;
    example_ = nullptr;
  }

  void SetUp() override {
    dir_.write("worked.tor", example_->read("worked.tor"));
    dir_.write("worked.txt", example_->read("worked.txt"));
  }

  // Runs `program` in the test's folder.
  zltest::ProcessResult run(const std::string& program, const std::vector<std::string>& arguments,
                            const std::string& stdout_file = "") {
    zltest::ProcessOptions options;
    options.arguments = arguments;
    options.working_dir = dir_.path();
    if (!stdout_file.empty()) options.stdout_path = dir_.file(stdout_file);
    return zltest::run_process(options, program);
  }

  zltest::ProcessResult shape(const std::vector<std::string>& arguments) {
    return run(kShape, arguments);
  }

  // Runs zonelens-shape and expects it to succeed, with at most the
  // prediction's warnings on standard error.
  void make_with_warnings(const std::vector<std::string>& arguments) {
    const zltest::ProcessResult result = shape(arguments);
    ASSERT_EQ(result.exit_status, 0) << result.err;
    for (const std::string& line : lines_of(result.err)) {
      EXPECT_TRUE(line.starts_with("zonelens-shape: warning: ")) << line;
    }
  }

  // Runs zonelens-shape and expects it to succeed silently but for `out`.
  void make(const std::vector<std::string>& arguments) {
    const zltest::ProcessResult result = shape(arguments);
    ASSERT_EQ(result.exit_status, 0) << result.err;
    ASSERT_EQ(result.err, "");
  }

  static zltest::ScratchDir* example_;
  zltest::ScratchDir dir_;
};

zltest::ScratchDir* ShapeProgram::example_ = nullptr;

// The worked example's figures, worked out by hand from its tor file, whose
// nodes give, to five digits, the zone radii r0..r15 = 0, 3.881, 5.5, 6.75,
// 7.8102, 8.75, 9.6047, 10.395, 11.136, 11.835, 12.5, 13.136, 13.748,
// 14.337, 14.908, 15.462 and, for the four steps of each cycle of P = 4
// zones, the faces 30.000/31.757, 30.157/31.599, 30.314/31.442 and
// 30.471/31.285: axial thicknesses 1.757, 1.442, 1.128 and 0.814.
//
// Volume by Pappus, the area of each annulus times its thickness:
// pi [1.757 (r1^2 + r5^2 - r4^2 + r9^2 - r8^2 + r13^2 - r12^2)
//   + 1.442 (r2^2 - r1^2 + r6^2 - r5^2 + r10^2 - r9^2 + r14^2 - r13^2)
//   + 1.128 (r3^2 - r2^2 + r7^2 - r6^2 + r11^2 - r10^2 + r15^2 - r14^2)
//   + 0.814 (r4^2 - r3^2 + r8^2 - r7^2 + r12^2 - r11^2)]
// = pi (1.757 x 63.22423096 + 1.442 x 63.75727109 + 1.128 x 64.24773891
//   + 0.814 x 47.84420304) = pi x 314.43958947 = 987.841 mm^3.
constexpr double kWorkedVolume = 987.841104;

// The lens figures: 62 nodes; diameter 2 x 15.462; thickness 0.814 to
// 1.757; the volume above.
constexpr char kWorkedLensFigures[] =
    "Nodes:                     62\n"
    "Outer diameter:            30.9240 mm\n"
    "Minimum axial thickness:    0.8140 mm\n"
    "Maximum axial thickness:    1.7570 mm\n"
    "Volume:                   987.841  mm^3\n";

TEST_F(ShapeProgram, InfoFromTheExportAlone) {
  const zltest::ProcessResult result = shape({"worked.tor", "--info"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, kWorkedLensFigures);
}

TEST_F(ShapeProgram, InfoWithTheReportAndADensity) {
  // Mass at 1.05 g/cm^3: 0.987841 cm^3 x 1.05 = 1.03723 g. From the
  // report: F = 30, lambda = 1, P = 4, D = 30.9233. F/D = 0.9701;
  // sinc^2(1/4) = (sin(pi/4) / (pi/4))^2 = 8 / pi^2 = 81.06%;
  // (pi x 30.9233)^2 = 9437.67, 39.75 dBi.
  const zltest::ProcessResult result =
      shape({"worked.tor", "--info", "--report", "worked.txt", "--density", "1.05"});
  EXPECT_EQ(result.exit_status, 0);
  const std::vector<std::string> lines = lines_of(result.out);
  ASSERT_GT(lines.size(), 12u);
  std::string head;
  for (std::size_t i = 0; i < 12; ++i) head += lines[i] + "\n";
  // The prediction's figures line up with the others on their decimal points.
  EXPECT_EQ(head,
            "Nodes:                                                      62\n"
            "Outer diameter:                                             30.9240  mm\n"
            "Minimum axial thickness:                                     0.8140  mm\n"
            "Maximum axial thickness:                                     1.7570  mm\n"
            "Volume:                                                    987.841   mm^3\n"
            "Mass:                                                        1.03723 g\n"
            "Feed distance:                                              30.0000  mm\n"
            "Wavelength:                                                  1.0000  mm\n"
            "Phase steps P:                                               4\n"
            "F/D:                                                         0.9701\n"
            "Aperture diameter:                                          30.9233  wavelengths\n"
            "P-step limit sinc^2(1/P):                                   81.06    %\n");
  EXPECT_EQ(result.out.find("Directivity after quantisation"), std::string::npos);
  // A feed 10 dB down at the rim: 35.9 dBi with the designer's steps, 37.0
  // with steps of lambda/P.
  EXPECT_NEAR(number_after(result.out, "Predicted gain (designer's steps):"), 35.9, 0.3);
  EXPECT_NEAR(number_after(result.out, "Predicted gain (lambda/P steps):"), 37.0, 0.3);
  EXPECT_NEAR(number_after(result.out, "Phase step of the designer's steps:"), 67.5, 0.02);
  EXPECT_EQ(number_after(result.out, "Phase step of P steps 360/P:"), 90.0);
  // Each gain's uncertainty follows the pair of gains, in the same layout.
  const std::size_t uncertainties = result.out.find(
      "\nPredicted gain uncertainty (designer's steps):"
      "               0.92    dB\n"
      "Predicted gain uncertainty (lambda/P steps):"
      "                 0.92    dB\n"
      "Aperture efficiency");
  ASSERT_NE(uncertainties, std::string::npos) << result.out;
  EXPECT_LT(result.out.find("Predicted gain (lambda/P steps):"), uncertainties);
  // The warnings go to standard error, and the run still succeeds. The
  // lambda/P steps' 1.1 dB more is within the 1.30 dB that the prediction
  // of that difference may be off by: no advice of --corrected-steps; and
  // neither gain may be off by more than 1 dB: no advice of --full-wave.
  EXPECT_EQ(result.err,
            "zonelens-shape: warning: each thickness step of the profile delays 67.51 degrees, "
            "not 360/P = 90.00 degrees\n"
            "zonelens-shape: warning: the thinnest zone is 0.8141 thick, more than the requested "
            "minimum thickness 0.5000\n");
}

// With --corrected-steps the geometry is that of steps of lambda/P: the
// thinnest zone has the minimum thickness, and the tor file of the lens
// reads back with the same radii; --info puts that lens first.
TEST_F(ShapeProgram, CorrectedSteps) {
  const zltest::ProcessResult result =
      shape({"worked.tor", "--report", "worked.txt", "--corrected-steps", "--tor", "fixed.tor",
             "--stl", "fixed.stl", "--info"});
  EXPECT_EQ(result.exit_status, 0) << result.err;
  // Steps of lambda / (P (n - 1)) = 1 / (4 x 0.596872) = 0.41886; the
  // thinnest zone 0.5, the plate 0.5 + 3 x 0.41886 = 1.75657.
  EXPECT_NEAR(number_after(result.out, "Minimum axial thickness:"), 0.5, 1e-4);
  EXPECT_NEAR(number_after(result.out, "Maximum axial thickness:"), 1.7566, 5e-4);
  const std::vector<std::string> lines = lines_of(result.out);
  const auto gain = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.starts_with("Predicted gain");
  });
  ASSERT_NE(gain, lines.end());
  EXPECT_TRUE(gain->starts_with("Predicted gain (lambda/P steps):")) << *gain;
  EXPECT_NEAR(number_after(result.out, "Predicted gain (lambda/P steps):"), 37.0, 0.3);
  const std::vector<std::string> tor = lines_of(dir_.read("fixed.tor"));
  const std::vector<std::string> original = lines_of(dir_.read("worked.tor"));
  ASSERT_EQ(tor.size(), original.size());
  // The file keeps the designer's layout: the same lines but for the z values.
  for (std::size_t i = 0; i < tor.size(); ++i) {
    const bool node = i + 1 >= 14 && i + 1 < 14 + 62;
    if (!node) {
      EXPECT_EQ(tor[i], original[i]) << i + 1;
    } else {
      EXPECT_EQ(tor[i].substr(0, 23), original[i].substr(0, 23)) << i + 1;
      EXPECT_EQ(tor[i].substr(35), original[i].substr(35)) << i + 1;
    }
  }
  // Node 2 is the first zone's feed-side corner: 30 + 0 steps; node 4 the
  // second zone's: 30 + 0.5 x 0.41886 = 30.209.
  EXPECT_NE(tor[13 + 3].find("3.0209E+01"), std::string::npos) << tor[13 + 3];
  EXPECT_FALSE(dir_.read("fixed.stl").empty());
}

TEST_F(ShapeProgram, FeedChoices) {
  dir_.write("feed.csv", "theta,E dB,H dB\n0,0,0\n30,-10,-10\n90,-40,-40\n");
  struct Case {
    std::vector<std::string> feed;
    std::string figure;
  };
  for (const Case& c :
       {Case{{"--feed", "dipole"}, "Feed:"}, Case{{"--feed-q", "4,6"}, "Feed exponent q, H plane:"},
        Case{{"--feed-taper", "15"}, "Feed exponent q, E plane:"},
        Case{{"--feed-pattern", "feed.csv"}, "Feed:"}}) {
    std::vector<std::string> arguments = {"worked.tor", "--info", "--report", "worked.txt"};
    arguments.insert(arguments.end(), c.feed.begin(), c.feed.end());
    const zltest::ProcessResult result = shape(arguments);
    EXPECT_EQ(result.exit_status, 0) << c.feed.front() << result.err;
    EXPECT_NE(result.out.find(c.figure), std::string::npos) << c.feed.front();
    const double gain = number_after(result.out, "Predicted gain (designer's steps):");
    EXPECT_GT(gain, 20.0) << c.feed.front();
    EXPECT_LT(gain, 39.75) << c.feed.front();
  }
  // The dipole puts a twentieth of its power on the lens, which leaves its
  // gain less certain than the default feed's: by more than 1 dB, and the
  // warning says to run the lens full-wave.
  const zltest::ProcessResult dipole =
      shape({"worked.tor", "--info", "--report", "worked.txt", "--feed", "dipole"});
  EXPECT_GT(number_after(dipole.out, "Predicted gain uncertainty (designer's steps):"), 1.0);
  EXPECT_NE(dipole.err.find("; run the lens full-wave with --full-wave"), std::string::npos)
      << dipole.err;
  // The dipole's exponent lines are not there, and --feed-q 6 is 6 in both planes.
  EXPECT_NEAR(
      number_after(shape({"worked.tor", "--info", "--report", "worked.txt", "--feed-q", "6"}).out,
                   "Feed exponent q, H plane:"),
      6.0, 1e-9);
}

// A material without loss, given or not, makes every output the same to
// the byte. With a loss tangent the figures gain the dielectric loss of
// each lens after its transmission, in the layout of the others, and lose
// gain by it; the shares before it stay as they were. The meep script
// takes the loss tangent as its default.
TEST_F(ShapeProgram, LossTangent) {
  const auto outputs = [&](const std::string& stem, const std::vector<std::string>& loss) {
    std::vector<std::string> arguments = {
        "worked.tor",    "--report",    "worked.txt", "--info",       "--pattern", stem + ".svg",
        "--pattern-csv", stem + ".csv", "--html",     stem + ".html", "--meep",    stem + ".py"};
    arguments.insert(arguments.end(), loss.begin(), loss.end());
    const zltest::ProcessResult result = shape(arguments);
    EXPECT_EQ(result.exit_status, 0) << result.err;
    std::vector<std::string> made = {result.out, result.err};
    for (const char* suffix : {".svg", ".csv", ".html", ".py"})
      made.push_back(dir_.read(stem + suffix));
    return made;
  };
  const std::vector<std::string> lossless = outputs("lossless", {});
  EXPECT_EQ(outputs("zero", {"--loss-tangent", "0"}), lossless);
  EXPECT_EQ(lossless[0].find("dielectric loss"), std::string::npos);

  const std::vector<std::string> lossy = outputs("lossy", {"--loss-tangent=0.01"});
  EXPECT_EQ(lossy[1], lossless[1]);
  // The lossless figures' lines, each as long as before, and two more.
  const std::vector<std::string> before = lines_of(lossless[0]);
  const std::vector<std::string> after = lines_of(lossy[0]);
  ASSERT_EQ(after.size(), before.size() + 2);
  std::size_t added = 0;
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (after[i].starts_with("  dielectric loss: not absorbed (")) {
      EXPECT_TRUE(after[i - 1 - added].starts_with("  transmission through both faces (") ||
                  added == 1)
          << after[i];
      EXPECT_EQ(after[i].size(), before[i - 1 - added].size()) << after[i];
      ++added;
      continue;
    }
    const std::string& line = before[i - added];
    EXPECT_EQ(after[i].substr(0, after[i].find(':')), line.substr(0, line.find(':')));
    EXPECT_EQ(after[i].size(), line.size()) << after[i];
    if (line.starts_with("  spillover") || line.starts_with("  rim side") ||
        line.starts_with("  transmission")) {
      EXPECT_EQ(after[i], line);
    }
  }
  EXPECT_EQ(added, 2u);
  // Through the worked example's 0.81 to 1.76 thick zones of index 1.597,
  // one pass keeps exp(-2 pi 1.597 0.01 t) = 90.3 % to 83.8 % of the power.
  for (const char* lens : {"designer's steps", "lambda/P steps"}) {
    const std::string label = std::string("not absorbed (") + lens + "):";
    EXPECT_GT(number_after(lossy[0], label), 83.0) << lens;
    EXPECT_LT(number_after(lossy[0], label), 91.0) << lens;
    const std::string gain = std::string("Predicted gain (") + lens + "):";
    const double lost = number_after(lossless[0], gain) - number_after(lossy[0], gain);
    EXPECT_GT(lost, 0.3) << lens;
    EXPECT_LT(lost, 0.8) << lens;
  }
  EXPECT_NE(lossy[4].find("<td>Loss tangent</td><td class=\"number\">0.01</td>"),
            std::string::npos);
  EXPECT_NE(lossy[5].find("\nLOSS_TANGENT = 0.01\n"), std::string::npos);
  EXPECT_NE(lossless[5].find("\nLOSS_TANGENT = 0\n"), std::string::npos);
}

TEST_F(ShapeProgram, BadFeedTable) {
  struct Case {
    std::string text;
    std::string message;
  };
  for (const Case& c :
       {Case{"0,0,0\n10,x,0\n", "feed.csv:2: expected 3 or 4 numbers separated by commas"},
        Case{"5,0,0\n", "feed.csv:1: expected the first angle to be 0"},
        Case{"0,0,0\n10,-1,-1\n10,-2,-2\n",
             "feed.csv:3: expected an angle above the row before it"},
        Case{"0,0,0,0,0\n", "feed.csv:1: expected 3 or 4 numbers"},
        Case{"theta,e,h\n", "feed.csv:2: expected a row of angle, E dB and H dB"},
        // Amplitudes whose fields no double holds, and a phase beyond a
        // million degrees: once a run of -nan rows reported as success.
        Case{"0,0,0\n30,7001,0\n", "feed.csv:2: expected amplitudes from -3000 to 3000 dB"},
        Case{"0,0,0\n30,0,99999999999\n90,0,0\n",
             "feed.csv:2: expected amplitudes from -3000 to 3000 dB"},
        Case{"0,-7001,0\n", "feed.csv:1: expected amplitudes from -3000 to 3000 dB"},
        Case{"0,0,0,0\n30,0,0,1e300\n", "feed.csv:2: expected a phase from -1000000 to 1000000"}}) {
    dir_.write("feed.csv", c.text);
    const zltest::ProcessResult result =
        shape({"worked.tor", "--info", "--report", "worked.txt", "--feed-pattern", "feed.csv",
               "--corrected-steps", "--tor", "fixed.tor"});
    EXPECT_EQ(result.exit_status, 1) << c.text;
    EXPECT_TRUE(result.err.starts_with(c.message)) << result.err;
    EXPECT_EQ(result.out, "") << c.text;
    EXPECT_FALSE(dir_.exists("fixed.tor")) << c.text;
  }
}

// A feed table's level is its own affair: the same pattern 3000 dB up or
// down predicts the same figures, every one of them a finite number.
TEST_F(ShapeProgram, FeedTableLevelDoesNotMatter) {
  std::string figures[3];
  const double levels[] = {0.0, 3000.0, -2960.0};
  for (int i = 0; i < 3; ++i) {
    const double l = levels[i];
    dir_.write("feed.csv", "0," + std::to_string(l) + "," + std::to_string(l) + "\n60," +
                               std::to_string(l - 10) + "," + std::to_string(l - 12) + "\n90," +
                               std::to_string(l - 40) + "," + std::to_string(l - 40) + "\n");
    const zltest::ProcessResult result =
        shape({"worked.tor", "--info", "--report", "worked.txt", "--feed-pattern", "feed.csv"});
    ASSERT_EQ(result.exit_status, 0) << l << result.err;
    figures[i] = result.out;
  }
  EXPECT_EQ(figures[1], figures[0]);
  EXPECT_EQ(figures[2], figures[0]);
  EXPECT_EQ(figures[0].find("nan"), std::string::npos);
  EXPECT_EQ(figures[0].find("inf"), std::string::npos);
}

// Option values whose figures no number could hold are usage errors that
// name the range, before anything is read or written.
TEST_F(ShapeProgram, OptionsOutOfRange) {
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"--svg", "out.svg", "--svg-axial-scale", "1e308"},
        std::vector<std::string>{"--info", "--density", "1e308"}}) {
    std::vector<std::string> arguments = {"worked.tor"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const zltest::ProcessResult result = shape(arguments);
    EXPECT_EQ(result.exit_status, 2) << options.back();
    EXPECT_NE(result.err.find(options[options.size() - 2] + " needs a number"), std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("from 0.001 to 1000"), std::string::npos) << result.err;
    EXPECT_FALSE(dir_.exists("out.svg"));
  }
}

// The feed moved along the axis: an offset of zero predicts the lens as
// without one, to the last digit of every output, with the offset's line
// added to the figures; a sweep through zero holds the plain prediction's
// gains and finds the worked example's best offsets beyond the feed point
// (the lens of lambda/P steps at 0.60 mm, the designer's steps at 0.88
// mm); an offset that puts the feed at or past the lens is a usage error
// that makes nothing.
TEST_F(ShapeProgram, FeedOffsetAndDefocus) {
  const std::vector<std::string> plain = {"worked.tor", "--report", "worked.txt", "--info"};
  const zltest::ProcessResult at_feed_point = shape(plain);
  ASSERT_EQ(at_feed_point.exit_status, 0) << at_feed_point.err;
  std::vector<std::string> zero = plain;
  zero.insert(zero.end(), {"--feed-offset", "0", "--pattern-csv", "zero.csv"});
  const zltest::ProcessResult zero_offset = shape(zero);
  ASSERT_EQ(zero_offset.exit_status, 0) << zero_offset.err;
  EXPECT_EQ(zero_offset.err, at_feed_point.err);
  std::vector<std::string> lines = lines_of(zero_offset.out);
  const auto offset_line = std::ranges::find_if(
      lines, [](const std::string& line) { return line.starts_with("Feed offset:"); });
  ASSERT_NE(offset_line, lines.end());
  EXPECT_TRUE(offset_line->ends_with(" 0.0000 mm")) << *offset_line;
  lines.erase(offset_line);
  EXPECT_EQ(lines, lines_of(at_feed_point.out));
  make_with_warnings({"worked.tor", "--report", "worked.txt", "--pattern-csv", "plain.csv"});
  EXPECT_EQ(dir_.read("zero.csv"), dir_.read("plain.csv"));

  std::vector<std::string> sweep = plain;
  sweep.insert(sweep.end(), {"--defocus", "-3:3", "--defocus-csv", "sweep.csv"});
  const zltest::ProcessResult swept = shape(sweep);
  ASSERT_EQ(swept.exit_status, 0) << swept.err;
  EXPECT_EQ(swept.out.substr(0, at_feed_point.out.size()), at_feed_point.out);
  EXPECT_NEAR(number_after(swept.out, "Best feed offset (lambda/P steps)"), -0.87, 0.01);
  EXPECT_NEAR(number_after(swept.out, "Best feed offset (designer's steps)"), -0.57, 0.01);
  EXPECT_GT(number_after(swept.out, "Gain at best feed offset (designer's steps)"),
            number_after(at_feed_point.out, "Predicted gain (designer's steps)"));
  const std::vector<std::string> rows = lines_of(dir_.read("sweep.csv"));
  ASSERT_EQ(rows.size(), 22u);
  EXPECT_EQ(rows[0], "feed_offset_mm,designed_gain_dbi,ideal_step_gain_dbi");
  EXPECT_TRUE(rows[1].starts_with("-3.0000,")) << rows[1];
  EXPECT_TRUE(rows[21].starts_with("3.0000,")) << rows[21];
  ASSERT_TRUE(rows[11].starts_with("0.0000,")) << rows[11];
  const double designed_at_zero = std::strtod(rows[11].c_str() + rows[11].find(',') + 1, nullptr);
  EXPECT_NEAR(designed_at_zero,
              number_after(at_feed_point.out, "Predicted gain (designer's steps)"), 0.005);

  // The feed moved 0.5 mm out: the predicted gain of the designer's steps
  // is the sweep's at that offset, and the meep script takes the offset as
  // its default.
  std::vector<std::string> moved = {"worked.tor",    "--report", "worked.txt", "--info",
                                    "--feed-offset", "0.5",      "--meep",     "moved.py"};
  const zltest::ProcessResult moved_run = shape(moved);
  ASSERT_EQ(moved_run.exit_status, 0) << moved_run.err;
  EXPECT_NE(dir_.read("moved.py").find("\nFEED_OFFSET = 0.5\n"), std::string::npos);
  std::vector<std::string> half_sweep = plain;
  half_sweep.insert(half_sweep.end(), {"--defocus", "0:0.5:2", "--defocus-csv", "half.csv"});
  make_with_warnings(half_sweep);
  const std::vector<std::string> half_rows = lines_of(dir_.read("half.csv"));
  ASSERT_EQ(half_rows.size(), 3u);
  EXPECT_NEAR(std::strtod(half_rows[2].c_str() + half_rows[2].find(',') + 1, nullptr),
              number_after(moved_run.out, "Predicted gain (designer's steps)"), 0.0051);

  // Zone 0's feed-side face lies 30 mm from the feed point.
  for (const auto& [options, message] :
       std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--feed-offset", "-30"},
            "--feed-offset needs an offset above -30.0000 mm for this lens, whose nearest zone "
            "face lies 30.0000 mm from the feed point, not -30"},
           {{"--feed-offset", "-45.5", "--meep", "out.py"},
            "--feed-offset needs an offset above -30.0000 mm for this lens, whose nearest zone "
            "face lies 30.0000 mm from the feed point, not -45.5"},
           {{"--defocus", "-31:0", "--defocus-csv", "out.csv"},
            "--defocus needs an offset above -30.0000 mm for this lens, whose nearest zone face "
            "lies 30.0000 mm from the feed point, not -31"},
           {{"--feed-offset", "nan"},
            "--feed-offset needs a finite number in the tor file's length unit, not \"nan\""}}) {
    std::vector<std::string> arguments = {"worked.tor", "--report", "worked.txt", "--svg",
                                          "out.svg"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const zltest::ProcessResult result = shape(arguments);
    EXPECT_EQ(result.exit_status, 2) << message;
    EXPECT_EQ(result.err, "zonelens-shape: " + message + "; see zonelens-shape --help\n");
    for (const char* out : {"out.svg", "out.py", "out.csv"}) EXPECT_FALSE(dir_.exists(out));
  }
}

// More than one full-wave process needs mpirun and meep's MPI build: a
// usage error, before anything is read, on a machine without them.
TEST_F(ShapeProgram, FullWaveProcessesNeedTheMpiBuild) {
  std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
  for (std::string folder; std::getline(path, folder, ':');) {
    if (!folder.empty() && ::access((folder + "/mpirun").c_str(), X_OK) == 0) {
      GTEST_SKIP() << "mpirun is installed";
    }
  }
  const zltest::ProcessResult result =
      shape({"missing.tor", "--report", "worked.txt", "--info", "--full-wave", "designed",
             "--full-wave-processes", "2"});
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_EQ(result.err,
            "zonelens-shape: --full-wave-processes 2 needs mpirun and meep's MPI build "
            "(python3-meep-openmpi); without them give 1; see zonelens-shape --help\n");
  EXPECT_EQ(result.out, "");
}

// The answers for one design of the worked example's size with
// `permittivity`, exported to `tor` (none when empty), and whether another
// design follows.
std::string design_answers(const std::string& permittivity, const std::string& tor, bool another) {
  std::string answers = permittivity + "\n15 30\n1\n4\n0.5\n0.5\n";
  answers += tor.empty() ? "0\n" : "1\n" + tor + "\n3\n0.0\n";
  return answers + (another ? "1\n" : "0\n");
}

TEST_F(ShapeProgram, ReportMustHoldTheExportedDesign) {
  // A permittivity of 0.5 gives the same zone radii, diameter and feed
  // distance as the worked example's 2.55, with other faces.
  zltest::ScratchDir designs;
  ASSERT_EQ(zltest::run_with_answer_file(designs, "half.txt\n" + design_answers("0.5", "", false))
                .exit_status,
            0);
  ASSERT_EQ(zltest::run_with_answer_file(designs, "first.txt\n" + design_answers("0.5", "", true) +
                                                      design_answers("2.55", "first.tor", false))
                .exit_status,
            0);
  ASSERT_EQ(zltest::run_with_answer_file(designs, "last.txt\n" +
                                                      design_answers("2.55", "last.tor", true) +
                                                      design_answers("0.5", "", false))
                .exit_status,
            0);
  for (const char* name : {"half.txt", "first.txt", "last.txt", "first.tor", "last.tor"}) {
    dir_.write(name, designs.read(name));
  }
  dir_.write("out.svg", "kept");
  const zltest::ProcessResult refused =
      shape({"worked.tor", "--svg", "out.svg", "--info", "--report", "half.txt"});
  EXPECT_EQ(refused.exit_status, 1);
  EXPECT_EQ(refused.err,
            "half.txt:16: expected zone 0 of the tor file's design, with the aperture z 31.757 "
            "of node 61\n");
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(dir_.read("out.svg"), "kept");

  // In a report of both designs, in either order, the export's is found.
  const zltest::ProcessResult alone = shape({"worked.tor", "--info", "--report", "worked.txt"});
  ASSERT_EQ(alone.exit_status, 0) << alone.err;
  for (const auto& [tor, report] :
       {std::pair{"first.tor", "first.txt"}, std::pair{"last.tor", "last.txt"}}) {
    EXPECT_EQ(dir_.read(tor), dir_.read("worked.tor"));
    const zltest::ProcessResult found = shape({tor, "--info", "--report", report});
    EXPECT_EQ(found.exit_status, 0) << found.err;
    EXPECT_EQ(found.out, alone.out) << report;
  }
}

// A picture read from a binary PPM (P6) file.
struct Image {
  int width = 0;
  int height = 0;
  std::string pixels;

  using Colour = std::tuple<int, int, int>;
  Colour at(int x, int y) const {
    const std::size_t i = 3 * (static_cast<std::size_t>(y) * width + x);
    return {static_cast<unsigned char>(pixels[i]), static_cast<unsigned char>(pixels[i + 1]),
            static_cast<unsigned char>(pixels[i + 2])};
  }
};

Image read_ppm(const std::string& bytes) {
  Image image;
  std::istringstream in(bytes);
  std::string magic;
  int maximum = 0;
  in >> magic >> image.width >> image.height >> maximum;
  in.get();
  EXPECT_EQ(magic, "P6");
  EXPECT_EQ(maximum, 255);
  image.pixels = bytes.substr(static_cast<std::size_t>(in.tellg()));
  EXPECT_EQ(image.pixels.size(), 3u * image.width * image.height);
  return image;
}

bool near_white(Image::Colour c) {
  return std::get<0>(c) > 245 && std::get<1>(c) > 245 && std::get<2>(c) > 245;
}

bool dark(Image::Colour c) {
  return std::get<0>(c) < 100 && std::get<1>(c) < 100 && std::get<2>(c) < 100;
}

int distance(Image::Colour a, Image::Colour b) {
  return std::abs(std::get<0>(a) - std::get<0>(b)) + std::abs(std::get<1>(a) - std::get<1>(b)) +
         std::abs(std::get<2>(a) - std::get<2>(b));
}

TEST_F(ShapeProgram, SvgRendersTheLensWhereItShouldBe) {
  make({"worked.tor", "--svg", "worked.svg"});
  const std::string svg = dir_.read("worked.svg");
  EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\""),
            std::string::npos);
  EXPECT_NE(svg.find(" viewBox=\"0 0 "), std::string::npos);
  ASSERT_EQ(
      run("/usr/bin/rsvg-convert", {"--zoom", "2", "-o", "worked.png", "worked.svg"}).exit_status,
      0);
  ASSERT_EQ(run("/usr/bin/pngtopam", {"worked.png"}, "worked.ppm").exit_status, 0);
  const Image image = read_ppm(dir_.read("worked.ppm"));

  // The lens's fill is the commonest colour that is not the background.
  std::map<Image::Colour, int> counts;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (!near_white(image.at(x, y))) ++counts[image.at(x, y)];
    }
  }
  const Image::Colour fill =
      std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
      })->first;
  // The fill's bounds lie half a stroke inside the outline, the bounds of
  // all ink around it (away from the axis and its label, and from the feed
  // point and the focal distance to the left) half a stroke outside: the
  // outline lies midway.
  struct Bounds {
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
    void add(int x, int y) {
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  };
  Bounds filled, inked;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.at(x, y) == fill) filled.add(x, y);
    }
  }
  const int middle = (filled.top + filled.bottom) / 2;
  const int near_left = filled.left - 20;
  const int near_right = filled.right + 20;
  for (int y = filled.top - 10; y <= filled.bottom + 10; ++y) {
    if (std::abs(y - middle) <= 40) continue;
    for (int x = near_left; x <= near_right; ++x) {
      if (!near_white(image.at(x, y))) inked.add(x, y);
    }
  }
  const double left = (filled.left + inked.left) / 2.0;
  const double right = (filled.right + inked.right) / 2.0;
  const double top = (filled.top + inked.top) / 2.0;
  const double bottom = (filled.bottom + inked.bottom) / 2.0;
  // To scale: the section is 2 x 15.462 high and 31.757 - 30 wide.
  EXPECT_NEAR((bottom - top) / (right - left), 30.924 / 1.757, 0.5);
  EXPECT_GT(bottom - top, 500);

  // Where a point of the lens's section falls in the picture, from the
  // section's corners: z runs across from 30, the radius up and down from
  // the axis in the middle.
  const double axis_y = (top + bottom) / 2.0;
  auto x_of = [&](double z) {
    return int(std::lround(left + (z - 30.0) / 1.757 * (right - left)));
  };
  auto y_of = [&](double radius) {
    return int(std::lround(axis_y - radius / 15.462 * (bottom - top) / 2.0));
  };
  for (const int side : {1, -1}) {
    // Material at mid-thickness: in zone 0, in zone 3, and in zone 4,
    // where the cycle of steps starts again at the full thickness.
    EXPECT_EQ(image.at(x_of(30.878), y_of(side * 1.94)), fill);
    EXPECT_EQ(image.at(x_of(30.878), y_of(side * 8.28)), fill);
    EXPECT_EQ(image.at(x_of(30.878), y_of(side * 7.28)), fill);
    // No material: zone 3 (radius 6.75 to 7.81) is stepped in on both
    // faces, to 30.471 on the feed side and 31.285 on the aperture side;
    // nor beyond the rim.
    EXPECT_TRUE(near_white(image.at(x_of(30.235), y_of(side * 7.28))));
    EXPECT_TRUE(near_white(image.at(x_of(31.521), y_of(side * 7.28))));
    EXPECT_TRUE(near_white(image.at(x_of(30.878), y_of(side * 16.2))));
  }

  // The two surfaces are drawn in two colours, neither the fill's: the
  // first ink met from the left on zone 0's row, and from the right.
  auto surface_colour = [&](int y, int from, int step) {
    int x = from;
    while (near_white(image.at(x, y))) x += step;
    return image.at(x + step, y);
  };
  const Image::Colour feed = surface_colour(y_of(1.94), near_left, 1);
  const Image::Colour aperture = surface_colour(y_of(1.94), near_right, -1);
  EXPECT_GT(distance(feed, aperture), 100);
  EXPECT_GT(distance(feed, fill), 100);
  EXPECT_GT(distance(aperture, fill), 100);
  EXPECT_EQ(surface_colour(y_of(-1.94), near_left, 1), feed);
  EXPECT_EQ(surface_colour(y_of(-1.94), near_right, -1), aperture);

  // The feed point, drawn to the same scale 30 to the left of the lens on
  // the axis, in a colour of its own (#7048e8), and the focal distance's
  // dimension line in that colour below the axis, from the feed to the
  // lens: found on some row within 20 units (40 pixels) below the axis at
  // a quarter, a half and three quarters of the way.
  // Thirty lengths to the left is measured with the scale of the diameter,
  // which the picture gives to a pixel in a thousand.
  const double pixels_per_length = (bottom - top) / 30.924;
  auto far_x_of = [&](double z) { return int(std::lround(left + (z - 30.0) * pixels_per_length)); };
  const Image::Colour violet{0x70, 0x48, 0xe8};
  const int axis_row = int(std::lround(axis_y));
  EXPECT_LT(distance(image.at(far_x_of(0.0), axis_row), violet), 30);
  for (const int beside : {-12, 12}) {
    EXPECT_GT(distance(image.at(far_x_of(0.0) + beside, axis_row + 3), violet), 100) << beside;
  }
  for (const double z : {7.5, 15.0, 22.5}) {
    bool on_line = false;
    for (int y = axis_row + 2; y <= axis_row + 40; ++y) {
      on_line = on_line || distance(image.at(far_x_of(z), y), violet) < 30;
    }
    EXPECT_TRUE(on_line) << z;
  }

  // The axis is dashed: dark dashes and gaps on its row left of the lens.
  int dashes = 0, gaps = 0;
  for (int y = int(axis_y) - 1; y <= int(axis_y) + 1; ++y) {
    int row_dark = 0, row_gaps = 0;
    for (int x = 0; x < filled.left - 8; ++x) {
      const bool ink = dark(image.at(x, y));
      row_dark += ink;
      row_gaps += ink != dark(image.at(x + 1, y)) && !ink;
    }
    if (row_dark > dashes) std::tie(dashes, gaps) = std::tie(row_dark, row_gaps);
  }
  EXPECT_GT(dashes, 20);
  EXPECT_GT(gaps, 2);

  // The scale bar below the lens is as long as its label says, at the
  // lens's own scale: the longest dark run on a row below the lens.
  // Its label is the text that is a number and the unit alone.
  double bar_length = 0.0;
  for (std::size_t end = svg.find(" mm</text>"); end != std::string::npos;
       end = svg.find(" mm</text>", end + 1)) {
    const std::size_t start = svg.rfind('>', end) + 1;
    const std::string label = svg.substr(start, end - start);
    if (label.find_first_not_of("0123456789.") == std::string::npos) {
      bar_length = std::stod(label);
    }
  }
  ASSERT_GT(bar_length, 0.0);
  int longest = 0;
  for (int y = inked.bottom + 1; y < image.height; ++y) {
    for (int x = 0, run_length = 0; x < image.width; ++x) {
      run_length = dark(image.at(x, y)) ? run_length + 1 : 0;
      longest = std::max(longest, run_length);
    }
  }
  EXPECT_NEAR(longest, bar_length / 30.924 * (bottom - top), 8.0);
}

// Cells of a comma-separated row.
std::vector<std::string> cells_of(const std::string& row) {
  std::vector<std::string> cells;
  std::istringstream in(row);
  for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
  return cells;
}

// The pattern table and plot of the worked example: a row per angle from
// the axis to 180 degrees, the on-axis gains the forward gains that --info
// prints (the same in both planes on the axis), the two lenses' columns
// swapped by --corrected-steps, and a plot that renders.
TEST_F(ShapeProgram, PatternTableAndPlot) {
  const zltest::ProcessResult result = shape({"worked.tor", "--report", "worked.txt", "--info",
                                              "--pattern-csv", "p.csv", "--pattern", "p.svg"});
  ASSERT_EQ(result.exit_status, 0) << result.err;
  const std::vector<std::string> rows = lines_of(dir_.read("p.csv"));
  ASSERT_GT(rows.size(), 100u);
  EXPECT_EQ(rows[0],
            "angle_deg,designed_e_plane_dbi,designed_h_plane_dbi,ideal_step_e_plane_dbi,"
            "ideal_step_h_plane_dbi");
  double previous = -1.0;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::vector<std::string> cells = cells_of(rows[i]);
    ASSERT_EQ(cells.size(), 5u) << rows[i];
    const double angle = std::stod(cells[0]);
    EXPECT_GT(angle, previous) << rows[i];
    previous = angle;
  }
  EXPECT_EQ(cells_of(rows[1])[0], "0.000");
  EXPECT_NEAR(previous, 180.0, 1e-9);
  const std::vector<std::string> axis = cells_of(rows[1]);
  EXPECT_EQ(axis[1], axis[2]);
  EXPECT_EQ(axis[3], axis[4]);
  EXPECT_NEAR(std::stod(axis[1]), number_after(result.out, "Predicted gain (designer's steps):"),
              0.0051);
  EXPECT_NEAR(std::stod(axis[3]), number_after(result.out, "Predicted gain (lambda/P steps):"),
              0.0051);

  make_with_warnings({"worked.tor", "--report", "worked.txt", "--corrected-steps", "--pattern-csv",
                      "corrected.csv"});
  const std::vector<std::string> corrected = lines_of(dir_.read("corrected.csv"));
  ASSERT_EQ(corrected.size(), rows.size());
  EXPECT_EQ(corrected[0],
            "angle_deg,corrected_e_plane_dbi,corrected_h_plane_dbi,designed_e_plane_dbi,"
            "designed_h_plane_dbi");
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::vector<std::string> was = cells_of(rows[i]);
    EXPECT_EQ(cells_of(corrected[i]),
              (std::vector<std::string>{was[0], was[3], was[4], was[1], was[2]}))
        << rows[i];
  }

  ASSERT_EQ(run("/usr/bin/rsvg-convert", {"-o", "p.png", "p.svg"}).exit_status, 0);
  ASSERT_EQ(run("/usr/bin/pngtopam", {"p.png"}, "p.ppm").exit_status, 0);
  const Image image = read_ppm(dir_.read("p.ppm"));
  EXPECT_EQ(image.width, 760);
  EXPECT_EQ(image.height, 580);
  // The H-plane cut (#c2255c) is drawn over the E plane's, which lies
  // under it on the axis of this round lens.
  int h_plane = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      h_plane += distance(image.at(x, y), {0xc2, 0x25, 0x5c}) < 40;
    }
  }
  EXPECT_GT(h_plane, 1000);
}

// The band of the worked example: --info with it is --info without it and
// the band's lines after, in the same layout; the band's table holds a row
// per frequency whose gains at the design frequency are the prediction's;
// the plot renders; the page adds the band's plot and headline rows; the
// meep script's default band is the one asked for; the warnings stay those
// of the design frequency.
TEST_F(ShapeProgram, BandOfTheWorkedExample) {
  const std::vector<std::string> plain = {"worked.tor", "--report", "worked.txt", "--info"};
  std::vector<std::string> banded = plain;
  banded.insert(banded.end(), {"--band", "0.8:1.2:41", "--band-csv", "b.csv", "--band-svg", "b.svg",
                               "--html", "page.html", "--meep", "band.py"});
  const zltest::ProcessResult without = shape(plain);
  const zltest::ProcessResult with = shape(banded);
  ASSERT_EQ(with.exit_status, 0) << with.err;
  EXPECT_EQ(with.err, without.err);
  const std::vector<std::string> lines = lines_of(with.out);
  const std::vector<std::string> before = lines_of(without.out);
  ASSERT_EQ(lines.size(), before.size() + 8u);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), lines.begin()));
  const std::size_t value_column = before.back().find("90.00");
  const std::vector<std::string> band(lines.begin() + before.size(), lines.end());
  const char* const labels[] = {"Peak gain in band (designer's steps):",
                                "Peak gain in band (lambda/P steps):",
                                "Frequency of peak gain / design (designer's steps):",
                                "Frequency of peak gain / design (lambda/P steps):",
                                "1 dB gain bandwidth (designer's steps):",
                                "1 dB gain bandwidth (lambda/P steps):",
                                "3 dB gain bandwidth (designer's steps):",
                                "3 dB gain bandwidth (lambda/P steps):"};
  for (std::size_t i = 0; i < band.size(); ++i) {
    EXPECT_TRUE(band[i].starts_with(labels[i])) << band[i];
    // The decimal point in the column of the others'.
    EXPECT_EQ(band[i].find('.', std::string(labels[i]).size()), value_column + 2) << band[i];
  }
  // The lambda/P steps peak above the design frequency once the wave
  // through the two stepped faces is counted, the designer's (whose steps
  // delay less than lambda/P) above them.
  EXPECT_GT(number_after(with.out, "Peak gain in band (lambda/P steps):"),
            number_after(with.out, "Predicted gain (lambda/P steps):"));
  EXPECT_EQ(number_after(with.out, "Frequency of peak gain / design (lambda/P steps):"), 1.06);
  EXPECT_GT(number_after(with.out, "Frequency of peak gain / design (designer's steps):"),
            number_after(with.out, "Frequency of peak gain / design (lambda/P steps):"));
  EXPECT_GT(number_after(with.out, "3 dB gain bandwidth (designer's steps):"),
            number_after(with.out, "1 dB gain bandwidth (designer's steps):"));

  const std::vector<std::string> rows = lines_of(dir_.read("b.csv"));
  ASSERT_EQ(rows.size(), 42u);
  EXPECT_EQ(rows[0],
            "relative_frequency,frequency_ghz,designed_gain_dbi,ideal_step_gain_dbi,"
            "designed_aperture_efficiency_percent,ideal_step_aperture_efficiency_percent");
  // A wavelength of 1 mm: 299.792 GHz at the design frequency.
  const std::vector<std::string> design = cells_of(rows[21]);
  ASSERT_EQ(design.size(), 6u);
  EXPECT_EQ(design[0], "1.0000");
  EXPECT_EQ(design[1], "299.792");
  EXPECT_NEAR(std::stod(design[2]), number_after(with.out, "Predicted gain (designer's steps):"),
              0.0051);
  EXPECT_NEAR(std::stod(design[4]),
              number_after(with.out, "Aperture efficiency (designer's steps):"), 0.0051);
  EXPECT_EQ(cells_of(rows[1])[0], "0.8000");
  EXPECT_EQ(cells_of(rows[41])[0], "1.2000");

  ASSERT_EQ(run("/usr/bin/rsvg-convert", {"-o", "b.png", "b.svg"}).exit_status, 0);
  const std::string page = dir_.read("page.html");
  EXPECT_NE(page.find("<h2>Predicted gain against frequency</h2>"), std::string::npos);
  EXPECT_NE(page.find("<tr><td>1 dB gain bandwidth</td>"), std::string::npos);
  EXPECT_NE(dir_.read("band.py").find("\nBAND = (0.8, 1.2, 41)  # the default of --band\n"),
            std::string::npos);
  // Without --band the page has neither.
  make_with_warnings({"worked.tor", "--report", "worked.txt", "--html", "plain.html"});
  const std::string plain_page = dir_.read("plain.html");
  EXPECT_EQ(plain_page.find("against frequency"), std::string::npos);
  EXPECT_EQ(plain_page.find("gain bandwidth"), std::string::npos);
}

// The design report page names the files, escaped for HTML, and holds the
// three drawings, the warnings and a row per zone. (The browser check
// loads it.)
TEST_F(ShapeProgram, DesignReportPage) {
  dir_.write("a&b <1>.tor", example_->read("worked.tor"));
  make_with_warnings(
      {"a&b <1>.tor", "--report", "worked.txt", "--html", "page.html", "--svg-axial-scale", "2"});
  const std::string page = dir_.read("page.html");
  EXPECT_TRUE(page.starts_with("<!DOCTYPE html>"));
  EXPECT_NE(page.find("<code>a&amp;b &lt;1&gt;.tor</code>"), std::string::npos);
  EXPECT_EQ(page.find("a&b"), std::string::npos);
  EXPECT_NE(page.find("<code>worked.txt</code>"), std::string::npos);
  std::size_t drawings = 0;
  for (std::size_t at = page.find("<svg "); at != std::string::npos;
       at = page.find("<svg ", at + 1)) {
    ++drawings;
  }
  EXPECT_EQ(drawings, 3u);
  EXPECT_NE(page.find(">Axial direction stretched 2 times; the scale bar measures radii</text>"),
            std::string::npos);
  EXPECT_NE(page.find("<li><span class=\"flag\">&#9873;</span> each thickness step of the "
                      "profile delays 67.51 degrees"),
            std::string::npos);
  // Zones 0 to 15, as the report's table gives them.
  EXPECT_NE(page.find("<tr><td class=\"number\">15</td><td class=\"number\">15.4616</td><td "
                      "class=\"number\">30.4712</td><td class=\"number\">31.2853</td><td "
                      "class=\"number\">0.8141</td></tr>\n</tbody>"),
            std::string::npos);
}

TEST_F(ShapeProgram, StlIsAClosedSolidOfThePappusVolume) {
  make({"worked.tor", "--stl", "worked.stl"});
  const zltest::ProcessResult admesh = run("/usr/bin/admesh", {"worked.stl"});
  ASSERT_EQ(admesh.exit_status, 0) << admesh.err;
  const std::string& report = admesh.out;
  EXPECT_NE(report.find("No holes need to be filled."), std::string::npos) << report;
  for (const char* zero : {"Facets with 1 disconnected edge", "Facets with 2 disconnected edges",
                           "Facets with 3 disconnected edges", "Total disconnected facets",
                           "Degenerate facets", "Edges fixed", "Facets removed", "Facets added",
                           "Facets reversed", "Backwards edges", "Normals fixed"}) {
    EXPECT_EQ(number_after(report, zero), 0.0) << zero;
  }
  EXPECT_EQ(number_after(report, "Number of parts"), 1.0);
  // 60 corners (nodes 31 and 32 lie on the rim between nodes 30 and 33),
  // so 60 profile segments: one along the axis with no facets, two fans of
  // 1 facet where the profile leaves and meets the axis, and 57 bands of 2:
  // 116 facets in each of the 50 segments of the turn, 5800.
  EXPECT_EQ(number_after(report, "Number of facets"), 5800.0);
  // In millimetres, as the file's unit is: the rim radius and the faces.
  EXPECT_NEAR(number_after(report, "Max X"), 15.462, 1e-5);
  EXPECT_NEAR(number_after(report, "Min Z"), 30.0, 1e-5);
  EXPECT_NEAR(number_after(report, "Max Z"), 31.757, 1e-5);
  // The inscribed 50-gon covers 50 sin(2 pi / 50) / (2 pi) = 0.9973709 of
  // the circle: 987.841 x 0.9973709 = 985.244 mm^3.
  EXPECT_NEAR(number_after(report, "Volume"), kWorkedVolume * 0.9973709, 0.01);
}

TEST_F(ShapeProgram, StlIsInMillimetresWhateverTheFilesUnit) {
  std::vector<std::string> lines = lines_of(dir_.read("worked.tor"));
  lines[140] = "  length_unit      : in";
  dir_.write("inches.tor", file_of(lines));
  make({"inches.tor", "--stl", "inches.stl", "--segments", "12"});
  const zltest::ProcessResult admesh = run("/usr/bin/admesh", {"inches.stl"});
  // 31.757 in and 15.462 in.
  EXPECT_NEAR(number_after(admesh.out, "Max Z"), 806.6278, 1e-3);
  EXPECT_NEAR(number_after(admesh.out, "Max X"), 392.7348, 1e-3);
  EXPECT_EQ(number_after(admesh.out, "Number of facets"), 116.0 * 12);
  EXPECT_EQ(number_after(admesh.out, "Backwards edges"), 0.0);
}

// The corners the profile should have: the nodes of the tor file, read
// here from their columns, but for nodes 31 and 32, which lie on the rim
// between nodes 30 and 33.
std::vector<std::pair<std::string, std::string>> expected_corners(const std::string& tor) {
  const std::vector<std::string> lines = lines_of(tor);
  std::vector<std::pair<std::string, std::string>> corners;
  for (int node = 1; node <= 62; ++node) {
    if (node == 31 || node == 32) continue;
    const std::string& line = lines[13 + node - 1];
    auto decimal = [](const std::string& field) {
      std::ostringstream text;
      text << std::strtod(field.c_str(), nullptr);
      return text.str();
    };
    corners.push_back({decimal(line.substr(39, 12)), decimal(line.substr(23, 12))});
  }
  return corners;
}

TEST_F(ShapeProgram, OpenemsGeometryLoadsInCsxcad) {
  make({"worked.tor", "--openems", "worked.xml"});
  const zltest::ProcessResult python =
      run(kPython,
          {"-c",
           "import sys, CSXCAD\n"
           "csx = CSXCAD.ContinuousStructure()\n"
           "error = csx.ReadFromXML(sys.argv[1])\n"
           "if error: sys.exit('ReadFromXML: ' + error)\n"
           "print('delta unit', csx.GetGrid().GetDeltaUnit())\n"
           "for p in csx.GetAllProperties():\n"
           "  print('material', p.GetName(), p.GetMaterialProperty('epsilon'))\n"
           "  for primitive in p.GetAllPrimitives():\n"
           "    print('rotpoly', primitive.GetNormDir(), primitive.GetRotAxisDir(),\n"
           "          primitive.GetAngle())\n"
           "    points = [[1.94, 0, 30.878], [5.1477, 5.1477, 30.878], [0, -8.28, 30.878],\n"
           "              [7.28, 0, 30.235], [0, 7.28, 31.521], [0, 16.2, 30.878]]\n"
           "    print('inside', *[csx.GetPropertyByCoordPriority(p) is not None for p in points])\n"
           "    for r, z in zip(*primitive.GetCoords()):\n"
           "      print('%g %g' % (r, z))\n",
           "worked.xml"});
  ASSERT_EQ(python.exit_status, 0) << python.err;
  const std::vector<std::string> lines = lines_of(python.out);
  ASSERT_GE(lines.size(), 5u) << python.out;
  EXPECT_EQ(lines[0], "delta unit 0.001");
  EXPECT_EQ(lines[1], "material lens 2.55");
  // The polygon lies in the y-z plane (normal x, 0) and turns about z (2)
  // through a full turn.
  EXPECT_EQ(lines[2], "rotpoly 0 2 (0.0, 6.283185307179586)");
  // At z 30.878, mid-thickness, the material fills zone 0 (radius 1.94),
  // zone 3 at 45 degrees round the axis (radius 7.28) and zone 4 along -y
  // (radius 8.28); it leaves out zone 3's stepped-in parts of either face
  // (z 30.235 and 31.521) and all beyond the rim.
  EXPECT_EQ(lines[3], "inside True True True False False False");
  std::vector<std::pair<std::string, std::string>> read_back;
  for (std::size_t i = 4; i < lines.size(); ++i) {
    const std::size_t blank = lines[i].find(' ');
    read_back.push_back({lines[i].substr(0, blank), lines[i].substr(blank + 1)});
  }
  EXPECT_EQ(read_back, expected_corners(dir_.read("worked.tor")));
}

TEST_F(ShapeProgram, DxfReadsInEzdxf) {
  make({"worked.tor", "--dxf", "worked.dxf"});
  const zltest::ProcessResult python =
      run(kPython, {"-c",
                    "import sys, ezdxf\n"
                    "doc = ezdxf.readfile(sys.argv[1])\n"
                    "print(doc.dxfversion, doc.header['$INSUNITS'], len(doc.audit().errors))\n"
                    "for e in doc.modelspace():\n"
                    "  print(e.dxftype(), e.closed, len(e))\n"
                    "  for z, r in e.get_points('xy'):\n"
                    "    print('%g %g' % (r, z))\n",
                    "worked.dxf"});
  ASSERT_EQ(python.exit_status, 0) << python.err;
  const std::vector<std::string> lines = lines_of(python.out);
  ASSERT_GE(lines.size(), 2u) << python.out;
  EXPECT_EQ(lines[0], "AC1015 4 0");  // $INSUNITS 4: millimetres
  EXPECT_EQ(lines[1], "LWPOLYLINE True 60");
  std::vector<std::pair<std::string, std::string>> read_back;
  for (std::size_t i = 2; i < lines.size(); ++i) {
    const std::size_t blank = lines[i].find(' ');
    read_back.push_back({lines[i].substr(0, blank), lines[i].substr(blank + 1)});
  }
  EXPECT_EQ(read_back, expected_corners(dir_.read("worked.tor")));
}

TEST_F(ShapeProgram, MeepScriptOfTheWorkedExample) {
  // The lens that a meep script defines: its name, wavelength, permittivity
  // and zone count, then its first five zones and its last, one a line.
  // Loaded as a module, the script defines its lens and runs nothing.
  const auto meep_lens_of = [&](const std::string& script) {
    const zltest::ProcessResult python =
        run(kPython, {"-c",
                      "import importlib.util, sys\n"
                      "spec = importlib.util.spec_from_file_location('lens', sys.argv[1])\n"
                      "lens = importlib.util.module_from_spec(spec)\n"
                      "spec.loader.exec_module(lens)\n"
                      "print(lens.LENS, lens.WAVELENGTH, lens.PERMITTIVITY, len(lens.ZONES))\n"
                      "for zone in lens.ZONES[:5] + lens.ZONES[-1:]:\n"
                      "  print(*zone)\n",
                      script});
    EXPECT_EQ(python.exit_status, 0) << python.err;
    // meep adds its own lines when the interpreter ends.
    std::vector<std::string> lines = lines_of(python.out);
    if (lines.size() > 7) lines.resize(7);
    return lines;
  };
  make({"worked.tor", "--meep", "worked.py", "--report", "worked.txt"});
  // Zones 0 to 14 from the axis to the rim, in the tor file's five digits;
  // zone 15 is the rim itself. Every cycle of four starts again at the
  // plate thickness.
  EXPECT_EQ(meep_lens_of("worked.py"), (std::vector<std::string>{
                                           "designed 1 2.55 15",
                                           "0 3.881 30 31.757",
                                           "3.881 5.5 30.157 31.599",
                                           "5.5 6.75 30.314 31.442",
                                           "6.75 7.8102 30.471 31.285",
                                           "7.8102 8.75 30 31.757",
                                           "14.908 15.462 30.314 31.442",
                                       }));
  // With steps of lambda/(P (n - 1)) = 0.41885, half on each face, the
  // thinnest zone is the minimum thickness 0.5.
  make({"worked.tor", "--meep", "corrected.py", "--report", "worked.txt", "--corrected-steps"});
  EXPECT_EQ(meep_lens_of("corrected.py"), (std::vector<std::string>{
                                              "corrected 1 2.55 15",
                                              "0 3.881 30 31.757",
                                              "3.881 5.5 30.209 31.547",
                                              "5.5 6.75 30.419 31.338",
                                              "6.75 7.8102 30.628 31.128",
                                              "7.8102 8.75 30 31.757",
                                              "14.908 15.462 30.419 31.338",
                                          }));
}

struct BadInput {
  const char* what;
  std::function<void(std::vector<std::string>& tor, std::vector<std::string>& report)> change;
  std::string message;
};

TEST_F(ShapeProgram, BadInputsMakeNoOutput) {
  // Lines of the worked export (n = 62): the nodes on 14 to 75, the
  // segments head on 76 to 78, segment j on 78 + j, the unit on 141.
  auto line = [](int number) { return static_cast<std::size_t>(number - 1); };
  const std::string node_layout =
      " in the layout 4X I5 '  \"ref(ZLOFF)+' 1P E12.4 '\"' 3X E12.4, or \"  ),\" after the "
      "last node";
  const std::vector<BadInput> cases = {
      {"nodes table missing", [&](auto& tor, auto&) { tor.erase(tor.begin() + line(12)); },
       "worked.tor:12: expected \"  nodes             : table\""},
      {"node out of order", [&](auto& tor, auto&) { tor[line(20)][8] = '8'; },
       "worked.tor:20: expected node 7" + node_layout},
      {"segment not joining node j to node j+1",
       [&](auto& tor, auto&) { tor[line(83)] = "          5     5     7  0   1   -1.0   0.0"; },
       "worked.tor:83: expected segment 5 joining node 5 to node 6: \"          5     5     6  "
       "0   1   -1.0   0.0\""},
      {"file cut short", [&](auto& tor, auto&) { tor.resize(100); },
       "worked.tor:101: expected segment 23 joining node 23 to node 24: \"         23    23    "
       "24  0   1   -1.0   0.0\""},
      {"unknown unit", [&](auto& tor, auto&) { tor[line(141)] = "  length_unit      : cm"; },
       "worked.tor:141: expected the length unit: \"  length_unit      : \" and in, ft, mm or "
       "\"m \""},
      {"last node off the axis",
       [&](auto& tor, auto&) {
         tor[line(75)] = "       62  \"ref(ZLOFF)+  3.1757E+01\"     1.0000E+00";
       },
       "worked.tor:75: expected the last node on the axis, at radius 0"},
      {"report of another design",
       [&](auto&, auto& report) { report[line(3)] = " Final diameter:         40.9233"; },
       "worked.txt: expected the summary of the tor file's design, with the final diameter "
       "30.9240 and the centre feed distance 30.0000"},
  };
  for (const BadInput& bad : cases) {
    std::vector<std::string> tor = lines_of(example_->read("worked.tor"));
    std::vector<std::string> report = lines_of(example_->read("worked.txt"));
    bad.change(tor, report);
    dir_.write("worked.tor", file_of(tor));
    dir_.write("worked.txt", file_of(report));
    dir_.write("out.svg", "kept");
    const zltest::ProcessResult result =
        shape({"worked.tor",  "--svg",         "out.svg",   "--stl",      "out.stl",
               "--dxf",       "out.dxf",       "--openems", "out.xml",    "--meep",
               "out.py",      "--info",        "--report",  "worked.txt", "--pattern",
               "pattern.svg", "--pattern-csv", "out.csv",   "--html",     "out.html"});
    EXPECT_EQ(result.exit_status, 1) << bad.what;
    EXPECT_EQ(result.err, bad.message + "\n") << bad.what;
    EXPECT_EQ(result.out, "") << bad.what;
    EXPECT_EQ(dir_.read("out.svg"), "kept") << bad.what;
    for (const char* made :
         {"out.stl", "out.dxf", "out.xml", "out.py", "pattern.svg", "out.csv", "out.html"}) {
      EXPECT_FALSE(dir_.exists(made)) << bad.what << ": " << made;
    }
  }
}

TEST_F(ShapeProgram, InputsThatCannotBeRead) {
  ASSERT_EQ(mkdir(dir_.file("folder.tor").c_str(), 0755), 0);
  for (const auto& [arguments, message] :
       std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"missing.tor", "--svg", "out.svg"},
            "missing.tor: cannot read: No such file or directory\n"},
           {{"folder.tor", "--svg", "out.svg"}, "folder.tor: cannot read: Is a directory\n"},
           {{"worked.tor", "--info", "--report", "missing.txt", "--svg", "out.svg"},
            "missing.txt: cannot read: No such file or directory\n"}}) {
    const zltest::ProcessResult result = shape(arguments);
    EXPECT_EQ(result.exit_status, 1);
    EXPECT_EQ(result.err, message);
    EXPECT_FALSE(dir_.exists("out.svg"));
  }
}

TEST_F(ShapeProgram, OutputThatCannotBeWritten) {
  const zltest::ProcessResult result = shape({"worked.tor", "--svg", "nowhere/out.svg"});
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.err, "nowhere/out.svg: cannot write: No such file or directory\n");
  zltest::ProcessOptions full;
  full.arguments = {"worked.tor", "--info"};
  full.working_dir = dir_.path();
  full.stdout_path = "/dev/full";
  const zltest::ProcessResult figures = zltest::run_process(full, kShape);
  EXPECT_EQ(figures.exit_status, 1);
  EXPECT_EQ(figures.err, "zonelens-shape: cannot write to standard output\n");
}

TEST_F(ShapeProgram, AllOutputsOrNone) {
  auto names = [&] {
    std::set<std::string> all;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      all.insert(entry.path().filename());
    }
    return all;
  };
  const std::set<std::string> inputs{"worked.tor", "worked.txt"};
  // The STL cannot be made: the SVG before it on the command line is not
  // made either, and no temporary stays behind.
  const zltest::ProcessResult failed =
      shape({"worked.tor", "--svg", "out.svg", "--stl", "/nonexistent/s.stl"});
  EXPECT_EQ(failed.exit_status, 1);
  EXPECT_EQ(failed.err, "/nonexistent/s.stl: cannot write: No such file or directory\n");
  EXPECT_EQ(names(), inputs);

  // An existing output is replaced only by a run that succeeds, and keeps
  // its permissions; a new one has 0666 less the umask.
  dir_.write("out.svg", "kept");
  ASSERT_EQ(chmod(dir_.file("out.svg").c_str(), 0604), 0);
  for (const char* stl : {"/nonexistent/s.stl", "nowhere/s.stl"}) {
    EXPECT_EQ(
        shape({"worked.tor", "--stl", stl, "--svg", "out.svg", "--dxf", "out.dxf"}).exit_status, 1);
    EXPECT_EQ(dir_.read("out.svg"), "kept");
  }
  const mode_t mask = umask(027);
  make({"worked.tor", "--svg", "out.svg", "--dxf", "out.dxf"});
  umask(mask);
  EXPECT_TRUE(dir_.read("out.svg").starts_with("<?xml"));
  EXPECT_TRUE(dir_.read("out.dxf").starts_with("0\nSECTION"));
  auto mode_of = [&](const char* name) {
    struct stat status {};
    EXPECT_EQ(stat(dir_.file(name).c_str(), &status), 0);
    return status.st_mode & 07777;
  };
  EXPECT_EQ(mode_of("out.svg"), 0604u);
  EXPECT_EQ(mode_of("out.dxf"), 0640u);
  EXPECT_EQ(names(), (std::set<std::string>{"out.dxf", "out.svg", "worked.tor", "worked.txt"}));
}

TEST_F(ShapeProgram, OutputsNeverNameAnInputOrEachOther) {
  namespace fs = std::filesystem;
  const std::string tor = dir_.read("worked.tor");
  dir_.write("existing.dxf", "dxf");
  fs::create_symlink("worked.tor", dir_.file("tor-link"));
  fs::create_hard_link(dir_.file("worked.tor"), dir_.file("tor-hard"));
  fs::create_symlink("existing.dxf", dir_.file("dxf-link"));
  fs::create_hard_link(dir_.file("existing.dxf"), dir_.file("dxf-hard"));
  fs::create_directory(dir_.file("sub"));
  for (const auto& [arguments, message] :
       std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"worked.tor", "--svg", "worked.tor"},
            "--svg \"worked.tor\" names the same file as the tor file \"worked.tor\""},
           {{"worked.tor", "--stl", "./sub/../worked.tor"},
            "--stl \"./sub/../worked.tor\" names the same file as the tor file \"worked.tor\""},
           {{"worked.tor", "--dxf", "tor-link"},
            "--dxf \"tor-link\" names the same file as the tor file \"worked.tor\""},
           {{"tor-link", "--openems", "tor-hard"},
            "--openems \"tor-hard\" names the same file as the tor file \"tor-link\""},
           {{"worked.tor", "--info", "--report", "worked.txt", "--svg", "worked.txt"},
            "--svg \"worked.txt\" names the same file as the report file \"worked.txt\""},
           {{"worked.tor", "--info", "--report", "worked.txt", "--feed-pattern", "feed.csv",
             "--svg", "feed.csv"},
            "--svg \"feed.csv\" names the same file as the feed pattern file "
            "\"feed.csv\""},
           {{"worked.tor", "--report", "worked.txt", "--corrected-steps", "--tor", "worked.tor"},
            "--tor \"worked.tor\" names the same file as the tor file \"worked.tor\""},
           {{"worked.tor", "--svg", "out", "--stl", "out"},
            "--stl \"out\" names the same file as --svg \"out\""},
           {{"worked.tor", "--dxf", "sub/out", "--openems", "sub/../sub/out"},
            "--openems \"sub/../sub/out\" names the same file as --dxf \"sub/out\""},
           {{"worked.tor", "--svg", "existing.dxf", "--dxf", "dxf-link"},
            "--dxf \"dxf-link\" names the same file as --svg \"existing.dxf\""},
           {{"worked.tor", "--svg", "dxf-hard", "--stl", "existing.dxf"},
            "--stl \"existing.dxf\" names the same file as --svg \"dxf-hard\""}}) {
    const zltest::ProcessResult result = shape(arguments);
    EXPECT_EQ(result.exit_status, 2) << message;
    EXPECT_EQ(result.err, "zonelens-shape: " + message + "; see zonelens-shape --help\n");
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(dir_.read("worked.tor"), tor) << message;
    EXPECT_EQ(dir_.read("worked.txt"), example_->read("worked.txt")) << message;
    EXPECT_EQ(dir_.read("existing.dxf"), "dxf") << message;
    EXPECT_FALSE(dir_.exists("out")) << message;
    EXPECT_FALSE(dir_.exists("sub/out")) << message;
  }
}

TEST_F(ShapeProgram, UsageErrorsInOneLine) {
  for (const auto& [arguments, message] :
       std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{}, "the tor file is missing"},
           {{"worked.tor", "--bogus"}, "unknown option --bogus"},
           {{"worked.tor", "--html", "out.stl"},
            "--html needs --report: the prediction takes the wavelength from the designer's "
            "report"},
           {{"worked.tor"},
            "nothing to make: give --svg, --stl, --dxf, --openems, --meep, --tor, "
            "--corrected-report, --info, --pattern, --pattern-csv, --band-csv, --band-svg, --html, "
            "--defocus-csv or --tolerance-csv"},
           {{"worked.tor", "--stl", "out.stl", "--segments", "2"},
            "--segments needs a whole number from 3 to 10000, not \"2\""},
           {{"worked.tor", "--stl", "out.stl", "--density", "1"}, "--density needs --info"}}) {
    const zltest::ProcessResult result = shape(arguments);
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.err, "zonelens-shape: " + message + "; see zonelens-shape --help\n");
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(dir_.exists("out.stl"));
  }
}

TEST_F(ShapeProgram, HelpAndVersion) {
  const zltest::ProcessResult help = shape({"--help"});
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: zonelens-shape LENS.tor [--svg OUT.svg]"));
  EXPECT_EQ(help.err, "");
  const zltest::ProcessResult version = shape({"--version"});
  EXPECT_EQ(version.exit_status, 0);
  EXPECT_EQ(version.out, "zonelens-shape 1.0.0\n");
}

// --angle-step puts the pattern table on an even grid to 180 degrees, of
// the same far field: the angles both grids hold have the same gains.
TEST_F(ShapeProgram, PatternTableOnAnEvenGrid) {
  make_with_warnings({"worked.tor", "--report", "worked.txt", "--pattern-csv", "own.csv"});
  make_with_warnings(
      {"worked.tor", "--report", "worked.txt", "--pattern-csv", "even.csv", "--angle-step", "0.5"});
  const std::vector<std::string> own = lines_of(dir_.read("own.csv"));
  const std::vector<std::string> even = lines_of(dir_.read("even.csv"));
  ASSERT_EQ(even.size(), 1u + 361u);
  EXPECT_EQ(even[0], own[0]);
  for (std::size_t i = 1; i < even.size(); ++i) {
    const std::vector<std::string> cells = cells_of(even[i]);
    ASSERT_EQ(cells.size(), 5u) << even[i];
    const std::size_t half_degrees = i - 1;
    EXPECT_EQ(cells[0], std::to_string(half_degrees / 2) + (half_degrees % 2 ? ".500" : ".000"))
        << even[i];
  }
  // On the axis and at 180 degrees, the first and last rows of both.
  EXPECT_EQ(even[1], own[1]);
  EXPECT_EQ(cells_of(even.back()), cells_of(own.back()));
  // A step that does not divide 180 stops below it.
  make_with_warnings(
      {"worked.tor", "--report", "worked.txt", "--pattern-csv", "seven.csv", "--angle-step", "7"});
  const std::vector<std::string> seven = lines_of(dir_.read("seven.csv"));
  ASSERT_EQ(seven.size(), 1u + 26u);
  EXPECT_EQ(cells_of(seven.back())[0], "175.00");
}

// --corrected-report writes the corrected lens's report in the designer's
// format, CR LF and all; with the corrected tor file it is a design of its
// own, whose prediction is that of the steps of lambda/P.
TEST_F(ShapeProgram, CorrectedLensReadBack) {
  const zltest::ProcessResult original =
      shape({"worked.tor", "--report", "worked.txt", "--info", "--corrected-steps", "--tor",
             "corrected.tor", "--corrected-report", "corrected.txt", "--html", "corrected.html"});
  ASSERT_EQ(original.exit_status, 0) << original.err;
  const std::string report = dir_.read("corrected.txt");
  EXPECT_TRUE(
      report.starts_with("\r\n Zone Dielectric Plate Lens\r\n Final diameter:         "
                         "30.9233\r\n"));
  // The steps of lambda/P: lambda / (P (n - 1)) = 1 / (4 (1.5969 - 1)).
  EXPECT_NE(report.find("\r\n Zone step:               0.4189\r\n"), std::string::npos);
  EXPECT_NE(report.find("\r\n Plate thickness;         1.7566\r\n"), std::string::npos);
  EXPECT_NE(report.find("\r\n    1     3.8810   30.2094   31.5471\r\n"), std::string::npos);
  EXPECT_TRUE(report.ends_with("\r\n   15    15.4616   30.6283   31.1283\r\n"));
  EXPECT_EQ(report.find('\n') - 1, report.find('\r'));
  // The page shows the derived values of the lens drawn.
  EXPECT_NE(dir_.read("corrected.html")
                .find("<tr><td>Zone step</td><td class=\"number\">0.4189</td><td>mm</td></tr>"),
            std::string::npos);

  const zltest::ProcessResult again =
      shape({"corrected.tor", "--report", "corrected.txt", "--info"});
  ASSERT_EQ(again.exit_status, 0) << again.err;
  EXPECT_NEAR(number_after(again.out, "Predicted gain (designer's steps):"),
              number_after(original.out, "Predicted gain (lambda/P steps):"), 0.01);
  // Its steps delay 360/P, so it is not warned of them.
  EXPECT_EQ(again.err.find("each thickness step"), std::string::npos);
}

// --oblique-steps: the geometry outputs show the lens of oblique steps,
// --info adds its figures third after the other two lenses' unchanged, the
// pattern table, the plot and the page add it as a third lens, its tor
// file and report read back as a design of their own, and it excludes
// --corrected-steps.
TEST_F(ShapeProgram, ObliqueSteps) {
  const zltest::ProcessResult plain =
      shape({"worked.tor", "--report", "worked.txt", "--info", "--pattern-csv", "plain.csv"});
  ASSERT_EQ(plain.exit_status, 0) << plain.err;
  EXPECT_EQ(plain.out.find("oblique"), std::string::npos);
  EXPECT_EQ(dir_.read("plain.csv").find("oblique"), std::string::npos);
  const zltest::ProcessResult oblique =
      shape({"worked.tor", "--report", "worked.txt", "--info", "--oblique-steps", "--tor",
             "oblique.tor", "--corrected-report", "oblique.txt", "--pattern-csv", "oblique.csv",
             "--pattern", "oblique.svg", "--html", "oblique.html"});
  ASSERT_EQ(oblique.exit_status, 0) << oblique.err;
  // The same warnings: the third lens's gain, as the other two's, may be
  // off by less than the 1 dB that would name the lenses with their
  // uncertainties.
  const std::string label = "Predicted gain uncertainty (oblique lambda/P steps):";
  EXPECT_LT(number_after(oblique.out, label), 1.0) << oblique.out;
  EXPECT_EQ(oblique.err, plain.err);
  // The thinnest zone keeps the minimum thickness; the thickest is thinner
  // than the plate of steps of lambda/P at normal incidence, 1.7566.
  EXPECT_NEAR(number_after(oblique.out, "Minimum axial thickness:"), 0.5, 1e-4);
  const double thickest = number_after(oblique.out, "Maximum axial thickness:");
  EXPECT_LT(thickest, 1.7566 - 1e-3);
  EXPECT_GT(thickest, 1.7);

  // Each figure of the two lenses as the plain run gives it, the oblique
  // lens's line after the pair; the columns widen for its longer name.
  auto squeezed = [](const std::string& line) {
    std::string text;
    for (const char c : line) {
      if (c != ' ' || (!text.empty() && text.back() != ' ')) text += c;
    }
    return text;
  };
  const std::vector<std::string> plain_lines = lines_of(plain.out);
  const std::vector<std::string> oblique_lines = lines_of(oblique.out);
  std::size_t paired = 0;
  for (std::size_t i = 0; i < plain_lines.size(); ++i) {
    const std::size_t ideal = plain_lines[i].find(" (lambda/P steps):");
    if (ideal == std::string::npos) continue;
    const std::string label = plain_lines[i].substr(0, ideal);
    const auto at = std::find_if(
        oblique_lines.begin(), oblique_lines.end(),
        [&](const std::string& line) { return line.starts_with(label + " (lambda/P steps):"); });
    ASSERT_NE(at, oblique_lines.end()) << label;
    EXPECT_EQ(squeezed(*at), squeezed(plain_lines[i]));
    EXPECT_EQ(squeezed(*(at - 1)), squeezed(plain_lines[i - 1]));
    ASSERT_NE(at + 1, oblique_lines.end());
    EXPECT_TRUE((at + 1)->starts_with(label + " (oblique lambda/P steps):")) << *(at + 1);
    ++paired;
  }
  EXPECT_EQ(paired, 15u);
  EXPECT_EQ(oblique_lines.size(), plain_lines.size() + paired);
  const double oblique_gain = number_after(oblique.out, "Predicted gain (oblique lambda/P steps):");
  EXPECT_NEAR(oblique_gain, number_after(plain.out, "Predicted gain (lambda/P steps):"), 0.5);

  // The table's third pair of columns, and the plot's third lens.
  const std::vector<std::string> table = lines_of(dir_.read("oblique.csv"));
  const std::vector<std::string> plain_table = lines_of(dir_.read("plain.csv"));
  ASSERT_EQ(table.size(), plain_table.size());
  EXPECT_EQ(table[0], plain_table[0] + ",oblique_step_e_plane_dbi,oblique_step_h_plane_dbi");
  for (std::size_t i = 1; i < table.size(); ++i) {
    ASSERT_TRUE(table[i].starts_with(plain_table[i] + ",")) << i;
  }
  EXPECT_NEAR(std::stod(table[1].substr(table[1].rfind(',') + 1)), oblique_gain, 0.006);
  const std::string plot = dir_.read("oblique.svg");
  EXPECT_NE(plot.find("oblique-step lens, E plane"), std::string::npos);
  EXPECT_NE(plot.find("the oblique-step lens dash-dot-dotted"), std::string::npos);
  const std::string page = dir_.read("oblique.html");
  EXPECT_NE(page.find("<th class=\"lens\">oblique &lambda;/P steps (drawn)</th>"),
            std::string::npos);
  EXPECT_NE(page.find("<h2>Zone table of the oblique-step lens</h2>"), std::string::npos);
  EXPECT_NE(page.find("<h2>Profile of the oblique-step lens</h2>"), std::string::npos);

  // The tor file and the report of the lens read back as its own design,
  // whose prediction is the oblique lens's.
  const zltest::ProcessResult again = shape({"oblique.tor", "--report", "oblique.txt", "--info"});
  ASSERT_EQ(again.exit_status, 0) << again.err;
  EXPECT_NEAR(number_after(again.out, "Predicted gain (designer's steps):"), oblique_gain, 0.01);
  EXPECT_NEAR(number_after(again.out, "Maximum axial thickness:"), thickest, 1e-4);
  const std::string report = dir_.read("oblique.txt");
  EXPECT_TRUE(report.starts_with("\r\n Zone Dielectric Plate Lens\r\n"));
  EXPECT_NE(report.find("\r\n    0     0.0000   30.0000   "), std::string::npos);
  // A moved feed sees the lens of oblique steps made for the feed point, as
  // it sees that lens's own tor file.
  const zltest::ProcessResult moved = shape({"worked.tor", "--report", "worked.txt", "--info",
                                             "--oblique-steps", "--feed-offset", "0.75"});
  ASSERT_EQ(moved.exit_status, 0) << moved.err;
  const zltest::ProcessResult moved_again =
      shape({"oblique.tor", "--report", "oblique.txt", "--info", "--feed-offset", "0.75"});
  ASSERT_EQ(moved_again.exit_status, 0) << moved_again.err;
  EXPECT_NEAR(number_after(moved.out, "Predicted gain (oblique lambda/P steps):"),
              number_after(moved_again.out, "Predicted gain (designer's steps):"), 0.01);
  EXPECT_GT(
      std::fabs(number_after(moved.out, "Predicted gain (oblique lambda/P steps):") - oblique_gain),
      0.05);
  // Every geometry output is that of the lens's tor file; the meep script
  // names the lens.
  make_with_warnings({"worked.tor", "--report", "worked.txt", "--oblique-steps", "--stl",
                      "oblique.stl", "--dxf", "oblique.dxf", "--meep", "oblique.py"});
  make({"oblique.tor", "--stl", "again.stl", "--dxf", "again.dxf"});
  EXPECT_EQ(dir_.read("oblique.stl"), dir_.read("again.stl"));
  EXPECT_EQ(dir_.read("oblique.dxf"), dir_.read("again.dxf"));
  EXPECT_NE(dir_.read("oblique.py").find("\nLENS = \"oblique\"\n"), std::string::npos);

  // The two corrections exclude each other.
  const zltest::ProcessResult both = shape({"worked.tor", "--report", "worked.txt", "--svg",
                                            "both.svg", "--oblique-steps", "--corrected-steps"});
  EXPECT_EQ(both.exit_status, 2);
  EXPECT_EQ(both.err,
            "zonelens-shape: give one step correction: --corrected-steps or --oblique-steps; see "
            "zonelens-shape --help\n");
  EXPECT_FALSE(dir_.exists("both.svg"));
}

// The report is taken beside any output; an output that needs none of it
// is made as it is without it, the report not read at all.
TEST_F(ShapeProgram, ReportBesideAnyOutput) {
  make({"worked.tor", "--svg", "plain.svg", "--stl", "plain.stl"});
  make({"worked.tor", "--svg", "with.svg", "--stl", "with.stl", "--report", "missing.txt"});
  EXPECT_EQ(dir_.read("with.svg"), dir_.read("plain.svg"));
  EXPECT_EQ(dir_.read("with.stl"), dir_.read("plain.stl"));
  make({"worked.tor", "--dxf", "with.dxf", "--report", "worked.txt", "--segments", "64", "--stl",
        "64.stl", "--openems", "with.xml"});
  EXPECT_TRUE(dir_.exists("with.dxf"));
  EXPECT_TRUE(dir_.exists("with.xml"));
}

// A page made from a tabulated feed names the feed table's file.
TEST_F(ShapeProgram, DesignReportNamesTheFeedTable) {
  dir_.write("horn feed.csv", "theta,E dB,H dB\n0,0,0\n30,-10,-12\n90,-40,-40\n");
  make_with_warnings({"worked.tor", "--report", "worked.txt", "--feed-pattern", "horn feed.csv",
                      "--html", "page.html"});
  EXPECT_NE(dir_.read("page.html").find(">Feed: the table of the file horn feed.csv</text>"),
            std::string::npos);
}

}  // namespace

namespace {

// The worked example's run with `options` after its report, expected to
// succeed with at most the design's warnings.
std::vector<std::string> with_report(const std::vector<std::string>& options) {
  std::vector<std::string> arguments = {"worked.tor", "--report", "worked.txt"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  return arguments;
}

// The rows of a tolerance table below its header, each split at its commas.
std::vector<std::vector<std::string>> table_rows(const std::string& csv) {
  std::vector<std::vector<std::string>> rows;
  const std::vector<std::string> lines = lines_of(csv);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::vector<std::string> fields;
    std::stringstream line(lines[i]);
    for (std::string field; std::getline(line, field, ',');) fields.push_back(field);
    rows.push_back(fields);
  }
  return rows;
}

}  // namespace

// Zero tolerances build every sample as designed: each sample's gain is the
// prediction's to the bit, so the figures show no spread and the table's
// rows differ only in their numbers; the samples see the feed where the
// prediction puts it and the material's loss as it does.
TEST_F(ShapeProgram, ZeroTolerancesGiveZeroSpread) {
  for (const std::vector<std::string>& setting :
       {std::vector<std::string>{}, std::vector<std::string>{"--feed-offset", "0.5"},
        std::vector<std::string>{"--loss-tangent", "0.02"},
        std::vector<std::string>{"--corrected-steps"}}) {
    std::vector<std::string> options = {
        "--info", "--permittivity-tolerance", "0",          "--surface-tolerance", "0", "--samples",
        "7",      "--tolerance-csv",          "samples.csv"};
    options.insert(options.end(), setting.begin(), setting.end());
    const std::string what = setting.empty() ? "as designed" : setting.front();
    const zltest::ProcessResult result = shape(with_report(options));
    ASSERT_EQ(result.exit_status, 0) << result.err;
    for (const std::string rule : {"designer's steps", "lambda/P steps"}) {
      const double predicted = number_after(result.out, "Predicted gain (" + rule + "):");
      EXPECT_EQ(number_after(result.out, "Tolerance mean gain (" + rule + "):"), predicted) << what;
      EXPECT_EQ(number_after(result.out, "Tolerance gain 95% of samples reach (" + rule + "):"),
                predicted)
          << what;
      EXPECT_EQ(number_after(result.out, "Tolerance worst gain (" + rule + "):"), predicted)
          << what;
      EXPECT_EQ(number_after(result.out, "Tolerance gain standard deviation (" + rule + "):"), 0.0)
          << what;
      EXPECT_EQ(number_after(result.out, "Tolerance worst sample (" + rule + "):"), 1.0) << what;
    }
    EXPECT_EQ(number_after(result.out, "Tolerance samples:"), 7.0);
    EXPECT_EQ(number_after(result.out, "Tolerance seed:"), 1.0);
    const std::string csv = dir_.read("samples.csv");
    EXPECT_TRUE(
        csv.starts_with("sample,permittivity,designer_steps_gain_dbi,lambda_p_steps_gain_dbi\n1,"));
    const std::vector<std::vector<std::string>> rows = table_rows(csv);
    ASSERT_EQ(rows.size(), 7u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      ASSERT_EQ(rows[i].size(), 4u);
      EXPECT_EQ(rows[i][0], std::to_string(i + 1));
      EXPECT_EQ(std::vector(rows[i].begin() + 1, rows[i].end()),
                std::vector(rows[0].begin() + 1, rows[0].end()));
    }
    // The tor file's permittivity.
    EXPECT_EQ(rows[0][1], "2.55");
  }
}

// A seed gives the same samples on every run, another seed others; every
// sample's permittivity lies within the tolerance of the tor file's; and
// the spread of the gains grows with the tolerance.
TEST_F(ShapeProgram, TolerancesRepeatForASeedAndSpreadWithTheTolerance) {
  const std::vector<std::string> options = {
      "--permittivity-tolerance", "0.05", "--surface-tolerance", "0.02", "--samples", "20"};
  auto table_of = [&](const std::vector<std::string>& seed) {
    std::vector<std::string> run = options;
    run.insert(run.end(), seed.begin(), seed.end());
    run.insert(run.end(), {"--tolerance-csv", "samples.csv"});
    make_with_warnings(with_report(run));
    return dir_.read("samples.csv");
  };
  const std::string first = table_of({});
  EXPECT_EQ(table_of({}), first);
  EXPECT_EQ(table_of({"--seed", "1"}), first);
  const std::string reseeded = table_of({"--seed", "2"});
  EXPECT_NE(reseeded, first);
  for (const std::string& csv : {first, reseeded}) {
    const std::vector<std::vector<std::string>> rows = table_rows(csv);
    ASSERT_EQ(rows.size(), 20u);
    for (const std::vector<std::string>& row : rows) {
      EXPECT_LT(std::fabs(std::stod(row[1]) - 2.55), 0.05) << row[1];
    }
  }

  auto deviation = [&](const std::string& permittivity, const std::string& surface) {
    const zltest::ProcessResult result =
        shape(with_report({"--info", "--permittivity-tolerance", permittivity,
                           "--surface-tolerance", surface, "--samples", "20"}));
    EXPECT_EQ(result.exit_status, 0) << result.err;
    return number_after(result.out, "Tolerance gain standard deviation (designer's steps):") +
           number_after(result.out, "Tolerance gain standard deviation (lambda/P steps):");
  };
  const double small = deviation("0.01", "0.005");
  EXPECT_GT(small, 0.0);
  EXPECT_GT(deviation("0.1", "0.05"), 3.0 * small);
}

// A tolerance that would let a sample lose a zone's thickness, or the
// permittivity fall to 1, is the command line's fault, found once the lens
// is read: nothing is written.
TEST_F(ShapeProgram, ToleranceBeyondTheLensIsAUsageError) {
  for (const auto& [options, message] :
       std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--surface-tolerance", "0.25"},
            "--surface-tolerance needs a length below 0.25 for this lens, so that every zone "
            "keeps a thickness and every face stays in front of the feed, not \"0.25\""},
           {{"--permittivity-tolerance", "1.6"},
            "--permittivity-tolerance needs a number below 1.55 for this lens, so that the "
            "permittivity stays above 1, not \"1.6\""}}) {
    std::vector<std::string> run = options;
    run.insert(run.end(), {"--info", "--tolerance-csv", "samples.csv", "--html", "page.html"});
    const zltest::ProcessResult result = shape(with_report(run));
    EXPECT_EQ(result.exit_status, 2);
    EXPECT_EQ(result.err, "zonelens-shape: " + message + "; see zonelens-shape --help\n");
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(dir_.exists("samples.csv"));
    EXPECT_FALSE(dir_.exists("page.html"));
  }
}

TEST_F(ShapeProgram, DesignReportWithTolerances) {
  make_with_warnings(
      with_report({"--html", "page.html", "--surface-tolerance", "0.02", "--samples", "10"}));
  const std::string page = dir_.read("page.html");
  EXPECT_NE(page.find("<tr><td>Mean gain of the built samples</td>"), std::string::npos);
  EXPECT_NE(page.find("<h2>Gain of the lens as it might be built</h2>\n<p>10 samples of each "
                      "lens, each with the permittivity off by a uniform value within &plusmn;0 "
                      "and every face of every zone moved on its own by a uniform value within "
                      "&plusmn;0.02 mm; seed 1.</p>"),
            std::string::npos);
  std::size_t drawings = 0;
  for (std::size_t at = page.find("<svg "); at != std::string::npos;
       at = page.find("<svg ", at + 1)) {
    ++drawings;
  }
  EXPECT_EQ(drawings, 4u);
}
