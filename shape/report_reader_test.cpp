// Reading the designer's report by its summary labels, and choosing, of
// the designs of a run, the one that the tor file holds.
#include "shape/report_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "design/design_report.h"
#include "shape/input_error.h"
#include "shape/record_text.h"

namespace zonelens::shape {
namespace {

struct Summary {
  float final_diameter;
  float feed_distance;
  float wavelength;
  std::int32_t phase_steps;
};

// One design's report as the designer writes it to the report file: the
// summary records, then a zone row.
std::string report_of(const Summary& s) {
  std::string text;
  for (const std::string& record :
       render_records(kSummaryFormat, {s.final_diameter, s.feed_distance, s.wavelength,
                                       s.phase_steps, 0.3141377f, 0.5f, 0.5f, 0.5f, 1.756551f,
                                       15})) {
    text += record + "\r\n";
  }
  for (const std::string& record :
       render_records(kZoneRowFormat, {0, 0.0f, s.feed_distance, 31.75655f})) {
    text += record + "\r\n";
  }
  return text;
}

// The worked example: final diameter 30.923292, feed distance 30,
// wavelength 1, P 4. Its tor file gives the rim radius 1.5462E+01.
const Summary kWorked{30.923292f, 30.0f, 1.0f, 4};
const LensKey kWorkedLens{15.462, 30.0};

std::string message_of(const std::string& text, const LensKey& lens = kWorkedLens) {
  try {
    read_report("report.txt", text, lens);
  } catch (const InputError& error) {
    return error.what();
  }
  return "no error";
}

TEST(ReportReader, ReadsTheSummaryByItsLabels) {
  const ReportedDesign design = read_report("report.txt", report_of(kWorked), kWorkedLens);
  // F9.4 shows the final diameter as 30.9233.
  EXPECT_EQ(design.final_diameter, 30.9233);
  EXPECT_EQ(design.feed_distance, 30.0);
  EXPECT_EQ(design.wavelength, 1.0);
  EXPECT_EQ(design.phase_steps, 4);
}

TEST(ReportReader, ChoosesTheDesignOfTheTorFile) {
  const Summary other{40.5f, 30.0f, 1.0f, 2};
  const Summary same_size_other_feed{30.923292f, 20.0f, 1.0f, 3};
  EXPECT_EQ(read_report("report.txt", report_of(kWorked) + report_of(other), kWorkedLens)
                .phase_steps, 4);
  EXPECT_EQ(read_report("report.txt", report_of(other) + report_of(kWorked), kWorkedLens)
                .phase_steps, 4);
  EXPECT_EQ(read_report("report.txt", report_of(same_size_other_feed) + report_of(kWorked),
                        kWorkedLens).phase_steps, 4);
  // A summary whose diameter overflows its field is not the tor's design.
  const Summary too_wide{123456.0f, 30.0f, 1.0f, 2};
  EXPECT_EQ(read_report("report.txt", report_of(too_wide) + report_of(kWorked), kWorkedLens)
                .phase_steps, 4);
}

TEST(ReportReader, AgreesWithinTheRoundingOfBothFiles) {
  // A diameter agrees within twice the half unit of the tor's fifth digit
  // plus the half unit of the report's fourth decimal: 2 x 0.5e-4 x 15.46
  // + 0.5e-4 = 0.0016. 2 x 15.461 lies 0.0013 from 30.9233, 2 x 15.459
  // 0.0053. The feed distance agrees within 0.5e-4 x 30 + 0.5e-4 = 0.00155.
  EXPECT_NO_THROW(read_report("report.txt", report_of(kWorked), LensKey{15.461, 30.0}));
  EXPECT_NE(message_of(report_of(kWorked), LensKey{15.459, 30.0}), "no error");
  EXPECT_NE(message_of(report_of(kWorked), LensKey{15.462, 30.004}), "no error");
}

TEST(ReportReader, RefusesReportsWithoutTheDesign) {
  const std::string no_design =
      "report.txt: expected the summary of the tor file's design, with the final diameter "
      "30.9240 and the centre feed distance 30.0000";
  EXPECT_EQ(message_of(""), no_design);
  EXPECT_EQ(message_of(report_of({20.5f, 30.0f, 1.0f, 4})), no_design);

  std::string broken = report_of(kWorked);
  broken.replace(broken.find("Center"), 6, "Centre");
  EXPECT_EQ(message_of(broken),
            "report.txt:4: expected the centre feed distance: \" Center Feed Distance: \" and a "
            "number in F9.4");
  std::string cut = report_of(kWorked);
  cut.resize(cut.find(" Wavelength"));
  EXPECT_EQ(message_of(cut),
            "report.txt:5: expected the wavelength: \" Wavelength:           \" and a number in "
            "F9.4");
}

TEST(ReportReader, RefusesDesignsWithoutDesignFigures) {
  EXPECT_EQ(message_of(report_of({30.923292f, 30.0f, 1.0f, 1})),
            "report.txt:6: expected at least 2 zones per wavelength for the design figures");
  EXPECT_EQ(message_of(report_of({30.923292f, 30.0f, 0.0f, 4})),
            "report.txt:5: expected a wavelength above 0");
  EXPECT_EQ(message_of(report_of({30.923292f, -30.0f, 1.0f, 4}), LensKey{15.462, -30.0}),
            "report.txt:4: expected a centre feed distance above 0");
}

}  // namespace
}  // namespace zonelens::shape
