// The table of a tolerance run: its header, one row a sample numbered from
// 1, and numbers that read back as the values of the run.
#include "shape/write/tolerance_csv_writer.h"

#include <gtest/gtest.h>

#include <sstream>

namespace zonelens::shape {
namespace {

tolerance::Sample sample(double permittivity, double designed_gain, double ideal_gain) {
  tolerance::Sample made{};
  made.permittivity = permittivity;
  made.designed.gain_dbi = designed_gain;
  made.ideal_step.gain_dbi = ideal_gain;
  return made;
}

TEST(ToleranceCsvWriter, OneRowASample) {
  ToleranceRun run{{{0.05, 0.0}, 3, 1}, {}, {}, {}};
  run.samples = {sample(2.541546219455059, 36.061654205250385, 37.285095094809876),
                 sample(2.5, 36.0, 37.25), sample(2.55 + 0.1, -0.125, 1e-3)};
  std::ostringstream out;
  write_tolerance_csv(out, run);
  EXPECT_EQ(out.str(),
            "sample,permittivity,designer_steps_gain_dbi,lambda_p_steps_gain_dbi\n"
            "1,2.541546219455059,36.061654205250385,37.285095094809876\n"
            "2,2.5,36,37.25\n"
            "3,2.65,-0.125,0.001\n");
}

}  // namespace
}  // namespace zonelens::shape
