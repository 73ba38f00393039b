// The meep script: the lens's figures in its data block exactly as the
// tor file and the report give them, z from the feed point, in place of the
// stand-in lens of the script's source; a script that /usr/bin/python3 can
// compile; and a grid offset that moves everything the script places along
// the axis together.
#include "shape/write/meep_writer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "shape/read/two_zone_mesh.h"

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
      {"designed", lens_annuli(profile, 2.0, "lens.tor"), mesh.permittivity, 0.0254, "in", 0.0254});
  EXPECT_TRUE(script.starts_with("#!/usr/bin/python3\n\"\"\"Full-wave check of a zoned"));
  EXPECT_EQ(block_of(script, "# The designed lens."),
            "# The designed lens. Lengths in in.\n"
            "LENS = \"designed\"\n"
            "WAVELENGTH = 0.0254\n"
            "PERMITTIVITY = 2.5\n"
            "# The feed's place on the axis unless --feed-offset gives another: this\n"
            "# far from the feed point, away from the lens.\n"
            "FEED_OFFSET = 0\n"
            "LOSS_TANGENT = 0\n"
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
                 "mm",
                 0.001});
  EXPECT_EQ(block_of(script, "ZONES = ["),
            "ZONES = [\n"
            "    (0, 3.881, 30, 31.757),\n"
            "    (3.881, 5.5, 30.157, 31.599),\n"
            "]\n");
  EXPECT_NE(script.find("\nLENS = \"corrected\"\nWAVELENGTH = 1\nPERMITTIVITY = 2.55\n"),
            std::string::npos);
}

TEST(MeepWriter, TheLensTakesThePlaceOfTheStandIn) {
  // The script's source defines a stand-in lens between marker lines; the
  // written script defines only the written lens, between the imports and
  // the simulation's constants.
  const std::string script =
      script_of({"corrected", {{0.0, 3.0, 10.0, 11.5}}, 2.5, 1.0, "mm", 0.001});
  const auto count_of = [&](const std::string& text) {
    std::size_t count = 0;
    for (std::size_t at = script.find(text); at != std::string::npos;
         at = script.find(text, at + 1)) {
      ++count;
    }
    return count;
  };
  const struct {
    const char* text;
    std::size_t count;
  } cases[] = {{"\nLENS = ", 1},
               {"\nWAVELENGTH = ", 1},
               {"\nPERMITTIVITY = ", 1},
               {"\nFEED_OFFSET = ", 1},
               {"\nLOSS_TANGENT = ", 1},
               {"\nZONES = [", 1},
               {"BEGIN LENS", 0},
               {"END LENS", 0},
               {"\nimport meep as mp\n\n# The corrected lens. Lengths in mm.\n", 1},
               {"    (0, 3, 10, 11.5),\n]\nUNIT_METRES = 0.001  # the length of one unit of the "
                "lengths above\nBAND = None  # the default of --band: (LOW, HIGH, N), or None "
                "for none\n\nAIR = 1.5 ",
                1}};
  for (const auto& c : cases) EXPECT_EQ(count_of(c.text), c.count) << c.text;
}

TEST(MeepWriter, PythonCompilesTheScript) {
  // Named by the process, as builds of other checkouts may run this test at once.
  const std::string path =
      ::testing::TempDir() + "meep_writer_test_" + std::to_string(getpid()) + ".py";
  {
    std::ofstream file(path);
    file << script_of({"designed", {{0.0, 3.0, 10.0, 11.5}}, 2.5, 1.0, "mm", 0.001});
  }
  const std::string command =
      "/usr/bin/python3 -c 'import ast, sys; ast.parse(open(sys.argv[1]).read())' " + path;
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::remove(path.c_str());
}

// A stand-in for the meep module that notes the z of everything the
// script places (sources, blocks, the near-to-far and flux box, the probe
// and the far-field points), the cell's length, the lens material's
// conductivity, and the pulse's frequency and width and the transforms'
// frequencies, and the z and the radial extent of each line of field
// transforms, and prints them as "placed KIND Z" lines at the end of the
// run. Its fields and fluxes are the same at every frequency; along a line
// of transforms E_r is 1 + 1j and E_phi -1 + 1j at every grid point.
constexpr std::string_view kPlacementRecorder = R"py(
import atexit
inf = 1e20
CYLINDRICAL = "cylindrical"
Er = "Er"
Ep = "Ep"
Hr = "Hr"
Hp = "Hp"
placed = []
frequencies = []
atexit.register(lambda: print("".join("placed %s %.12f\n" % item for item in placed), end=""))

