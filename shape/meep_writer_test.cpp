// The meep script: the lens's figures in its data block exactly as the
// tor file and the report give them, z from the feed point, and a script
// that /usr/bin/python3 can compile.
#include "shape/meep_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "shape/two_zone_mesh.h"

namespace zonelens::shape {
namespace {

std::string script_of(const MeepLens& lens) {
  std::ostringstream out;
  write_meep(out, lens);
  return out.str();
}

// The lines from the one that starts with `first` to the next "]" line.
std::string block_of(const std::string& script, const std::string& first) {
  const std::size_t start = script.find(first);
  if (start == std::string::npos) return "no \"" + first + "\"";
  return script.substr(start, script.find("\n]\n", start) + 3 - start);
}

TEST(MeepWriter, DataBlockOfTheTwoZoneLens) {
  // ZLOFF 2 moves the lens and the feed point together: z stays from the feed.
  TorMesh mesh = two_zone_mesh("in");
  mesh.axis_offset = 2.0;
  const Profile profile = Profile::from_mesh(mesh, "lens.tor");
  const std::string script = script_of(
      {"designed", lens_annuli(profile, 2.0, "lens.tor"), mesh.permittivity, 0.0254, "in"});
  EXPECT_TRUE(script.starts_with("#!/usr/bin/python3\n\"\"\"Full-wave check of a zoned"));
  EXPECT_EQ(block_of(script, "# The designed lens."),
            "# The designed lens. Lengths in in.\n"
            "LENS = \"designed\"\n"
            "WAVELENGTH = 0.0254\n"
            "PERMITTIVITY = 2.5\n"
            "# The zones as rings of lens material: inner radius, outer radius, and the\n"
            "# z of the face towards the feed and of the face away from it, with z\n"
            "# measured along the axis from the feed point.\n"
            "ZONES = [\n"
            "    (0, 3, 10, 11.5),\n"
            "    (3, 4.5, 10.25, 11.25),\n"
            "]\n");
}

TEST(MeepWriter, ZoneFiguresAsTheTorFileHoldsThem) {
  // Single-precision figures of five digits, as the tor file's nodes give
  // them, come out as those digits and not as the nearest double's.
  const std::string script =
      script_of({"corrected",
                 {{0.0, 3.88100004196167, 30.0, 31.756999969482422},
                  {3.88100004196167, 5.5, 30.156999588012695, 31.599000930786133}},
                 2.55,
                 1.0,
                 "mm"});
  EXPECT_EQ(block_of(script, "ZONES = ["),
            "ZONES = [\n"
            "    (0, 3.881, 30, 31.757),\n"
            "    (3.881, 5.5, 30.157, 31.599),\n"
            "]\n");
  EXPECT_NE(script.find("\nLENS = \"corrected\"\nWAVELENGTH = 1\nPERMITTIVITY = 2.55\n"),
            std::string::npos);
}

TEST(MeepWriter, PythonCompilesTheScript) {
  // Named by the process, as builds of other checkouts may run this test at once.
  const std::string path =
      ::testing::TempDir() + "meep_writer_test_" + std::to_string(getpid()) + ".py";
  {
    std::ofstream file(path);
    file << script_of({"designed", {{0.0, 3.0, 10.0, 11.5}}, 2.5, 1.0, "mm"});
  }
  const std::string command =
      "/usr/bin/python3 -c 'import ast, sys; ast.parse(open(sys.argv[1]).read())' " + path;
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace zonelens::shape
