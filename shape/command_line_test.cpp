// The command line: what each option sets, the usage errors, and the
// option table that the parser and the help read.
#include "shape/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace zonelens::shape {
namespace {

// Naming a vector as the parameter lets a test write its arguments as a braced list of literals. A
// UsageError is not caught here, so it reaches the caller: a test that expects options fails on
// it, and usage_error_of turns it into text.
CommandLine parse(const std::vector<std::string_view>& arguments) {
  return parse_command_line(arguments);
}

// Turns the outcome of a parse into one string, so that refusals and acceptances can both be
// checked with EXPECT_EQ. Another exception type is not caught and fails the test that called it,
// so a wrong kind of error cannot pass for a usage error.
std::string usage_error_of(const std::vector<std::string_view>& arguments) {
  try {
    // The parsed result is dropped, since what matters here is whether the call throws.
    parse(arguments);
  } catch (const UsageError& error) {
    // The message is copied into the returned string before the exception object is destroyed, so
    // the caller holds no pointer into it.
    return error.what();
  }
  // A marker that differs from the messages in the tables below. A row that should be refused but
  // is accepted therefore fails with this text in the output, and a test of an accepted line
  // compares with it directly.
  return "no error";
}

// Mixes the two ways to give a value, "--svg a.svg" as two arguments and "--stl=b.stl" as one, to
// show that both fill the same fields. The --corrected-steps family, the feeds and the tolerances
// have tests of their own below.
TEST(CommandLine, EveryOption) {
  const ShapeOptions options = parse({"lens.tor",
                                      "--svg",
                                      "a.svg",
                                      "--stl=b.stl",
                                      "--dxf",
                                      "c.dxf",
                                      "--openems",
                                      "d.xml",
                                      "--meep",
                                      "e.py",
                                      "--info",
                                      "--report",
                                      "r.txt",
                                      "--density=1.05",
                                      "--segments",
                                      "64",
                                      "--svg-axial-scale",
                                      "2.5",
                                      "--pattern",
                                      "p.svg",
                                      "--pattern-csv=p.csv",
                                      "--html",
                                      "r.html"})
                                   .options;
  EXPECT_EQ(options.tor_path, "lens.tor");
  // An output request holds the kind of file, the option's name without its value, and the path.
  // The name is "--stl" even where the argument was "--stl=b.stl". The vectors are compared
  // element by element, so the order counts too, and --info and --report add no entry because they
  // name no file to write.
  EXPECT_EQ(options.outputs, (std::vector<OutputRequest>{
                                 {OutputFile::kSvg, "--svg", "a.svg"},
                                 {OutputFile::kStl, "--stl", "b.stl"},
                                 {OutputFile::kDxf, "--dxf", "c.dxf"},
                                 {OutputFile::kOpenems, "--openems", "d.xml"},
                                 {OutputFile::kMeep, "--meep", "e.py"},
                                 {OutputFile::kPattern, "--pattern", "p.svg"},
                                 {OutputFile::kPatternCsv, "--pattern-csv", "p.csv"},
                                 {OutputFile::kHtml, "--html", "r.html"},
                             }));
  EXPECT_TRUE(options.info);
  EXPECT_TRUE(options.predicts);
  EXPECT_EQ(options.report_path, "r.txt");
  // Exact comparison of doubles works here because the parser is expected to turn the text "1.05"
  // into the same nearest double that the literal gives. A parser that went through float would
  // fail.
  EXPECT_EQ(options.density, 1.05);
  EXPECT_EQ(options.segments, 64);
  EXPECT_EQ(options.svg_axial_scale, 2.5);
}

// The tolerances and what the samples are drawn from: without them a run
// samples nothing, and the defaults hold until an option changes them.
TEST(CommandLine, Tolerances) {
  // The baseline: a run with a report and figures but no tolerance. The sample count and the seed
  // already hold their defaults, so those two fields cannot tell whether sampling was asked for;
  // tolerance_given does.
  const ShapeOptions plain = parse({"lens.tor", "--info", "--report", "r.txt"}).options;
  EXPECT_FALSE(plain.tolerance_given);
  EXPECT_EQ(plain.tolerance_plan.samples, kDefaultSamples);
  EXPECT_EQ(plain.tolerance_plan.seed, kDefaultSeed);

  // A tolerance of 0 is a valid value and still asks for samples. The test keeps the flag apart
  // from the number: code that decided by "surface > 0" would treat this run like the plain one
  // above. The permittivity tolerance stays at 0 because the two are set independently.
  const ShapeOptions surface =
      parse({"lens.tor", "--info", "--report", "r.txt", "--surface-tolerance", "0"}).options;
  EXPECT_TRUE(surface.tolerance_given);
  EXPECT_EQ(surface.tolerance_plan.tolerances.surface, 0.0);
  EXPECT_EQ(surface.tolerance_plan.tolerances.permittivity, 0.0);

  // There is no --info here, so the prediction is brought about by --tolerance-csv. The seed is
  // 2^64 - 1, the largest value of 64 unsigned bits; reading it through a double would round it to
  // 2^64 and lose it, so it must be parsed as an integer.
  const ShapeOptions every =
      parse({"lens.tor", "--report", "r.txt", "--permittivity-tolerance=0.05",
             "--surface-tolerance", "0.02", "--samples", "17", "--seed", "18446744073709551615",
             "--tolerance-csv", "t.csv"})
          .options;
  EXPECT_TRUE(every.tolerance_given);
  EXPECT_TRUE(every.predicts);
  EXPECT_EQ(every.tolerance_plan.tolerances.permittivity, 0.05);
  EXPECT_EQ(every.tolerance_plan.tolerances.surface, 0.02);
  EXPECT_EQ(every.tolerance_plan.samples, 17);
  EXPECT_EQ(every.tolerance_plan.seed, 18446744073709551615u);
  EXPECT_EQ(every.outputs,
            (std::vector<OutputRequest>{{OutputFile::kToleranceCsv, "--tolerance-csv", "t.csv"}}));
}

// The outputs come in the order they are written, whatever the order of
// the arguments; only the figures and the prediction's outputs predict.
TEST(CommandLine, OutputsInTheTablesOrder) {
  // --html is given first and --svg last, yet --svg comes first in the result. Code that walks the
  // outputs can rely on that fixed order, and EXPECT_EQ on the vector would fail if the parser
  // merely appended them as it met them.
  const ShapeOptions options =
      parse({"lens.tor", "--html", "r.html", "--report", "r.txt", "--svg", "a.svg"}).options;
  EXPECT_EQ(options.outputs, (std::vector<OutputRequest>{{OutputFile::kSvg, "--svg", "a.svg"},
                                                         {OutputFile::kHtml, "--html", "r.html"}}));
  // makes() answers from the requested outputs: true for the page asked for, false for the pattern
  // drawing that was not.
  EXPECT_TRUE(options.makes(OutputFile::kHtml));
  EXPECT_FALSE(options.makes(OutputFile::kPattern));
  EXPECT_TRUE(options.predicts);
  // A run that only describes the lens: the meep script takes its wavelength from the report, but
  // that alone does not call for a prediction. The same run shows the values of options left out:
  // the segment count and the axial scale have usable defaults, while the density has none and
  // stays empty, so that "no mass wanted" differs from a density of some value.
  const ShapeOptions lens_only =
      parse({"lens.tor", "--meep", "e.py", "--report", "r.txt", "--stl", "b.stl"}).options;
  EXPECT_FALSE(lens_only.predicts);
  EXPECT_EQ(lens_only.segments, default_segments());
  EXPECT_EQ(lens_only.svg_axial_scale, 1.0);
  EXPECT_EQ(lens_only.density, std::nullopt);
}

TEST(CommandLine, PredictionOutputsNeedTheReportOnly) {
  // Each of the three outputs is accepted with the report and without --info, and does not switch
  // --info on. The word "out" serves as the path for all three, since the parser does not look at
  // the file's extension here.
  for (const std::string_view option : {"--pattern", "--pattern-csv", "--html"}) {
    const ShapeOptions options = parse({"lens.tor", option, "out", "--report", "r.txt"}).options;
    EXPECT_FALSE(options.info) << option;
    EXPECT_EQ(options.report_path, "r.txt") << option;
  }
  // The axial scale is taken with --html and no --svg, because it needs one of the two and not
  // --svg in particular. The refusal without either is among the usage errors below.
  EXPECT_EQ(parse({"lens.tor", "--html", "r.html", "--report", "r.txt", "--svg-axial-scale", "3"})
                .options.svg_axial_scale,
            3.0);
}

// The report is taken beside any output, and read only when an option
// given reads it.
TEST(CommandLine, ReportBesideAnyOutput) {
  // One command line and whether the run must open the report. The pair is needed because giving
  // --report and needing its contents are separate facts.
  struct Case {
    std::vector<std::string_view> arguments;
    bool reads_report;
  };
  // The rows before the last four do not read the report, whether or not it is given. In the last
  // four one option makes the difference: --info, --meep, --corrected-steps and --pattern-csv. The
  // drawing alone ignores a report beside it, so a missing or bad report file need not stop that
  // run.
  for (const Case& test : std::vector<Case>{
           {{"lens.tor", "--svg", "a.svg", "--report", "r.txt"}, false},
           {{"lens.tor", "--report", "r.txt", "--stl", "b.stl", "--dxf", "c.dxf"}, false},
           {{"lens.tor", "--openems", "d.xml", "--report", "r.txt", "--svg-axial-scale", "2",
             "--svg", "a.svg"},
            false},
           {{"lens.tor", "--svg", "a.svg"}, false},
           {{"lens.tor", "--svg", "a.svg", "--report", "r.txt", "--info"}, true},
           {{"lens.tor", "--meep", "e.py", "--report", "r.txt"}, true},
           {{"lens.tor", "--svg", "a.svg", "--report", "r.txt", "--corrected-steps"}, true},
           {{"lens.tor", "--svg", "a.svg", "--report", "r.txt", "--pattern-csv", "p.csv"}, true},
       }) {
    const ShapeOptions options = parse(test.arguments).options;
    // The first option is printed to help find the failing row; the index is valid because each
    // row has at least the tor file and one option.
    EXPECT_EQ(options.reads_report, test.reads_report) << test.arguments[1];
    // One row has no --report, so the path is checked just for the rows that give it. The path is
    // kept even where reads_report is false: the parser records it and leaves the decision to read
    // to the flag.
    if (std::ranges::find(test.arguments, "--report") != test.arguments.end()) {
      EXPECT_EQ(options.report_path, "r.txt");
    }
  }
}

// Covers the corrected report beside the corrected tor file, and the angle step of the pattern
// table with the ends of its range.
TEST(CommandLine, CorrectedReportAndAngleStep) {
  const ShapeOptions options =
      parse({"lens.tor", "--report", "r.txt", "--corrected-steps", "--corrected-report", "c.txt",
             "--pattern-csv", "p.csv", "--angle-step=0.25", "--tor", "c.tor"})
          .options;
  // The arguments name the corrected report, the pattern table and then the tor file; the result
  // has the tor file first. --corrected-steps itself appears nowhere in the list, since it changes
  // which lens is written and is not an output.
  EXPECT_EQ(options.outputs, (std::vector<OutputRequest>{
                                 {OutputFile::kTor, "--tor", "c.tor"},
                                 {OutputFile::kCorrectedReport, "--corrected-report", "c.txt"},
                                 {OutputFile::kPatternCsv, "--pattern-csv", "p.csv"}}));
  EXPECT_EQ(options.angle_step_deg, 0.25);
  // Both ends of the range are accepted: 180 here and 0.01 in the next check. The usage errors
  // below refuse 180.5 and 0, so together they fix the limits as inclusive.
  EXPECT_EQ(parse({"lens.tor", "--report", "r", "--pattern-csv", "p", "--angle-step", "180"})
                .options.angle_step_deg,
            180.0);
  EXPECT_EQ(parse({"lens.tor", "--report", "r", "--pattern-csv", "p", "--angle-step", "0.01"})
                .options.angle_step_deg,
            0.01);
  // Without the option the step is empty rather than a default number, so later code can tell that
  // no even spacing was asked for.
  EXPECT_EQ(parse({"lens.tor", "--report", "r", "--pattern-csv", "p"}).options.angle_step_deg,
            std::nullopt);
}

TEST(CommandLine, MeepScriptTakesTheWavelengthFromTheReport) {
  // The report is needed for the script's wavelength, but asking for the script must not also
  // print the figures, hence the check that info stays false.
  const ShapeOptions options = parse({"lens.tor", "--meep=lens.py", "--report", "r.txt"}).options;
  EXPECT_EQ(options.outputs,
            (std::vector<OutputRequest>{{OutputFile::kMeep, "--meep", "lens.py"}}));
  EXPECT_EQ(options.report_path, "r.txt");
  EXPECT_FALSE(options.info);
}

// The loss tangent from none to 1, for the prediction and the meep script
// alike: with the report, which either needs for its wavelength.
TEST(CommandLine, LossTangent) {
  // Leaving the option out must read as a lossless material, the same value that an explicit "0"
  // gives in the first row of the loop.
  EXPECT_EQ(parse({"lens.tor", "--report", "r", "--info"}).options.loss_tangent, 0.0);
  // Both ends of the range, 0 and 1, are in the list, and "2e-4" shows that exponent notation is
  // read. Values just outside are refused in the usage errors below.
  for (const auto& [value, tangent] : std::vector<std::pair<std::string_view, double>>{
           {"0", 0.0}, {"0.01", 0.01}, {"1", 1.0}, {"2e-4", 2e-4}}) {
    // The prediction's case: the value is its own argument, and --info supplies the need for the
    // wavelength.
    EXPECT_EQ(parse({"lens.tor", "--report", "r", "--info", "--loss-tangent", value})
                  .options.loss_tangent,
              tangent)
        << value;
    // The meep script's case, with no --info, and with the value joined to the name. The joined
    // text is a temporary string that the argument list only views; it lives until the end of this
    // full expression, so the parse must stay inside it. Moving the argument list into a variable
    // of its own would leave a dangling view.
    EXPECT_EQ(parse({"lens.tor", "--report", "r", "--meep", "l.py",
                     "--loss-tangent=" + std::string(value)})
                  .options.loss_tangent,
              tangent)
        << value;
  }
}

TEST(CommandLine, FeedsAndCorrectedSteps) {
  // The feed's arguments alone, and the feed they must produce. The rest of the command line is
  // the same for each row and is added in the loop.
  struct Case {
    std::vector<std::string_view> feed;
    FeedOption expected;
  };
  // The empty row checks the default feed. A single exponent is used for both planes, so "--feed-q
  // 3" gives 3 and 3, while "2.5,4" gives 2.5 for the E plane and 4 for the H plane.
  // "--feed-taper=0" is a real feed with no taper and must not fall back to the default. The
  // pattern file is stored by name; this test needs no such file on disk.
  for (const Case& c :
       {Case{{}, kDefaultFeed}, Case{{"--feed-taper", "12.5"}, TaperFeed{12.5}},
        Case{{"--feed-taper=0"}, TaperFeed{0.0}}, Case{{"--feed-q", "3"}, ExponentFeed{3.0, 3.0}},
        Case{{"--feed-q=2.5,4"}, ExponentFeed{2.5, 4.0}}, Case{{"--feed", "dipole"}, DipoleFeed{}},
        Case{{"--feed-pattern", "f.csv"}, PatternFeed{"f.csv"}}}) {
    // A feed is refused without --report, and the run needs something to make, so both are in
    // place before the row's arguments are appended.
    std::vector<std::string_view> arguments = {"lens.tor", "--info", "--report", "r.txt"};
    arguments.insert(arguments.end(), c.feed.begin(), c.feed.end());
    const ShapeOptions options = parse(arguments).options;
    // front() must not be called on an empty vector, so the row with no feed gets a text of its
    // own. Comparing the whole feed checks its kind as well as its numbers: a taper of 3 would not
    // equal an exponent of 3.
    EXPECT_EQ(options.feed, c.expected) << (c.feed.empty() ? "no feed" : c.feed.front());
    EXPECT_FALSE(options.corrected_steps);
    EXPECT_FALSE(options.oblique_steps);
  }
  // Fixes the default itself at 10 dB. The loop compares with the constant by name and would pass
  // with another number there, while the help states 10.
  EXPECT_EQ(kDefaultFeed, TaperFeed{10.0});
  // Corrected steps with just a tor file to write: a full command line, with neither --info nor
  // another output needed. The flag for the oblique rule must stay off, as the two rules exclude
  // each other.
  const ShapeOptions corrected =
      parse({"lens.tor", "--report", "r.txt", "--corrected-steps", "--tor", "c.tor"}).options;
  EXPECT_TRUE(corrected.corrected_steps);
  EXPECT_FALSE(corrected.oblique_steps);
  EXPECT_EQ(corrected.outputs, (std::vector<OutputRequest>{{OutputFile::kTor, "--tor", "c.tor"}}));
  EXPECT_FALSE(corrected.info);
  // The mirror of the case above. --tor and --corrected-report accept either step rule, so the
  // same output kinds must appear with --oblique-steps; which lens they describe is carried by the
  // flag alone.
  const ShapeOptions oblique = parse({"lens.tor", "--report", "r.txt", "--oblique-steps", "--tor",
                                      "o.tor", "--corrected-report", "o.txt"})
                                   .options;
  EXPECT_TRUE(oblique.oblique_steps);
  EXPECT_FALSE(oblique.corrected_steps);
  EXPECT_EQ(oblique.outputs, (std::vector<OutputRequest>{
                                 {OutputFile::kTor, "--tor", "o.tor"},
                                 {OutputFile::kCorrectedReport, "--corrected-report", "o.txt"}}));
}

// One step correction at most, refused before any need, the feeds' included.
TEST(CommandLine, OneStepCorrectionAtMost) {
  // The one message for both orders of the two options, shared so that the rows below cannot drift
  // apart in wording.
  const std::string one_correction =
      "give one step correction: --corrected-steps or --oblique-steps";
  // Several rows break more than one rule to fix which message comes first. The conflict is
  // reported in both orders and wins over the missing report in the third row, and over the two
  // feeds in the fourth. Then come the single faults: a repeat, a value given to a switch, a
  // missing report, and a run that corrects the steps but writes nothing, because --oblique-steps
  // by itself is no output.
  const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases = {
      {{"lens.tor", "--report", "r", "--svg", "a", "--corrected-steps", "--oblique-steps"},
       one_correction},
      {{"lens.tor", "--oblique-steps", "--report", "r", "--tor", "c", "--corrected-steps"},
       one_correction},
      {{"lens.tor", "--svg", "a", "--oblique-steps", "--corrected-steps"}, one_correction},
      {{"lens.tor", "--info", "--feed-q", "2", "--feed", "dipole", "--oblique-steps",
        "--corrected-steps"},
       one_correction},
      {{"lens.tor", "--svg", "a", "--oblique-steps", "--oblique-steps"},
       "--oblique-steps is given twice"},
      {{"lens.tor", "--svg", "a", "--oblique-steps=yes"}, "--oblique-steps takes no value"},
      {{"lens.tor", "--svg", "a", "--oblique-steps"},
       "--oblique-steps needs --report: the steps take the wavelength from the designer's report"},
      {{"lens.tor", "--oblique-steps", "--report", "r"},
       "nothing to make: give --svg, --stl, --dxf, --openems, --meep, --tor, --corrected-report, "
       "--info, --pattern, --pattern-csv, --band-csv, --band-svg, --html, --defocus-csv or "
       "--tolerance-csv"},
  };
  for (const auto& [arguments, message] : cases) {
    EXPECT_EQ(usage_error_of(arguments), message) << message;
  }
  // The counterpart of the refusals: one correction together with a corrected report, the figures
  // and the page is accepted.
  EXPECT_EQ(usage_error_of({"lens.tor", "--report", "r", "--oblique-steps", "--corrected-report",
                            "o.txt", "--info", "--html", "h.html"}),
            "no error");
}

// --full-wave's runs, grid and processes, and the figures it lists beside
// the prediction, whichever output it goes with.
TEST(CommandLine, FullWave) {
  // The word given on the command line and the choice it must become.
  struct Case {
    std::string_view lens;
    FullWaveChoice expected;
  };
  // These are the four words that the option takes. Another word, such as "lens", is refused with
  // the list of them in the usage errors below.
  for (const Case& c :
       {Case{"designed", FullWaveChoice::kDesigned}, Case{"corrected", FullWaveChoice::kCorrected},
        Case{"both", FullWaveChoice::kBoth}, Case{"feed", FullWaveChoice::kFeedAlone}}) {
    // --info is not given, yet the checks that follow expect it on: --full-wave lists its results
    // beside the prediction, so it turns on the figures, the prediction and the reading of the
    // report. The grid and the process count keep their defaults here.
    const ShapeOptions options =
        parse({"lens.tor", "--report", "r.txt", "--pattern-csv", "p.csv", "--full-wave", c.lens})
            .options;
    EXPECT_EQ(options.full_wave, c.expected) << c.lens;
    EXPECT_TRUE(options.info) << c.lens;
    EXPECT_TRUE(options.predicts) << c.lens;
    EXPECT_TRUE(options.reads_report) << c.lens;
    EXPECT_EQ(options.resolution, kDefaultResolution);
    EXPECT_EQ(options.full_wave_processes, 1);
  }
  // Ties the constant to the 30 that the help promises. The loop above compares with the constant
  // by name, so it would not notice a change of the number.
  EXPECT_EQ(kDefaultResolution, 30);
  // Here the output is a plain drawing, which by itself neither predicts nor reads the report. The
  // figures must still come on, which shows that --full-wave causes it and not the pattern table
  // of the loop above.
  const ShapeOptions finer =
      parse({"lens.tor", "--svg", "l.svg", "--report", "r.txt", "--full-wave=both",
             "--resolution=40", "--full-wave-processes", "4"})
          .options;
  EXPECT_EQ(finer.resolution, 40);
  EXPECT_EQ(finer.full_wave_processes, 4);
  EXPECT_TRUE(finer.info);
  // Without the option there is no choice at all, rather than one of the four as a default, so a
  // run cannot start meep unasked.
  EXPECT_FALSE(parse({"lens.tor", "--info", "--report", "r.txt"}).options.full_wave);
}

// One feed at most: any two of them are refused, after the tor file, the
// options' values and repeats, the prediction outputs' need of the report
// and --meep's, and before the feeds' own need of the report.
TEST(CommandLine, OneFeedAtMost) {
  const std::string one_feed = "give one feed: --feed-taper, --feed-q, --feed or --feed-pattern";
  // One valid value for each of the four ways to choose a feed. They must be valid: a bad value
  // would be refused first and hide the conflict under test.
  const std::vector<std::vector<std::string_view>> feeds = {{"--feed-taper", "3"},
                                                            {"--feed-q", "2,3"},
                                                            {"--feed", "dipole"},
                                                            {"--feed-pattern", "f.csv"}};
  // Goes through the 16 ordered pairs. In 12 of them the two feeds differ and conflict whichever
  // comes first; in the other 4 an option meets itself.
  for (const auto& first : feeds) {
    for (const auto& second : feeds) {
      std::vector<std::string_view> arguments = {"lens.tor", "--info", "--report", "r.txt"};
      arguments.insert(arguments.end(), first.begin(), first.end());
      arguments.insert(arguments.end(), second.begin(), second.end());
      // The vectors are compared by content, so equal ones mean the same option given twice. For
      // that case the repeat is named instead of the conflict, since it tells the user more
      // exactly what to take out.
      const std::string expected =
          first == second ? std::string(first.front()) + " is given twice" : one_feed;
      EXPECT_EQ(usage_error_of(arguments), expected) << first.front() << " " << second.front();
    }
  }
  // Each row gives two feeds and, but for the one that is a plain conflict over a missing report,
  // something else as well. The first six expect the other complaint: no tor file, a bad value, a
  // repeat, an unknown option, a prediction output without a report, --meep without one. The last
  // two expect the conflict, although the feeds, and in the last row --corrected-steps too, also
  // lack their report. Moving a check in the parser shows up here.
  const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases = {
      {{"--feed-q", "2", "--feed", "dipole"}, "the tor file is missing"},
      {{"lens.tor", "--info", "--report", "r", "--feed-q", "2", "--feed-taper", "-1"},
       "--feed-taper needs a number of dB from 0 to 1000, not \"-1\""},
      {{"lens.tor", "--info", "--report", "r", "--feed-q", "2", "--feed", "dipole", "--feed-q",
        "3"},
       "--feed-q is given twice"},
      {{"lens.tor", "--info", "--feed-q", "2", "--feed", "dipole", "--bogus"},
       "unknown option --bogus"},
      {{"lens.tor", "--pattern", "p.svg", "--feed-q", "2", "--feed", "dipole"},
       "--pattern needs --report: the prediction takes the wavelength from the designer's report"},
      {{"lens.tor", "--meep", "a.py", "--feed-q", "2", "--feed", "dipole"},
       "--meep needs --report, for the design's wavelength"},
      {{"lens.tor", "--info", "--feed-taper", "1", "--feed", "dipole"}, one_feed},
      {{"lens.tor", "--svg", "a", "--feed-taper", "1", "--feed", "dipole", "--corrected-steps",
        "--tor", "x"},
       one_feed},
  };
  for (const auto& [arguments, message] : cases) {
    EXPECT_EQ(usage_error_of(arguments), message) << message;
  }
}

// A band is LOW:HIGH with an optional count, each read whole; what it
// cannot take is refused naming the option and the value.
TEST(CommandLine, BandOfRelativeFrequencies) {
  // Parses one band inside an otherwise complete command line, so that the band's text is the one
  // thing that varies. The result is optional; comparing it with a band fails if it is empty.
  const auto band_of = [](std::string_view value) {
    return parse({"lens.tor", "--info", "--report", "r", "--band", value}).options.band;
  };
  // The accepted forms with their limits: a full one, one without a count that takes the default,
  // the highest HIGH of 10 with the lowest count of 2, and the highest count of 1001 with a LOW in
  // exponent notation.
  EXPECT_EQ(band_of("0.85:1.15:31"), (band::FrequencyBand{0.85, 1.15, 31}));
  EXPECT_EQ(band_of("0.9:1.1"), (band::FrequencyBand{0.9, 1.1, band::kDefaultBandCount}));
  EXPECT_EQ(band_of("0.5:10:2"), (band::FrequencyBand{0.5, 10.0, 2}));
  EXPECT_EQ(band_of("1e-3:1:1001"), (band::FrequencyBand{0.001, 1.0, 1001}));
  EXPECT_FALSE(parse({"lens.tor", "--info", "--report", "r"}).options.band);
  // The common start of the message, up to the opening quote; the loop adds the value and the
  // closing quote.
  const std::string refusal =
      "--band needs LOW:HIGH[:N], relative frequencies with 0 < LOW < HIGH <= 10 and N from 2 to "
      "1001 (default 31), not \"";
  // Grouped by cause: too few or too many parts, LOW not below HIGH, LOW not above 0, counts
  // outside 2 to 1001 or not whole, HIGH above 10, and text that is not a plain finite number.
  // "0.9:1.1:" is refused rather than given the default count, because a colon promises a count.
  // The space in "0.9 :1.1" and the plus in "+3" show that nothing is skipped or trimmed.
  for (const std::string_view value :
       {"1", "1:1", "1.1:0.9", "0:1", "-0.5:1", "0.9:1.1:1", "0.9:1.1:0", "0.9:1.1:1002",
        "0.9:10.5", "0.9:1.1:3.5", "0.9:1.1:", ":1.1", "0.9:", "0.9:1.1:3:4", "nan:1", "0.9:inf",
        "0.9 :1.1", "0.9:1.1:+3", "a:b"}) {
    EXPECT_EQ(usage_error_of({"lens.tor", "--info", "--report", "r", "--band", value}),
              refusal + std::string(value) + "\"")
        << value;
  }
  // The band has its own reason for needing the report: its numbers are factors of the design
  // frequency, so without the report they have no meaning in hertz.
  EXPECT_EQ(usage_error_of({"lens.tor", "--info", "--band", "0.9:1.1"}),
            "--band needs --report: the band is relative to the design frequency in the report");
  // The report is given but no band, so the message names --band, the option that is really
  // absent.
  EXPECT_EQ(usage_error_of({"lens.tor", "--report", "r", "--band-csv", "b.csv"}),
            "--band-csv needs --band");
  // The band's outputs are the prediction's: they make the run predict.
  const ShapeOptions options =
      parse({"lens.tor", "--report", "r", "--band", "0.9:1.1", "--band-svg", "b.svg"}).options;
  EXPECT_TRUE(options.predicts);
  EXPECT_TRUE(options.makes(OutputFile::kBandSvg));
}

TEST(CommandLine, OptionsInAnyOrderAndDashedNamesAfterDoubleDash) {
  // After "--" an argument is a file name even if it starts with dashes; without it "--odd.tor"
  // would be an unknown option. --info, before the marker, is still read as an option, and the
  // marker itself does not become the file.
  const ShapeOptions options = parse({"--info", "--", "--odd.tor"}).options;
  EXPECT_EQ(options.tor_path, "--odd.tor");
  EXPECT_TRUE(options.info);
  EXPECT_FALSE(options.makes(OutputFile::kSvg));
  // A lone "-" is taken as the tor file's name, not as an option, and may follow the options.
  // Compare "-i", which is refused as unknown.
  EXPECT_EQ(parse({"--stl", "x.stl", "-"}).options.tor_path, "-");
}

TEST(CommandLine, HelpAndVersion) {
  // Help is accepted with no tor file and nothing to make, so the checks for those must not apply
  // once this action is chosen.
  EXPECT_EQ(parse({"--help"}).action, CommandLine::Action::kHelp);
  // The unknown option after --version raises no error: the action settles the outcome before the
  // rest is judged. "--help=yes" is still refused in the usage errors, as the switch itself is
  // malformed there.
  EXPECT_EQ(parse({"lens.tor", "--version", "--bogus"}).action, CommandLine::Action::kVersion);
  // A short check that the number of segments is filled in, which gives a clearer failure than the
  // comparison of the whole text below.
  EXPECT_NE(help_text().find("default 50"), std::string::npos);
}

// The help as users know it, made from the option table.
TEST(CommandLine, HelpText) {
  // The text is compared in full, so a new option, a reworded line or a different wrap in the
  // option table has to be repeated here. Adjacent literals join without a break: "[--angle-step "
  // and "DEG]\n" are two pieces of source but one line of help. The line that starts "Reads a tor
  // file" also marks the end of the synopsis for the option table's test.
  EXPECT_EQ(
      help_text(),
      "Usage: zonelens-shape LENS.tor [--svg OUT.svg] [--stl OUT.stl] [--dxf OUT.dxf]\n"
      "                      [--openems OUT.xml] [--meep OUT.py] [--info]\n"
      "                      [--report REPORT.txt]\n"
      "                      [--density G_PER_CM3] [--segments N]\n"
      "                      [--loss-tangent T] [--svg-axial-scale K]\n"
      "                      [--feed-taper DB | --feed-q QE[,QH] | --feed dipole |\n"
      "                       --feed-pattern FEED.csv] [--corrected-steps] [--tor OUT.tor]\n"
      "                      [--pattern OUT.svg] [--pattern-csv OUT.csv] [--html OUT.html]\n"
      "                      [--oblique-steps] [--corrected-report OUT.txt] [--angle-step "
      "DEG]\n"
      "                      [--feed-offset DZ] [--defocus LOW:HIGH[:N]] [--defocus-csv "
      "OUT.csv]\n"
      "                      [--band LOW:HIGH[:N]] [--band-csv OUT.csv] [--band-svg OUT.svg]\n"
      "                      [--full-wave LENS] [--full-wave-processes N] [--resolution N]\n"
      "                      [--permittivity-tolerance D] [--surface-tolerance L]\n"
      "                      [--samples N] [--seed S] [--tolerance-csv OUT.csv]\n"
      "Reads a tor file exported by zonelens and makes from it:\n"
      "  --svg OUT.svg        a to-scale SVG drawing of the lens's cross-section,\n"
      "                       the feed point and the focal distance\n"
      "  --stl OUT.stl        a binary STL solid of revolution, in millimetres\n"
      "  --dxf OUT.dxf        the closed profile as one DXF LWPOLYLINE\n"
      "  --openems OUT.xml    a CSXCAD geometry file for openEMS\n"
      "  --meep OUT.py        a full-wave check of the lens: a script for\n"
      "                       /usr/bin/python3 with python3-meep (needs --report)\n"
      "  --info               the lens's figures on standard output\n"
      "  --report REPORT.txt  the designer's report of the same design: with --info\n"
      "                       its figures and the predicted gain, efficiency,\n"
      "                       beamwidths and sidelobes of the lens and of the lens\n"
      "                       with the same zone radii whose steps each delay\n"
      "                       lambda/P; with --meep its wavelength; the outputs\n"
      "                       that need none of it do not read it\n"
      "  --feed-taper DB      with --report: a cos^q feed DB below its peak at the\n"
      "                       rim of the lens (default 10)\n"
      "  --feed-q QE[,QH]     with --report: a cos^q feed of these exponents in the\n"
      "                       E and H planes\n"
      "  --feed dipole        with --report: a small transverse dipole feed\n"
      "  --feed-pattern FEED.csv  with --report: a tabulated feed, rows of angle\n"
      "                       (degrees), E and H amplitude (dB), optional phase\n"
      "  --loss-tangent T     with --report: the loss tangent of the lens material,\n"
      "                       0 to 1 (default 0), for the prediction and as the\n"
      "                       --meep script's default\n"
      "  --corrected-steps    with --report: every drawing, solid and geometry\n"
      "                       output shows the lens with steps of lambda/P\n"
      "  --oblique-steps      with --report: as --corrected-steps, each step the\n"
      "                       height that delays lambda/P for the feed's ray through\n"
      "                       the middle of its zone; --info adds this lens's figures\n"
      "  --tor OUT.tor        with --corrected-steps or --oblique-steps: the\n"
      "                       corrected lens's tor file\n"
      "  --corrected-report OUT.txt  with --corrected-steps or --oblique-steps: the\n"
      "                       corrected lens's report in the designer's report\n"
      "                       format, for --report with the corrected lens's tor file\n"
      "  --pattern OUT.svg    with --report: the predicted gain against the angle off\n"
      "                       axis in both planes, the reference lens dashed\n"
      "  --pattern-csv OUT.csv  with --report: the predicted pattern as a table\n"
      "  --angle-step DEG     with --pattern-csv: the table at the angles 0, DEG,\n"
      "                       2 DEG, ... up to 180 degrees\n"
      "  --band LOW:HIGH[:N]  with --report: the predicted forward gain at N\n"
      "                       frequencies (default 31) from LOW to HIGH times the\n"
      "                       design frequency, for --info, --band-csv, --band-svg,\n"
      "                       --html and --meep\n"
      "  --band-csv OUT.csv   with --band: the predicted gain and efficiency against\n"
      "                       the frequency as a table\n"
      "  --band-svg OUT.svg   with --band: the predicted gain against the frequency,\n"
      "                       the reference lens dashed\n"
      "  --html OUT.html      with --report: a self-contained design report page\n"
      "  --feed-offset DZ     with --report: the feed DZ further from the lens than\n"
      "                       the design's feed point (nearer when negative), in the\n"
      "                       tor file's length unit, for every predicted figure and\n"
      "                       output and for the --meep script; the feed's pattern\n"
      "                       stays the one chosen at the feed point\n"
      "  --defocus LOW:HIGH[:N]  with --report: the gain predicted with the feed at N\n"
      "                       offsets from LOW to HIGH (default N 21), each as\n"
      "                       --feed-offset takes it; --info and --html show each\n"
      "                       lens's best offset and the gain there\n"
      "  --defocus-csv OUT.csv  with --defocus: the offsets and each lens's gain as a\n"
      "                       table\n"
      "  --permittivity-tolerance D  with --report: samples of the lens as\n"
      "                       it might be built, each with the permittivity off by\n"
      "                       a uniform value within +-D and predicted with both\n"
      "                       step rules: with --info the mean gain, its standard\n"
      "                       deviation, the gain 95% of them reach and the worst;\n"
      "                       with --html their histogram\n"
      "  --surface-tolerance L  with --report: the samples with every face of\n"
      "                       every zone moved on its own by a uniform value\n"
      "                       within +-L, in the tor file's unit\n"
      "  --samples N          with a tolerance: N samples, 1 to 100000 (default 200)\n"
      "  --seed S             with a tolerance: the samples drawn from seed S, a\n"
      "                       whole number (default 1); a seed gives the same\n"
      "                       samples on every machine\n"
      "  --tolerance-csv OUT.csv  with a tolerance: a table of the samples,\n"
      "                       each one's permittivity and gain with both step rules\n"
      "  --density G_PER_CM3  with --info: the mass for this density\n"
      "  --segments N         with --stl: segments of the turn, 3 to 10000 (default 50,\n"
      "                       a chord error below 0.1% of the diameter)\n"
      "  --svg-axial-scale K  with --svg or --html: draw the axial direction K times\n"
      "                       stretched, for thin lenses\n"
      "  --full-wave LENS     with --report: run meep on the lens (designed,\n"
      "                       corrected: steps of lambda/P, both, or feed: the\n"
      "                       feed alone) and list its gain, beamwidths and\n"
      "                       sidelobes beside the prediction as --info does, and\n"
      "                       in --pattern, --pattern-csv and --html; the meep log\n"
      "                       is kept as TOR-LENS.meep.log here if the run fails\n"
      "  --full-wave-processes N  with --full-wave: N processes under mpirun (needs\n"
      "                       meep's MPI build, python3-meep-openmpi; default 1)\n"
      "  --resolution N       with --full-wave: grid cells per wavelength, 10 to 150\n"
      "                       (default 30; the time grows as its cube)\n"
      "  --help               show this help and exit\n"
      "  --version            show the version and exit\n"
      "Exit status: 0 done, 1 a bad input file, an output that cannot be\n"
      "written or a failed full-wave run, 2 a usage error, 128+N a\n"
      "full-wave run ended by signal N.\n");
}

// Compares whole messages, so the wording, the printed limits and the quoted value are all fixed
// here. Where a row breaks several rules, it also fixes which of them the user is told about
// first.
TEST(CommandLine, UsageErrors) {
  // Some rows turn on order. "--density 1 --density 0" reports the bad 0, not the repeat, so a
  // value is checked before duplicates. "--density 1 --segments 4 --svg-axial-scale 2" names
  // --density first and does not say there is nothing to make, so unmet needs come before that
  // check. Limits are probed close by, such as 2 and 10001 segments for 3 to 10000, and the seed
  // 2^64 must be refused, not wrapped to 0.
  const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases = {
      {{}, "the tor file is missing"},
      {{"--info"}, "the tor file is missing"},
      {{"lens.tor"},
       "nothing to make: give --svg, --stl, --dxf, --openems, --meep, --tor, --corrected-report, "
       "--info, --pattern, --pattern-csv, --band-csv, --band-svg, --html, --defocus-csv or "
       "--tolerance-csv"},
      {{"a.tor", "b.tor", "--info"}, "one tor file only, not \"a.tor\" and \"b.tor\""},
      {{"lens.tor", "--pdf", "x"}, "unknown option --pdf"},
      {{"lens.tor", "--pdf=x"}, "unknown option --pdf"},
      {{"lens.tor", "-i"}, "unknown option -i"},
      {{"lens.tor", "--svg"}, "--svg needs a value"},
      {{"lens.tor", "--svg="}, "--svg needs a value"},
      {{"lens.tor", "--info=yes"}, "--info takes no value"},
      {{"lens.tor", "--help=yes"}, "--help takes no value"},
      {{"lens.tor", "--svg", "a", "--svg", "b"}, "--svg is given twice"},
      {{"lens.tor", "--info", "--info"}, "--info is given twice"},
      {{"lens.tor", "--report", "r.txt"},
       "nothing to make: give --svg, --stl, --dxf, --openems, --meep, --tor, --corrected-report, "
       "--info, --pattern, --pattern-csv, --band-csv, --band-svg, --html, --defocus-csv or "
       "--tolerance-csv"},
      {{"lens.tor", "--report", "r.txt", "--tor", "c.tor", "--density", "1"},
       "--tor needs --corrected-steps or --oblique-steps"},
      {{"lens.tor", "--report", "r.txt", "--corrected-report", "c.txt"},
       "--corrected-report needs --corrected-steps or --oblique-steps"},
      {{"lens.tor", "--report", "r.txt", "--info", "--angle-step", "1"},
       "--angle-step needs --pattern-csv"},
      {{"lens.tor", "--report", "r.txt", "--pattern-csv", "p.csv", "--angle-step", "0"},
       "--angle-step needs a number of degrees from 0.01 to 180, not \"0\""},
      {{"lens.tor", "--report", "r.txt", "--pattern-csv", "p.csv", "--angle-step", "180.5"},
       "--angle-step needs a number of degrees from 0.01 to 180, not \"180.5\""},
      {{"lens.tor", "--report", "r.txt", "--pattern-csv", "p.csv", "--angle-step", "1deg"},
       "--angle-step needs a number of degrees from 0.01 to 180, not \"1deg\""},
      {{"lens.tor", "--info", "--loss-tangent", "0.01"},
       "--loss-tangent needs --report, for the design's wavelength"},
      {{"lens.tor", "--report", "r.txt", "--info", "--loss-tangent", "-0.01"},
       "--loss-tangent needs a number from 0 to 1, not \"-0.01\""},
      {{"lens.tor", "--report", "r.txt", "--info", "--loss-tangent", "1.01"},
       "--loss-tangent needs a number from 0 to 1, not \"1.01\""},
      {{"lens.tor", "--report", "r.txt", "--info", "--loss-tangent", "nan"},
       "--loss-tangent needs a number from 0 to 1, not \"nan\""},
      {{"lens.tor", "--report", "r.txt", "--info", "--loss-tangent", "0.01x"},
       "--loss-tangent needs a number from 0 to 1, not \"0.01x\""},
      {{"lens.tor", "--report", "r.txt", "--info", "--loss-tangent", "0.01", "--loss-tangent",
        "0.02"},
       "--loss-tangent is given twice"},
      {{"lens.tor", "--pattern", "p.svg"},
       "--pattern needs --report: the prediction takes the wavelength from the designer's report"},
      {{"lens.tor", "--info", "--pattern-csv", "p.csv"},
       "--pattern-csv needs --report: the prediction takes the wavelength from the designer's "
       "report"},
      {{"lens.tor", "--svg", "a", "--html", "r.html"},
       "--html needs --report: the prediction takes the wavelength from the designer's report"},
      {{"lens.tor", "--meep", "a", "--pattern", "p.svg"},
       "--pattern needs --report: the prediction takes the wavelength from the designer's report"},
      {{"lens.tor", "--tor", "c.tor", "--corrected-steps", "--html", "r.html"},
       "--html needs --report: the prediction takes the wavelength from the designer's report"},
      {{"lens.tor", "--pattern"}, "--pattern needs a value"},
      {{"lens.tor", "--html", "a", "--html", "b", "--report", "r"}, "--html is given twice"},
      {{"lens.tor", "--info", "--feed", "dipole"},
       "--feed needs --report: the prediction takes the wavelength from the designer's report"},
      {{"lens.tor", "--info", "--feed-taper", "3"},
       "--feed-taper needs --report: the prediction takes the wavelength from the designer's "
       "report"},
      {{"lens.tor", "--info", "--feed-pattern", "f.csv", "--corrected-steps"},
       "--feed-pattern needs --report: the prediction takes the wavelength from the designer's "
       "report"},
      {{"lens.tor", "--svg", "a", "--corrected-steps"},
       "--corrected-steps needs --report: the steps take the wavelength from the designer's "
       "report"},
      {{"lens.tor", "--svg", "a", "--corrected-steps", "--tor", "c.tor"},
       "--corrected-steps needs --report: the steps take the wavelength from the designer's "
       "report"},
      {{"lens.tor", "--info", "--report", "r", "--tor", "c.tor"},
       "--tor needs --corrected-steps or --oblique-steps"},
      {{"lens.tor", "--tor", "c.tor", "--density", "1", "--segments", "8"},
       "--tor needs --corrected-steps or --oblique-steps"},
      {{"lens.tor", "--info", "--report", "r", "--feed", "horn"},
       "--feed knows only \"dipole\", not \"horn\""},
      {{"lens.tor", "--info", "--report", "r", "--feed", "dipole", "--feed", "horn"},
       "--feed knows only \"dipole\", not \"horn\""},
      {{"lens.tor", "--info", "--report", "r", "--feed-q", "2", "--feed", "dipole"},
       "give one feed: --feed-taper, --feed-q, --feed or --feed-pattern"},
      {{"lens.tor", "--info", "--report", "r", "--feed-taper", "-1"},
       "--feed-taper needs a number of dB from 0 to 1000, not \"-1\""},
      {{"lens.tor", "--info", "--report", "r", "--feed-q", "2,"},
       "--feed-q needs one exponent from 0 to 1e+12, or two separated by a comma, not \"2,\""},
      {{"lens.tor", "--info", "--report", "r", "--feed-q", "nan"},
       "--feed-q needs one exponent from 0 to 1e+12, or two separated by a comma, not \"nan\""},
      {{"lens.tor", "--info", "--report", "r", "--feed-taper", "1e308"},
       "--feed-taper needs a number of dB from 0 to 1000, not \"1e308\""},
      {{"lens.tor", "--info", "--report", "r", "--feed-q", "4,1.5e12"},
       "--feed-q needs one exponent from 0 to 1e+12, or two separated by a comma, not \"4,1.5e12\""},
      {{"lens.tor", "--info", "--report", "r", "--corrected-steps", "--corrected-steps"},
       "--corrected-steps is given twice"},
      {{"lens.tor", "--corrected-steps=1"}, "--corrected-steps takes no value"},
      {{"lens.tor", "--meep", "a.py"}, "--meep needs --report, for the design's wavelength"},
      {{"lens.tor", "--info", "--meep", "a.py"},
       "--meep needs --report, for the design's wavelength"},
      {{"lens.tor", "--meep", "a.py", "--corrected-steps"},
       "--meep needs --report, for the design's wavelength"},
      {{"lens.tor", "--meep", "a.py", "--meep", "b.py", "--report", "r"}, "--meep is given twice"},
      {{"lens.tor", "--stl", "a", "--svg-axial-scale", "2"},
       "--svg-axial-scale needs --svg or --html"},
      {{"lens.tor", "--svg", "a", "--svg-axial-scale", "0"},
       "--svg-axial-scale needs a number from 0.001 to 1000, not \"0\""},
      {{"lens.tor", "--svg", "a", "--svg-axial-scale", "-2"},
       "--svg-axial-scale needs a number from 0.001 to 1000, not \"-2\""},
      {{"lens.tor", "--svg", "a", "--svg-axial-scale", "nan"},
       "--svg-axial-scale needs a number from 0.001 to 1000, not \"nan\""},
      {{"lens.tor", "--svg", "a", "--svg-axial-scale", "4x"},
       "--svg-axial-scale needs a number from 0.001 to 1000, not \"4x\""},
      {{"lens.tor", "--svg", "a", "--svg-axial-scale=1e999"},
       "--svg-axial-scale needs a number from 0.001 to 1000, not \"1e999\""},
      {{"lens.tor", "--svg", "a", "--density", "1"}, "--density needs --info"},
      {{"lens.tor", "--density", "1", "--segments", "4", "--svg-axial-scale", "2"},
       "--density needs --info"},
      {{"lens.tor", "--info", "--segments", "8"}, "--segments needs --stl"},
      {{"lens.tor", "--segments", "8", "--svg-axial-scale", "2"}, "--segments needs --stl"},
      {{"lens.tor", "--info", "--density", "0"},
       "--density needs a number of grams per cubic centimetre from 0.001 to 1000, not \"0\""},
      {{"lens.tor", "--info", "--density", "1", "--density", "0"},
       "--density needs a number of grams per cubic centimetre from 0.001 to 1000, not \"0\""},
      {{"lens.tor", "--info", "--density", "1.2g"},
       "--density needs a number of grams per cubic centimetre from 0.001 to 1000, not \"1.2g\""},
      {{"lens.tor", "--info", "--density", "inf"},
       "--density needs a number of grams per cubic centimetre from 0.001 to 1000, not \"inf\""},
      {{"lens.tor", "--svg", "a", "--svg-axial-scale", "1e308"},
       "--svg-axial-scale needs a number from 0.001 to 1000, not \"1e308\""},
      {{"lens.tor", "--svg", "a", "--svg-axial-scale", "0.00099"},
       "--svg-axial-scale needs a number from 0.001 to 1000, not \"0.00099\""},
      {{"lens.tor", "--info", "--density", "1000.5"},
       "--density needs a number of grams per cubic centimetre from 0.001 to 1000, not \"1000.5\""},
      {{"lens.tor", "--info", "--density", "1e-308"},
       "--density needs a number of grams per cubic centimetre from 0.001 to 1000, not \"1e-308\""},
      {{"lens.tor", "--stl", "a", "--segments", "2"},
       "--segments needs a whole number from 3 to 10000, not \"2\""},
      {{"lens.tor", "--stl", "a", "--segments", "10001"},
       "--segments needs a whole number from 3 to 10000, not \"10001\""},
      {{"lens.tor", "--stl", "a", "--segments", "8.5"},
       "--segments needs a whole number from 3 to 10000, not \"8.5\""},
      {{"", "--info"}, "the tor file's name is empty"},
      {{"lens.tor", "--info", "--feed-offset", "1"},
       "--feed-offset needs --report: the prediction takes the wavelength from the designer's "
       "report"},
      {{"lens.tor", "--info", "--defocus", "-1:1"},
       "--defocus needs --report: the prediction takes the wavelength from the designer's "
       "report"},
      {{"lens.tor", "--report", "r", "--defocus-csv", "d.csv"}, "--defocus-csv needs --defocus"},
      {{"lens.tor", "--report", "r", "--defocus", "-1:1"},
       "nothing to make: give --svg, --stl, --dxf, --openems, --meep, --tor, --corrected-report, "
       "--info, --pattern, --pattern-csv, --band-csv, --band-svg, --html, --defocus-csv or "
       "--tolerance-csv"},
      {{"lens.tor", "--report", "r", "--info", "--feed-offset", "1", "--feed-offset", "2"},
       "--feed-offset is given twice"},
      {{"lens.tor", "--info", "--report", "r", "--full-wave", "lens"},
       "--full-wave needs designed, corrected, both or feed, not \"lens\""},
      {{"lens.tor", "--info", "--full-wave", "both"},
       "--full-wave needs --report: the full-wave run takes the wavelength from the designer's "
       "report"},
      {{"lens.tor", "--report", "r", "--full-wave", "both"},
       "nothing to make: give --svg, --stl, --dxf, --openems, --meep, --tor, --corrected-report, "
       "--info, --pattern, --pattern-csv, --band-csv, --band-svg, --html, --defocus-csv or "
       "--tolerance-csv"},
      {{"lens.tor", "--info", "--report", "r", "--full-wave", "feed", "--resolution", "9"},
       "--resolution needs a whole number from 10 to 150, not \"9\""},
      {{"lens.tor", "--info", "--report", "r", "--full-wave", "feed", "--resolution", "30.5"},
       "--resolution needs a whole number from 10 to 150, not \"30.5\""},
      {{"lens.tor", "--info", "--report", "r", "--full-wave", "feed", "--resolution", "151"},
       "--resolution needs a whole number from 10 to 150, not \"151\""},
      {{"lens.tor", "--info", "--report", "r", "--full-wave", "feed", "--full-wave-processes", "0"},
       "--full-wave-processes needs a whole number from 1 to 64, not \"0\""},
      {{"lens.tor", "--info", "--report", "r", "--resolution", "40"},
       "--resolution needs --full-wave"},
      {{"lens.tor", "--info", "--permittivity-tolerance", "0.1"},
       "--permittivity-tolerance needs --report: the prediction takes the wavelength from the "
       "designer's report"},
      {{"lens.tor", "--info", "--samples", "10"},
       "--samples needs --permittivity-tolerance or --surface-tolerance, for the samples"},
      {{"lens.tor", "--report", "r.txt", "--tolerance-csv", "t.csv"},
       "--tolerance-csv needs --permittivity-tolerance or --surface-tolerance, for the samples"},
      {{"lens.tor", "--report", "r.txt", "--info", "--permittivity-tolerance", "-0.1"},
       "--permittivity-tolerance needs a number of 0 or more, not \"-0.1\""},
      {{"lens.tor", "--report", "r.txt", "--info", "--permittivity-tolerance", "inf"},
       "--permittivity-tolerance needs a number of 0 or more, not \"inf\""},
      {{"lens.tor", "--report", "r.txt", "--info", "--surface-tolerance", "nan"},
       "--surface-tolerance needs a length of 0 or more in the tor file's unit, not \"nan\""},
      {{"lens.tor", "--report", "r.txt", "--info", "--surface-tolerance", "0.1mm"},
       "--surface-tolerance needs a length of 0 or more in the tor file's unit, not \"0.1mm\""},
      {{"lens.tor", "--report", "r.txt", "--info", "--surface-tolerance", "0", "--samples", "0"},
       "--samples needs a whole number from 1 to 100000, not \"0\""},
      {{"lens.tor", "--report", "r.txt", "--info", "--surface-tolerance", "0", "--samples",
        "100001"},
       "--samples needs a whole number from 1 to 100000, not \"100001\""},
      {{"lens.tor", "--report", "r.txt", "--info", "--surface-tolerance", "0", "--seed", "-1"},
       "--seed needs a whole number from 0 to 18446744073709551615, not \"-1\""},
      {{"lens.tor", "--report", "r.txt", "--info", "--surface-tolerance", "0", "--seed",
        "18446744073709551616"},
       "--seed needs a whole number from 0 to 18446744073709551615, not "
       "\"18446744073709551616\""},
  };
  // EXPECT_EQ does not stop the test, so one run lists every row that differs. The expected
  // message is printed as the label because the arguments alone would not show which rule the row
  // is about.
  for (const auto& [arguments, message] : cases) {
    EXPECT_EQ(usage_error_of(arguments), message) << message;
  }
}

// The feed offset is any finite number: whether it keeps the feed in front
// of the lens is known once the lens is read.
TEST(CommandLine, FeedOffsetValues) {
  // The start of the message, to which the loop below adds the value in quotes.
  const std::string needs =
      "--feed-offset needs a finite number in the tor file's length unit, not ";
  // Zero, negative and large offsets are all accepted: a negative one brings the feed nearer to
  // the lens. There is no range to check at this stage, so -1e6 passes here.
  for (const auto& [value, offset] : std::vector<std::pair<std::string_view, double>>{
           {"0", 0.0}, {"-0.25", -0.25}, {"1e3", 1000.0}, {"-1e6", -1e6}}) {
    const ShapeOptions options =
        parse({"lens.tor", "--report", "r", "--info", "--feed-offset", value}).options;
    // The offset is optional, and an empty one equals no number, so the row with "0" also proves
    // that a given zero is stored as given.
    EXPECT_EQ(options.feed_offset, offset) << value;
    EXPECT_TRUE(options.predicts);
  }
  // Not given is kept apart from 0, which the loop above stores as a value.
  EXPECT_EQ(parse({"lens.tor", "--report", "r", "--info"}).options.feed_offset, std::nullopt);
  // The text must be a plain decimal number from its first character to its last. Infinities, nan
  // and 1e999, which is beyond the range of a double, are not finite; the unit in "2mm", the plus
  // sign, the hexadecimal form and the leading space are not part of such a number.
  for (const std::string_view value : {"inf", "-inf", "nan", "1e999", "2mm", "+1", "0x1p3", " 1"}) {
    EXPECT_EQ(usage_error_of({"lens.tor", "--report", "r", "--info", "--feed-offset", value}),
              needs + "\"" + std::string(value) + "\"");
  }
}

TEST(CommandLine, DefocusRanges) {
  using feed_position::DefocusRange;
  // A range without a count gets 21 points. Unlike the band, LOW may be negative or 0, because
  // these are offsets from the feed point and not factors. The last two rows use the smallest and
  // the largest count, 2 and 1001.
  for (const auto& [value, range] : std::vector<std::pair<std::string_view, DefocusRange>>{
           {"-3:3", {-3.0, 3.0, 21}},
           {"-1.5:0.5:5", {-1.5, 0.5, 5}},
           {"0:1:2", {0.0, 1.0, 2}},
           {"-1e-3:1e-3:1001", {-1e-3, 1e-3, 1001}}}) {
    EXPECT_EQ(parse({"lens.tor", "--report", "r", "--info", "--defocus", value}).options.defocus,
              range)
        << value;
  }
  // The shared start of the refusal. It says "finite offsets" where the band's says how large HIGH
  // may be, since offsets have no such limit.
  const std::string needs =
      "--defocus needs LOW:HIGH or LOW:HIGH:N, finite offsets LOW below HIGH and N from 2 to "
      "1001, not ";
  // The failures are those of the band's list without its limits at 0 and 10: a wrong number of
  // parts, a LOW not below HIGH, a count out of range or not whole, and numbers that are not
  // finite. In "-1;1" the separator is wrong, so there is no second part at all.
  for (const std::string_view value :
       {"1", "1:0", "1:1", "-1:1:1", "-1:1:1002", "-1:1:2.5", "-1:1:", ":1", "-1:1:5:7", "nan:1",
        "-inf:1", "-1:inf", "-1;1", "-1:1:x"}) {
    EXPECT_EQ(usage_error_of({"lens.tor", "--report", "r", "--info", "--defocus", value}),
              needs + "\"" + std::string(value) + "\"");
  }
}

// A value that each option of the table takes: its help's placeholder but
// for the numbers.
std::string_view value_for(const ShapeOption& option) {
  // Holds the options whose placeholder in the help, such as N or DB, would not be accepted as a
  // value. It includes the word "both" for --full-wave and the ranges for --band and --defocus. An
  // option added to the table with such a placeholder needs an entry here, or the tests below will
  // pass the placeholder and be refused. The map is static, so it is built once, and its views
  // point to literals that outlive it.
  static const std::map<std::string_view, std::string_view> numbers = {
      {"--density", "1.05"},
      {"--segments", "64"},
      {"--svg-axial-scale", "2"},
      {"--feed-taper", "12"},
      {"--feed-q", "2,3"},
      {"--angle-step", "0.5"},
      {"--feed-offset", "0.5"},
      {"--defocus", "-1:1"},
      {"--loss-tangent", "0.01"},
      {"--band", "0.9:1.1:5"},
      {"--full-wave", "both"},
      {"--full-wave-processes", "2"},
      {"--resolution", "40"},
      {"--permittivity-tolerance", "0.05"},
      {"--surface-tolerance", "0.01"},
      {"--samples", "20"},
      {"--seed", "7"}};
  const auto number = numbers.find(option.name);
  // Without an entry the placeholder itself is used: "OUT.svg" serves as a path, and "dipole" is
  // the very word that --feed takes.
  return number == numbers.end() ? option.value : number->second;
}

// Looks up a table entry by its full name, dashes included. The reference is to an element of the
// table, not to the local span, so it stays good after the return.
const ShapeOption& option_named(std::string_view name) {
  const std::span<const ShapeOption> table = shape_option_table();
  const auto option = std::ranges::find(table, name, &ShapeOption::name);
  // A name that an option needs but the table lacks is an error in the table. It is recorded as a
  // failure, and some valid entry is returned because the function must return a reference; the
  // caller may carry on, but the test has already failed.
  if (option == table.end()) {
    ADD_FAILURE() << "no option " << name;
    return table.front();
  }
  return *option;
}

// Adds `option` to `arguments`, with its value and, each with what it
// needs in turn, the first of the options it needs.
void add_with_needs(std::vector<std::string_view>& arguments, const ShapeOption& option) {
  // Leaves out an option that is already there, as a second one would be refused as given twice.
  // Since the name is added before its needs are followed, this check also ends the recursion if
  // two options were to need each other.
  if (std::ranges::find(arguments, option.name) != arguments.end()) return;
  arguments.push_back(option.name);
  // A switch has an empty placeholder and must be given without a value, or the parser would take
  // the extra text for a second tor file.
  if (!option.value.empty()) arguments.push_back(value_for(option));
  if (!option.needs.any_of.empty()) {
    // One of the alternatives is enough, so the first is taken, and it brings its own needs. For
    // --band-csv this adds "--band-csv OUT.csv", then "--band 0.9:1.1:5", then "--report
    // REPORT.txt", which makes the line complete.
    add_with_needs(arguments, option_named(option.needs.any_of.front()));
  }
}

TEST(OptionTable, EveryOptionIsInTheHelp) {
  const std::string help = help_text();
  // The synopsis is the part before the description, cut at the line that starts it. The options
  // must be searched for there separately, because each is also in the listing below and would be
  // found in the full text anyway.
  const std::string usage = help.substr(0, help.find("\nReads a tor file"));
  for (const ShapeOption& option : shape_option_table()) {
    // Builds the option as the help prints it, such as "--svg OUT.svg", or the bare name for a
    // switch. The two spaces required after it keep a name from matching the start of a longer
    // entry.
    std::string shown(option.name);
    if (!option.value.empty()) shown.append(" ").append(option.value);
    // Its line of the listing: the option, then at least two spaces.
    EXPECT_NE(help.find(std::string("\n  ").append(shown).append("  ")), std::string::npos)
        << option.name;
    // A positive line number places the option in the synopsis. --help and --version are in the
    // listing but not in the synopsis, so the check must not apply to them.
    if (option.synopsis_line > 0) {
      EXPECT_NE(usage.find(shown), std::string::npos) << option.name;
    }
  }
}

// Builds the smallest valid command line for each entry and parses it. This catches an entry whose
// needs cannot be met, or whose parser does not take the value it documents, without a test
// written for that option.
TEST(OptionTable, EveryOptionIsAccepted) {
  for (const ShapeOption& option : shape_option_table()) {
    std::vector<std::string_view> arguments = {"lens.tor"};
    add_with_needs(arguments, option);
    // An option that writes nothing would fail with "nothing to make", so --info is added for it.
    // If the option is --info itself, or --info already came in as a need, as for --density, the
    // call adds nothing.
    if (option.makes == Makes::kNothing) add_with_needs(arguments, option_named("--info"));
    // Declared outside the try block because the checks after it read the result.
    CommandLine command;
    try {
      command = parse(arguments);
    } catch (const UsageError& error) {
      ADD_FAILURE() << option.name << ": " << error.what();
      // A refused entry is reported with its message and skipped, so the rest of the table is
      // still tried and no check runs on a result that was not filled in.
      continue;
    }
    // What an option sets is one of several kinds of value, and get_if gives null when it is
    // another kind. For an action the parse must return just that action, and the checks for a run
    // do not apply.
    if (const auto* action = std::get_if<CommandLine::Action>(&option.sets)) {
      EXPECT_EQ(command.action, *action) << option.name;
      continue;
    }
    EXPECT_EQ(command.action, CommandLine::Action::kRun) << option.name;
    if (const auto* file = std::get_if<OutputFile>(&option.sets)) {
      // Searches by the kind of file, as the needs may have brought other outputs into the list
      // and the position is not known.
      const auto output = std::ranges::find(command.options.outputs, *file, &OutputRequest::file);
      // ASSERT and not EXPECT, since the next lines dereference the iterator, which must not be
      // the end. It leaves the whole test at once.
      ASSERT_NE(output, command.options.outputs.end()) << option.name;
      EXPECT_EQ(output->option, option.name);
      // The path equals the placeholder because value_for has no entry for an output option and so
      // passed the placeholder as the path.
      EXPECT_EQ(output->path, option.value);
    }
  }
}

// Each option that needs others is refused alone and taken with any one of
// them.
TEST(OptionTable, NeedsAreEnforced) {
  // Counts the options really tested, for the check at the end.
  int options_with_needs = 0;
  for (const ShapeOption& option : shape_option_table()) {
    // Options that stand on their own, such as --svg, have nothing to enforce.
    if (option.needs.any_of.empty()) continue;
    ++options_with_needs;
    // --dxf makes something and is no option's need.
    std::vector<std::string_view> alone = {"lens.tor", "--dxf", "out.dxf", option.name};
    // The value must be valid here, or the refusal would be about the value and not about what is
    // missing.
    if (!option.value.empty()) alone.push_back(value_for(option));
    const std::string refusal = usage_error_of(alone);
    // The refusal must name this option as the one with the unmet need. The trailing space and
    // "needs" also rule out a complaint about a longer option name.
    EXPECT_TRUE(refusal.starts_with(std::string(option.name) + " needs ")) << refusal;
    // For an option with alternatives the message must mention each, and each must be enough by
    // itself. --svg-axial-scale, for example, is tried once with --svg and once with --html, which
    // brings in --report.
    for (const std::string_view needed : option.needs.any_of) {
      EXPECT_NE(refusal.find(needed), std::string::npos) << refusal;
      // A fresh copy for each alternative, so that one added in an earlier turn cannot satisfy the
      // need in place of the one under test.
      std::vector<std::string_view> with_it = alone;
      add_with_needs(with_it, option_named(needed));
      EXPECT_EQ(usage_error_of(with_it), "no error") << option.name << " with " << needed;
    }
  }
  // A fixed count, so that the loop cannot pass by finding few or no needs. It has to be changed
  // on purpose when an option with needs is added or removed, or when an option gains its first
  // need or loses its last.
  EXPECT_EQ(options_with_needs, 31);
}

}  // namespace
}  // namespace zonelens::shape