class Vector3:
    def __init__(self, x=0.0, y=0.0, z=0.0):
        self.x, self.y, self.z = x, y, z

class Volume:
    def __init__(self, center, size):
        self.center, self.size = center, size

def GaussianSource(frequency, fwidth):
    placed.append(("pulse", frequency))
    placed.append(("pulse_width", fwidth))

def Source(pulse, component, center, amplitude=1.0, size=None, amp_func=None):
    placed.append(("source", center.z))

def Medium(epsilon, D_conductivity=0.0):
    placed.append(("conductivity", D_conductivity))

def Block(size, center, material):
    placed.append(("block", center.z))

def PML(thickness):
    return None

def Near2FarRegion(center, size, weight=1):
    placed.append(("near2far", center.z))

def FluxRegion(center, size, weight=1):
    placed.append(("flux", center.z))

def stop_when_fields_decayed(interval, component, point, decay):
    placed.append(("probe", point.z))

def get_fluxes(flux):
    return [1.0] * len(frequencies)

def am_master():
    return True

def count_processors():
    return 1

class Simulation:
    def __init__(self, cell_size, resolution, **options):
        placed.append(("cell", cell_size.z))
        self.resolution = resolution
    def add_dft_fields(self, components, freq, where):
        placed.append(("dft", where.center.z))
        placed.append(("dft_extent", where.size.x))
        return where
    def get_dft_array(self, where, component, index):
        points = round(where.size.x * self.resolution) + 1
        return [1 + 1j if component == Er else -1 + 1j] * points
    def add_near2far(self, freq, *regions):
        frequencies[:] = freq
        placed.extend(("frequency", f) for f in freq)
    def add_flux(self, freq, *regions):
        return None
    def run(self, until_after_sources):
        pass
    def get_farfield(self, near_field, point):
        placed.append(("far", point.z))
        return (1j, 0j, 0j, 0j, 1j, 0j) * len(frequencies)
)py";

// Where the script, run with `options` against the recording meep, placed
// each kind of thing; "status" holds the exit status.
std::map<std::string, std::vector<double>> placement_of(const std::string& directory,
                                                        const std::string& options) {
  const std::string command =
      "cd '" + directory + "' && /usr/bin/python3 lens.py --csv lens.csv " + options + " 2>&1";
  std::map<std::string, std::vector<double>> placed;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return placed;
  std::string output;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    output.append(buffer, got);
  }
  placed["status"].push_back(WEXITSTATUS(pclose(pipe)));
  std::istringstream lines(output);
  std::string word, kind;
  double z;
  while (lines >> word) {
    if (word == "placed" && lines >> kind >> z) placed[kind].push_back(z);
  }
  return placed;
}

