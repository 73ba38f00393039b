// An install of the build into a scratch prefix: both programs, a manual
// page for each, which man renders without a warning, and the examples;
// the installed programs run the installed worked example.
#include <gtest/gtest.h>

#include <string>

#include "tests/process_harness.h"

namespace {

zltest::ProcessResult run(const std::string& program, const std::vector<std::string>& arguments,
                          const std::string& working_dir = "", const std::string& input = "") {
  zltest::ProcessOptions options;
  options.arguments = arguments;
  options.working_dir = working_dir;
  options.input = input;
  return zltest::run_process(options, program);
}

TEST(Install, IntoAScratchPrefix) {
  zltest::ScratchDir prefix;
  const zltest::ProcessResult install =
      run(ZONELENS_CMAKE_COMMAND, {"--install", ZONELENS_BUILD_DIR, "--prefix", prefix.path()});
  ASSERT_EQ(install.exit_status, 0) << install.out << install.err;

  const std::string bin = prefix.file("bin/");
  const std::string examples = prefix.file("share/doc/zonelens/examples/");
  for (const std::string& page :
       {prefix.file("share/man/man1/zonelens.1"), prefix.file("share/man/man1/zonelens-shape.1")}) {
    // Every groff warning on (w), in a locale that every system has, so
    // that a warning can only be about the page.
    const zltest::ProcessResult man =
        run("/usr/bin/env", {"LC_ALL=C.UTF-8", "/usr/bin/man", "-l", "--warnings=w", page});
    EXPECT_EQ(man.exit_status, 0) << page;
    EXPECT_EQ(man.err, "") << page;
    EXPECT_NE(man.out.find("NAME"), std::string::npos) << page;
    EXPECT_NE(man.out.find("SYNOPSIS"), std::string::npos) << page;
  }

  zltest::ScratchDir work;
  work.write("worked.ans", zltest::read_file(examples + "worked.ans"));
  const zltest::ProcessResult design =
      run(bin + "zonelens", {}, work.path(), "1\nworked.ans\n");
  ASSERT_EQ(design.exit_status, 0) << design.err;
  ASSERT_TRUE(work.exists("worked.tor"));
  const zltest::ProcessResult shape =
      run(bin + "zonelens-shape", {"worked.tor", "--info", "--report", "worked.txt"},
          work.path());
  EXPECT_EQ(shape.exit_status, 0) << shape.err;
  EXPECT_TRUE(shape.out.starts_with("Nodes:")) << shape.out;
}

}  // namespace
