// What the meep script prints and writes, read back: its figures with
// "none" where a cut shows none, its pattern's rows, the stages of its
// progress, and each way its output can fall short.
#include "shape/fullwave/script_output.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace zonelens::shape {
namespace {

// What the script prints at its end, after meep's own lines.
constexpr std::string_view kPrinted =
    "on time step 1200 (time=20), 0.0041 s/step\n"
    "run 0 finished at t = 60.5 (3630 timesteps)\n"
    "\n"
    "zonelens full-wave check: the lens at 30 cells per wavelength, 1 process\n"
    "forward gain: 17.41 dBi\n"
    "E plane: -3 dB width 4.80 deg, first sidelobe -15.20 dB\n"
    "H plane: -3 dB width 4.74 deg, first sidelobe none\n"
    "pattern: lens.csv\n";

// The angles are unevenly spaced, which the reader allows: it asks only that they start at 0 and
// rise.
constexpr std::string_view kPattern =
    "angle_deg,designed_e_plane_dbi,designed_h_plane_dbi\n"
    "0.00,17.410,17.410\n"
    "0.50,17.100,17.000\n"
    "90.00,-20.000,-25.500\n";

// The text begins with progress lines, an empty line and a heading, which the reader must pass
// over to find the three lines of figures. The H plane's "none" has to come back as an empty
// optional, not as zero or an error. The widths and sidelobes are compared exactly, since the same
// decimal text gives the same double when read and when compiled.
TEST(ScriptOutput, FiguresAndCuts) {
  const FullWavePattern pattern =
      read_script_output(kPrinted, kPattern, FullWaveSubject::kDesigned, 30);
  EXPECT_EQ(pattern.subject, FullWaveSubject::kDesigned);
  EXPECT_EQ(pattern.resolution, 30);
  EXPECT_DOUBLE_EQ(pattern.gain_dbi, 17.41);
  EXPECT_EQ(pattern.e_width_deg, 4.80);
  EXPECT_EQ(pattern.h_width_deg, 4.74);
  EXPECT_EQ(pattern.e_sidelobe_db, -15.20);
  EXPECT_EQ(pattern.h_sidelobe_db, std::nullopt);
  EXPECT_EQ(pattern.angle_deg, (std::vector<double>{0.0, 0.5, 90.0}));
  EXPECT_EQ(pattern.e_plane_dbi, (std::vector<double>{17.41, 17.1, -20.0}));
  EXPECT_EQ(pattern.h_plane_dbi, (std::vector<double>{17.41, 17.0, -25.5}));
}

// Each line ends in "\r\n" here. If the '\r' stayed on, "none\r" would not count as "none", the
// header would not match, and the last gain of each row would not be a whole number. The H plane
// has neither width nor sidelobe, which is still a valid result.
TEST(ScriptOutput, FeedAloneWithoutWidthsAndWindowsLineEnds) {
  const FullWavePattern pattern = read_script_output(
      "forward gain: 1.72 dBi\r\nE plane: -3 dB width 90.56 deg, first sidelobe none\r\n"
      "H plane: -3 dB width none, first sidelobe none\r\n",
      "angle_deg,feed_e_plane_dbi,feed_h_plane_dbi\r\n0.00,1.720,1.720\r\n1.00,1.719,1.720\r\n",
      FullWaveSubject::kFeedAlone, 20);
  EXPECT_DOUBLE_EQ(pattern.gain_dbi, 1.72);
  EXPECT_EQ(pattern.e_width_deg, 90.56);
  EXPECT_EQ(pattern.h_width_deg, std::nullopt);
  EXPECT_EQ(pattern.angle_deg.size(), 2u);
}

// Each case spoils one of the two inputs and leaves the other good, so the message can come from
// that one flaw only. The messages are compared in full, so a change of wording in the reader has
// to be made here too.
TEST(ScriptOutput, WhatFallsShortIsNamed) {
  const std::string printed(kPrinted);
  // `line` must occur in kPrinted: if it did not, find() would give npos and erase() would throw
  // std::out_of_range. The same holds for `from` in `replaced`.
  auto without = [&](std::string_view line) {
    std::string text = printed;
    text.erase(text.find(line), line.size());
    return text;
  };
  auto replaced = [&](std::string_view from, std::string_view to) {
    std::string text = printed;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const std::string pattern(kPattern);
  // Each entry is the printed text and the pattern, then the message expected. The figures fail by
  // a missing line, a missing space before the unit, a value that is not finite, and a missing or
  // wrong unit. The patterns fail by an empty file, another subject's header, a repeated angle,
  // too few or too many fields, a field that is no number, a single row, and a start away from 0.
  // The repeated angle is in the second data row, hence "row 3".
  const std::vector<std::pair<std::pair<std::string, std::string>, std::string>> cases = {
      {{without("forward gain: 17.41 dBi\n"), pattern}, "the run printed no forward gain"},
      {{replaced("17.41 dBi", "17.41dBi"), pattern}, "the run printed no forward gain"},
      {{replaced("17.41 dBi", "nan dBi"), pattern}, "the run printed no forward gain"},
      {{without("E plane: -3 dB width 4.80 deg, first sidelobe -15.20 dB\n"), pattern},
       "the run printed no E plane figures"},
      {{replaced("width 4.74 deg", "width 4.74"), pattern}, "the run printed no H plane figures"},
      {{replaced("-15.20 dB", "-15.20 deg"), pattern}, "the run printed no E plane figures"},
      {{printed, ""},
       "its pattern does not start with the header "
       "\"angle_deg,designed_e_plane_dbi,designed_h_plane_dbi\""},
      {{printed, "angle_deg,corrected_e_plane_dbi,corrected_h_plane_dbi\n0.00,1,1\n1.00,1,1\n"},
       "its pattern does not start with the header "
       "\"angle_deg,designed_e_plane_dbi,designed_h_plane_dbi\""},
      {{printed, "angle_deg,designed_e_plane_dbi,designed_h_plane_dbi\n0.00,1,1\n0.00,1,1\n"},
       "row 3 of its pattern is not a rising angle and two gains"},
      {{printed, "angle_deg,designed_e_plane_dbi,designed_h_plane_dbi\n0.00,1\n"},
       "row 2 of its pattern is not a rising angle and two gains"},
      {{printed, "angle_deg,designed_e_plane_dbi,designed_h_plane_dbi\n0.00,1,1,1\n"},
       "row 2 of its pattern is not a rising angle and two gains"},
      {{printed, "angle_deg,designed_e_plane_dbi,designed_h_plane_dbi\n0.00,x,1\n"},
       "row 2 of its pattern is not a rising angle and two gains"},
      {{printed, "angle_deg,designed_e_plane_dbi,designed_h_plane_dbi\n0.00,1,1\n"},
       "its pattern does not run from the axis outwards"},
      {{printed, "angle_deg,designed_e_plane_dbi,designed_h_plane_dbi\n1.00,1,1\n2.00,1,1\n"},
       "its pattern does not run from the axis outwards"},
  };
  for (const auto& [output, message] : cases) {
    try {
      read_script_output(output.first, output.second, FullWaveSubject::kDesigned, 30);
      // Reached only if the reader returned normally. The failure is recorded without leaving the
      // loop, so the remaining cases still run.
      ADD_FAILURE() << "no error: " << message;
    } catch (const ScriptOutputError& error) {
      EXPECT_EQ(std::string(error.what()), message);
    }
  }
}

TEST(ScriptOutput, StagesOfTheRun) {
  // "on time step 12" has the right start but no "(time=", so it must fall back to kOther. The
  // second case ends at the closing parenthesis, which shows that nothing after it is needed.
  const std::vector<std::pair<std::string_view, StageLine>> cases = {
      {"on time step 5137 (time=85.6167), 0.00779 s/step", {RunStage::kStepping, "85.6167"}},
      {"on time step 12 (time=0.2)", {RunStage::kStepping, "0.2"}},
      {"run 0 finished at t = 120.5 (7230 timesteps)", {RunStage::kFarField, ""}},
      {"on time step 12", {RunStage::kOther, ""}},
      {"Meep: using complex fields.", {RunStage::kOther, ""}},
      {"forward gain: 17.41 dBi", {RunStage::kOther, ""}},
  };
  for (const auto& [line, expected] : cases) {
    const StageLine stage = stage_of_line(line);
    // The printed line is added to a failure's message, since the loop alone would not tell which
    // case failed.
    EXPECT_EQ(stage.stage, expected.stage) << line;
    EXPECT_EQ(stage.simulated_time, expected.simulated_time) << line;
  }
}

}  // namespace
}  // namespace zonelens::shape