TEST(MeepWriter, GridOffsetMovesEverythingPlacedAlongTheAxis) {
  const std::string directory =
      ::testing::TempDir() + "meep_writer_offset_" + std::to_string(getpid());
  std::filesystem::create_directories(directory);
  {
    std::ofstream script(directory + "/lens.py");
    script << script_of(
        {"designed", {{0.0, 3.0, 10.0, 11.5}, {3.0, 4.5, 10.25, 11.25}}, 2.5, 1.0, "mm", 0.001});
    std::ofstream recorder(directory + "/meep.py");
    recorder << kPlacementRecorder;
  }
  // Offsets in cells; each moves every z by offset / resolution wavelengths.
  const struct {
    double resolution;
    double offset;
    const char* feed;
    std::size_t sources;  // the dipole's two rings, or the tapered feed's four line currents
  } cases[] = {{30, 0.5, "", 2},
               {40, 0.5, "", 2},
               {30, -1, "", 2},
               {40, 1, "", 2},
               {30, 0.25, "", 2},
               {30, 0.5, " --feed tapered", 4},
               {40, -1, " --feed tapered --feed-taper-db 12", 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE("resolution " + std::to_string(c.resolution) + ", offset " +
                 std::to_string(c.offset) + c.feed);
    const std::string options = "--resolution " + std::to_string(c.resolution) + c.feed;
    const auto centred = placement_of(directory, options);
    const auto moved =
        placement_of(directory, options + " --grid-offset " + std::to_string(c.offset));
    ASSERT_EQ(centred.at("status"), std::vector<double>{0});
    ASSERT_EQ(moved.at("status"), std::vector<double>{0});
    // The feed's sources, two zones, three sides of each box, the probe, the pattern.
    EXPECT_EQ(centred.at("source").size(), c.sources);
    EXPECT_EQ(centred.at("block").size(), 2u);
    EXPECT_EQ(centred.at("near2far").size(), 3u);
    EXPECT_EQ(centred.at("flux").size(), 3u);
    EXPECT_EQ(centred.at("probe").size(), 1u);
    EXPECT_GT(centred.at("far").size(), 10u);
    // Either feed lies across the axis at the feed point: the prediction
    // takes the tapered feed's phase centre there.
    const auto dipole = placement_of(directory, "--resolution " + std::to_string(c.resolution));
    for (double z : centred.at("source")) EXPECT_NEAR(z, dipole.at("source").at(0), 1e-12);
    EXPECT_NEAR(moved.at("cell").at(0), centred.at("cell").at(0), 1e-12);
    for (const char* kind : {"source", "block", "near2far", "flux", "probe", "far"}) {
      SCOPED_TRACE(kind);
      ASSERT_EQ(moved.at(kind).size(), centred.at(kind).size());
      for (std::size_t i = 0; i < centred.at(kind).size(); ++i) {
        // The far-field points lie 1e6 wavelengths out, where a double keeps
        // the move to about 1e-10.
        EXPECT_NEAR(moved.at(kind)[i] - centred.at(kind)[i], c.offset / c.resolution, 1e-9);
      }
    }
  }
  // More than a cell either way is refused, before anything is placed; so
  // are a taper without the tapered feed, and one that the Huygens source's
  // own fall of 0.37 dB at this lens's rim (23.7 degrees) already exceeds.
  for (const char* options : {"--grid-offset 1.5", "--grid-offset -2", "--feed-taper-db 10",
                              "--feed tapered --feed-taper-db 0.3", "--feed horn"}) {
    const auto refused = placement_of(directory, options);
    EXPECT_EQ(refused.at("status"), std::vector<double>{2}) << options;
    EXPECT_EQ(refused.count("source"), 0u) << options;
  }
  std::filesystem::remove_all(directory);
}

// The lens material's loss tangent T, the written script's default or its
// --loss-tangent, is a conductivity 2 pi T on D at the frequency 1; a lossy
// lens's gain takes the feed's power from a second flux box around the feed
// alone, its top halfway from the feed to the lens's nearest face (z 10).
TEST(MeepWriter, LossTangentIsTheMaterialsConductivity) {
  const std::string directory =
      ::testing::TempDir() + "meep_writer_loss_" + std::to_string(getpid());
  std::filesystem::create_directories(directory);
  MeepLens lens{"designed", {{0.0, 3.0, 10.0, 11.5}, {3.0, 4.5, 10.25, 11.25}}, 2.5, 1.0, "mm",
                0.001};
  lens.loss_tangent = 0.01;
  {
    std::ofstream script(directory + "/lens.py");
    script << script_of(lens);
    std::ofstream recorder(directory + "/meep.py");
    recorder << kPlacementRecorder;
  }
  const double two_pi = 2.0 * std::numbers::pi;
  const struct {
    const char* options;
    double conductivity;
    std::size_t fluxes;  // the box's three sides, and the feed's box's three for a lossy lens
  } cases[] = {{"", two_pi * 0.01, 6},
               {"--loss-tangent 0.02", two_pi * 0.02, 6},
               {"--loss-tangent 1", two_pi, 6},
               {"--loss-tangent 0", 0.0, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    const auto placed = placement_of(directory, c.options);
    ASSERT_EQ(placed.at("status"), std::vector<double>{0});
    // One material for both zones.
    ASSERT_EQ(placed.at("conductivity").size(), 1u);
    EXPECT_NEAR(placed.at("conductivity")[0], c.conductivity, 1e-12);
    ASSERT_EQ(placed.at("flux").size(), c.fluxes);
    if (c.fluxes == 6) {
      // The feed's box is the lens's box below the plane halfway to the lens.
      const std::vector<double>& flux = placed.at("flux");
      const double feed = placed.at("source").at(0);
      EXPECT_NEAR(flux[3] - feed, 5.0, 1e-12);
      EXPECT_NEAR(flux[4], flux[1], 1e-12);
      EXPECT_NEAR(flux[5], 0.5 * (flux[3] + flux[4]), 1e-12);
    }
  }
  for (const char* options : {"--loss-tangent -0.01", "--loss-tangent 1.5"}) {
    const auto refused = placement_of(directory, options);
    EXPECT_EQ(refused.at("status"), std::vector<double>{2}) << options;
    EXPECT_EQ(refused.count("source"), 0u) << options;
  }
  std::filesystem::remove_all(directory);
}

TEST(MeepWriter, FeedOffsetMovesTheFeedAlone) {
  const std::string directory =
      ::testing::TempDir() + "meep_writer_feed_offset_" + std::to_string(getpid());
  std::filesystem::create_directories(directory);
  MeepLens lens{"designed", {{0.0, 3.0, 10.0, 11.5}, {3.0, 4.5, 10.25, 11.25}}, 2.5, 2.0, "mm",
                0.001};
  auto write_script = [&](double feed_offset) {
    lens.feed_offset = feed_offset;
    std::ofstream script(directory + "/lens.py");
    script << script_of(lens);
  };
  {
    std::ofstream recorder(directory + "/meep.py");
    recorder << kPlacementRecorder;
  }
  write_script(0.0);
  // The feed's place against the lens's first zone, in wavelengths (2 mm).
  auto feed_against_lens = [](const std::map<std::string, std::vector<double>>& placed) {
    return placed.at("source").at(0) - placed.at("block").at(0);
  };
  for (const char* feed : {"", " --feed tapered"}) {
    SCOPED_TRACE(feed);
    const auto plain = placement_of(directory, feed);
    ASSERT_EQ(plain.at("status"), std::vector<double>{0});
    for (const double offset : {3.0, -9.5}) {
      SCOPED_TRACE(offset);
      const auto moved =
          placement_of(directory, std::string(feed) + " --feed-offset " + std::to_string(offset));
      ASSERT_EQ(moved.at("status"), std::vector<double>{0});
      EXPECT_NEAR(feed_against_lens(moved) - feed_against_lens(plain), -offset / 2.0, 1e-12);
      // The zones keep their places against each other.
      EXPECT_NEAR(moved.at("block").at(1) - moved.at("block").at(0),
                  plain.at("block").at(1) - plain.at("block").at(0), 1e-12);
      // The box still holds the feed, and the cell's length follows the
      // gap between feed and lens.
      EXPECT_LT(moved.at("near2far").at(1), moved.at("source").at(0));
      EXPECT_NEAR(moved.at("cell").at(0) - plain.at("cell").at(0), offset / 2.0, 1e-12);
    }
  }
  // The script that zonelens-shape writes with a feed offset takes it as
  // its default, and places the feed as a run given it does.
  const auto given = placement_of(directory, "--feed-offset 3");
  const auto at_feed_point = placement_of(directory, "");
  write_script(3.0);
  const auto by_default = placement_of(directory, "");
  ASSERT_EQ(by_default.at("status"), std::vector<double>{0});
  EXPECT_EQ(by_default.at("source"), given.at("source"));
  EXPECT_EQ(by_default.at("block"), given.at("block"));
  // And a run given another offset takes that one.
  EXPECT_EQ(placement_of(directory, "--feed-offset 0").at("source"), at_feed_point.at("source"));
  // A feed at or past the nearest zone face (10 mm from the feed point),
  // or not at a finite place, is refused before anything is placed.
  for (const char* options :
       {"--feed-offset -10", "--feed-offset -12", "--feed-offset nan", "--feed-offset inf"}) {
    const auto refused = placement_of(directory, options);
    EXPECT_EQ(refused.at("status"), std::vector<double>{2}) << options;
    EXPECT_EQ(refused.count("source"), 0u) << options;
  }
  std::filesystem::remove_all(directory);
}

TEST(MeepWriter, TaperedFeedAloneWritesAFeedTable) {
  // The tapered feed alone: its pattern from 0 to 180 degrees in whole
  // degrees with a fourth column, the phase, as zonelens-shape
  // --feed-pattern reads it; the dipole alone keeps its three columns to 90.
  const std::string directory =
      ::testing::TempDir() + "meep_writer_feed_table_" + std::to_string(getpid());
  std::filesystem::create_directories(directory);
  {
    std::ofstream script(directory + "/lens.py");
    script << script_of({"designed", {{0.0, 3.0, 10.0, 11.5}}, 2.5, 1.0, "mm", 0.001});
    std::ofstream recorder(directory + "/meep.py");
    recorder << kPlacementRecorder;
  }
  const auto rows_of = [&](const std::string& options) {
    EXPECT_EQ(placement_of(directory, options).at("status"), std::vector<double>{0}) << options;
    std::ifstream csv(directory + "/lens.csv");
    std::vector<std::string> rows;
    for (std::string row; std::getline(csv, row);) rows.push_back(row);
    return rows;
  };
  const std::vector<std::string> table = rows_of("--feed tapered --feed-only");
  ASSERT_EQ(table.size(), 182u);
  EXPECT_EQ(table[0], "angle_deg,feed_e_plane_dbi,feed_h_plane_dbi,feed_phase_deg");
  EXPECT_TRUE(table[1].starts_with("0.00,")) << table[1];
  EXPECT_TRUE(table[1].ends_with(",0.00")) << table[1];
  EXPECT_TRUE(table[181].starts_with("180.00,")) << table[181];
  const std::vector<std::string> dipole = rows_of("--feed-only");
  ASSERT_EQ(dipole.size(), 92u);
  EXPECT_EQ(dipole[0], "angle_deg,feed_e_plane_dbi,feed_h_plane_dbi");
  EXPECT_TRUE(dipole[91].starts_with("90.00,")) << dipole[91];
  std::filesystem::remove_all(directory);
}

// With a band (the one the script was written with, or --band) one run of
// a pulse across it gives the forward gain at each of its frequencies, in
// the columns zonelens-shape --band-csv names for this lens; --frequency
// moves the pattern's run to another frequency.
TEST(MeepWriter, BandFromOneBroadbandRun) {
  const std::string directory =
      ::testing::TempDir() + "meep_writer_band_" + std::to_string(getpid());
  std::filesystem::create_directories(directory);
  {
    MeepLens lens{"designed", {{0.0, 3.0, 10.0, 11.5}}, 2.5, 10.0, "mm", 0.001};
    lens.band = band::FrequencyBand{0.9, 1.1, 5};
    const std::string script = script_of(lens);
    EXPECT_NE(script.find("\nBAND = (0.9, 1.1, 5)  # the default of --band\n"), std::string::npos);
    std::ofstream(directory + "/lens.py") << script;
    std::ofstream(directory + "/meep.py") << kPlacementRecorder;
  }
  const auto rows = [&] {
    std::ifstream csv(directory + "/lens.csv");
    std::vector<std::string> lines;
    for (std::string row; std::getline(csv, row);) lines.push_back(row);
    return lines;
  };
  const auto banded = placement_of(directory, "");
  ASSERT_EQ(banded.at("status"), std::vector<double>{0});
  EXPECT_EQ(banded.at("frequency"), (std::vector<double>{0.9, 0.95, 1.0, 1.05, 1.1}));
  EXPECT_EQ(banded.at("pulse"), std::vector<double>{1.0});
  EXPECT_EQ(banded.at("far").size(), 1u);
  // A 10 mm wavelength: 29.9792458 GHz. The stand-in's far field, 1 at
  // 1e6 wavelengths for a power of 1, is a gain of 4 pi 1e12: 130.992 dBi.
  std::vector<std::string> table = rows();
  ASSERT_EQ(table.size(), 6u);
  EXPECT_EQ(table[0],
            "relative_frequency,frequency_ghz,designed_gain_dbi,"
            "designed_aperture_efficiency_percent");
  EXPECT_TRUE(table[1].starts_with("0.90000,26.9813,130.992,")) << table[1];
  EXPECT_TRUE(table[5].starts_with("1.10000,32.9772,130.992,")) << table[5];
  // --band over the default: a pulse wide enough for the wider band.
  const auto wider = placement_of(directory, "--band 0.5:1.5:3");
  ASSERT_EQ(wider.at("status"), std::vector<double>{0});
  EXPECT_EQ(wider.at("frequency"), (std::vector<double>{0.5, 1.0, 1.5}));
  EXPECT_EQ(wider.at("pulse_width"), std::vector<double>{2.0});
  EXPECT_EQ(rows().size(), 4u);
  // --frequency instead of the default band: the pattern at that frequency.
  const auto pattern = placement_of(directory, "--frequency 1.1");
  ASSERT_EQ(pattern.at("status"), std::vector<double>{0});
  EXPECT_EQ(pattern.at("frequency"), std::vector<double>{1.1});
  EXPECT_EQ(pattern.at("pulse"), std::vector<double>{1.1});
  EXPECT_GT(pattern.at("far").size(), 10u);
  EXPECT_TRUE(rows().at(0).starts_with("angle_deg,")) << rows().at(0);
  for (const char* options : {"--band 1.1:0.9:5", "--band 0.9:1.1:1", "--band 0.9:1.1",
                              "--band 0.9:1.1:5 --frequency 1.1", "--frequency 0"}) {
    const auto refused = placement_of(directory, options);
    EXPECT_EQ(refused.at("status"), std::vector<double>{2}) << options;
    EXPECT_EQ(refused.count("source"), 0u) << options;
  }
  std::filesystem::remove_all(directory);
}

// --aperture-field: lines of field transforms 0.1 wavelengths past the
// outermost aperture face (z 11.5) and short of the nearest feed face (z
// 10), out to the PML, 1.5 wavelengths past the rim; the feed alone then
// keeps the lens's cell, so that its field is measured on the lens's grid.
// The co-polar field (E_r - i E_phi) / sqrt(2) over the square root of
// the feed's power, 1 here, is 2 at a meep phase of 45 degrees, -45 for
// fields that go as exp(j w t); the cross-polar field is 0.
TEST(MeepWriter, ApertureFieldOnPlanesBesideTheFaces) {
  const std::string directory =
      ::testing::TempDir() + "meep_writer_aperture_field_" + std::to_string(getpid());
  std::filesystem::create_directories(directory);
  {
    MeepLens lens{"designed", {{0.0, 3.0, 10.0, 11.5}, {3.0, 4.5, 10.25, 11.25}}, 2.5, 1.0, "mm",
                  0.001};
    lens.band = band::FrequencyBand{0.9, 1.1, 5};
    std::ofstream(directory + "/lens.py") << script_of(lens);
    std::ofstream(directory + "/meep.py") << kPlacementRecorder;
  }
  const auto rows = [&] {
    std::ifstream csv(directory + "/field.csv");
    std::vector<std::string> lines;
    for (std::string row; std::getline(csv, row);) lines.push_back(row);
    return lines;
  };
  const auto lens = placement_of(directory, "--aperture-field field.csv");
  ASSERT_EQ(lens.at("status"), std::vector<double>{0});
  // One frequency, the design frequency, in place of the script's band.
  EXPECT_EQ(lens.at("frequency"), std::vector<double>{1.0});
  ASSERT_EQ(lens.at("dft").size(), 2u);
  const double feed_point = lens.at("source").at(0);
  EXPECT_NEAR(lens.at("dft")[0] - feed_point, 11.6, 1e-12);
  EXPECT_NEAR(lens.at("dft")[1] - feed_point, 9.9, 1e-12);
  EXPECT_EQ(lens.at("dft_extent"), (std::vector<double>{6.0, 6.0}));
  std::vector<std::string> table = rows();
  // 180 grid points off the axis on each plane, at 30 cells per wavelength.
  ASSERT_EQ(table.size(), 361u);
  EXPECT_EQ(table[0],
            "plane,z_wavelengths,r_wavelengths,copolar_abs,copolar_phase_deg,crosspolar_abs");
  EXPECT_EQ(table[1], "aperture,11.600000,0.033333,2.000000e+00,-45.000,0.000000e+00");
  EXPECT_EQ(table[180], "aperture,11.600000,6.000000,2.000000e+00,-45.000,0.000000e+00");
  EXPECT_EQ(table[181], "feed,9.900000,0.033333,2.000000e+00,-45.000,0.000000e+00");
  // The feed alone on the lens's grid: its cell, its planes, no zone.
  const auto feed = placement_of(directory, "--feed-only --aperture-field field.csv");
  ASSERT_EQ(feed.at("status"), std::vector<double>{0});
  EXPECT_EQ(feed.at("cell"), lens.at("cell"));
  EXPECT_EQ(feed.at("source"), lens.at("source"));
  EXPECT_EQ(feed.at("dft"), lens.at("dft"));
  EXPECT_EQ(feed.count("block"), 0u);
  EXPECT_EQ(rows().size(), 361u);
  // Without the option nothing is transformed, and the feed alone has a
  // cell of its own.
  const auto plain = placement_of(directory, "--feed-only --frequency 1");
  ASSERT_EQ(plain.at("status"), std::vector<double>{0});
  EXPECT_EQ(plain.count("dft"), 0u);
  EXPECT_LT(plain.at("cell").at(0), lens.at("cell").at(0));
  const auto refused = placement_of(directory, "--band 0.9:1.1:3 --aperture-field field.csv");
  EXPECT_EQ(refused.at("status"), std::vector<double>{2});
  EXPECT_EQ(refused.count("source"), 0u);
  std::filesystem::remove_all(directory);
}

}  // namespace
}  // namespace zonelens::shape
