// The worked example, run end to end from its answer file.
#include <gtest/gtest.h>

#include "tests/process_harness.h"

namespace {

TEST(WorkedExample, RunsToNormalEnd) {
  zltest::ScratchDir dir;
  const zltest::ProcessResult result = zltest::run_with_answer_file(
      dir, zltest::read_file(zltest::source_dir() + "/examples/worked.ans"));
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_NE(dir.read("worked.txt").find("   15    15.4616   30.4712   31.2853\r\n"),
            std::string::npos);
}

}  // namespace
