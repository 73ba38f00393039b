// The full-wave run against stand-ins for the interpreter, shell scripts
// in a scratch folder that print and write what the meep script would, or
// fail, or hang: the child's argument vector, folder and environment, the
// figures read back, the progress relayed, the log kept on failure and
// named, and an interrupted run that ends the child's whole process group
// and leaves nothing behind.
#include "shape/fullwave/full_wave_run.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace zonelens::shape {
namespace {

namespace fs = std::filesystem;

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// What a stand-in prints for a run that ends well, and the pattern it
// writes to the path after --csv.
constexpr std::string_view kGoodRun =
    "echo 'on time step 10 (time=0.5), 0.01 s/step'\n"
    "echo 'run 0 finished at t = 30 (600 timesteps)'\n"
    "echo 'forward gain: 17.41 dBi'\n"
    "echo 'E plane: -3 dB width 4.80 deg, first sidelobe -15.20 dB'\n"
    "echo 'H plane: -3 dB width 4.74 deg, first sidelobe -14.33 dB'\n"
    "printf 'angle_deg,designed_e_plane_dbi,designed_h_plane_dbi\\n0.00,17.410,17.410\\n"
    "1.00,16.000,15.500\\n' > \"$5\"\n";

class FullWaveRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "full-wave-run-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // The run's temporary folder goes where TMPDIR says: here, to be seen.
    fs::create_directory(temporaries());
    const char* before = std::getenv("TMPDIR");
    if (before) tmpdir_before_ = before;
    ::setenv("TMPDIR", temporaries().c_str(), 1);
  }
  void TearDown() override {
    if (tmpdir_before_.empty()) {
      ::unsetenv("TMPDIR");
    } else {
      ::setenv("TMPDIR", tmpdir_before_.c_str(), 1);
    }
    fs::remove_all(dir_);
  }

  fs::path temporaries() const { return dir_ / "tmp"; }
  std::string log_path() const { return (dir_ / "lens-designed.meep.log").string(); }

  // A stand-in interpreter that runs `body` as a shell script.
  std::string stand_in(std::string_view body) const {
    const fs::path path = dir_ / "python";
    std::ofstream(path, std::ios::binary) << "#!/bin/sh\n" << body;
    fs::permissions(path, fs::perms::owner_all);
    return path.string();
  }

  FullWaveJob job() const {
    return FullWaveJob{"print('the lens')\n", FullWaveSubject::kDesigned, 30, 1, "", log_path()};
  }

  bool temporaries_empty() const { return fs::is_empty(temporaries()); }

  // Runs `job()` with the stand-in; the message of its FullWaveError, or
  // "no error".
  std::string failure_of(const std::string& interpreter) {
    const InterruptGuard guard;
    std::ostringstream progress;
    try {
      run_full_wave(job(), guard, progress, "run: ", interpreter);
    } catch (const FullWaveError& error) {
      return error.what();
    }
    return "no error";
  }

  fs::path dir_;
  std::string tmpdir_before_;
};

TEST(FullWaveArguments, OneArgumentEachUnderMpirunOrNot) {
  struct Case {
    FullWaveSubject subject;
    int resolution;
    int processes;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {FullWaveSubject::kDesigned,
       30,
       1,
       {"/usr/bin/python3", "/t/a b;c.py", "--resolution", "30", "--csv", "/t/$(x).csv"}},
      {FullWaveSubject::kFeedAlone,
       45,
       1,
       {"/usr/bin/python3", "/t/a b;c.py", "--resolution", "45", "--csv", "/t/$(x).csv",
        "--feed-only"}},
      {FullWaveSubject::kCorrected,
       30,
       4,
       {"/opt/mpi/bin/mpirun", "--allow-run-as-root", "--oversubscribe", "-np", "4",
        "/usr/bin/python3", "/t/a b;c.py", "--resolution", "30", "--csv", "/t/$(x).csv"}},
  };
  for (const Case& c : cases) {
    const FullWaveJob job{"", c.subject, c.resolution, c.processes, "/opt/mpi/bin/mpirun", "l"};
    EXPECT_EQ(full_wave_arguments(job, kMeepInterpreter, "/t/a b;c.py", "/t/$(x).csv"), c.expected);
  }
}

TEST_F(FullWaveRunTest, ReadsWhatTheRunPrintedAndWroteAndLeavesNothing) {
  const std::string interpreter =
      stand_in("printf '%s\\n' \"$@\" > '" + (dir_ / "arguments").string() + "'\n" + "cp \"$1\" '" +
               (dir_ / "script").string() + "'\n" + "pwd > '" + (dir_ / "folder").string() + "'\n" +
               "echo \"$OMP_NUM_THREADS\" > '" + (dir_ / "threads").string() + "'\n" +
               std::string(kGoodRun));
  const InterruptGuard guard;
  std::ostringstream progress;
  const FullWavePattern pattern = run_full_wave(job(), guard, progress, "run: ", interpreter);
  EXPECT_DOUBLE_EQ(pattern.gain_dbi, 17.41);
  EXPECT_EQ(pattern.h_sidelobe_db, -14.33);
  EXPECT_EQ(pattern.e_plane_dbi, (std::vector<double>{17.41, 16.0}));
  EXPECT_EQ(pattern.resolution, 30);

  const std::vector<std::string> arguments = lines_of(read_text(dir_ / "arguments"));
  ASSERT_EQ(arguments.size(), 5u);
  const std::string folder = lines_of(read_text(dir_ / "folder")).at(0);
  EXPECT_TRUE(folder.starts_with(temporaries().string() + "/zonelens-shape-")) << folder;
  EXPECT_EQ(arguments[0], folder + "/lens.py");
  EXPECT_EQ((std::vector<std::string>(arguments.begin() + 1, arguments.end())),
            (std::vector<std::string>{"--resolution", "30", "--csv", folder + "/pattern.csv"}));
  EXPECT_EQ(read_text(dir_ / "script"), job().script);
  EXPECT_EQ(read_text(dir_ / "threads"), "1\n");

  EXPECT_EQ(progress.str(),
            "run: meep is setting up the grid\n"
            "run: stepping, simulated time 0.5\n"
            "run: stepping done, working out the far field\n"
            "run: done in 0 s\n");
  EXPECT_TRUE(temporaries_empty());
  EXPECT_FALSE(fs::exists(log_path()));
}

TEST_F(FullWaveRunTest, AFailedRunKeepsItsLogAndNamesIt) {
  const std::string kept = "; what it printed is in " + log_path();
  EXPECT_EQ(failure_of(stand_in("echo 'Traceback: no module named meep'\nexit 1\n")),
            "the full-wave run (designer's steps) ended with status 1" + kept);
  EXPECT_EQ(read_text(log_path()), "Traceback: no module named meep\n");
  EXPECT_TRUE(temporaries_empty());

  EXPECT_EQ(
      failure_of(stand_in("echo 'forward gain: 17.41 dBi'\n")),
      "the full-wave run (designer's steps) failed: the run printed no E plane figures" + kept);
  EXPECT_EQ(read_text(log_path()), "forward gain: 17.41 dBi\n");

  EXPECT_EQ(failure_of(stand_in("kill -9 $$\n")),
            "the full-wave run (designer's steps) was ended by signal 9" + kept);

  EXPECT_EQ(failure_of((dir_ / "no-python").string()),
            "the full-wave run (designer's steps) ended with status 127" + kept);
  EXPECT_EQ(read_text(log_path()),
            "cannot run " + (dir_ / "no-python").string() + ": No such file or directory\n");
  EXPECT_TRUE(temporaries_empty());
}

TEST_F(FullWaveRunTest, ALogThatCannotBeWrittenIsNamed) {
  FullWaveJob unwritable = job();
  unwritable.log_path = (dir_ / "no-folder" / "lens.meep.log").string();
  const InterruptGuard guard;
  std::ostringstream progress;
  try {
    run_full_wave(unwritable, guard, progress, "run: ", stand_in(kGoodRun));
    ADD_FAILURE() << "no error";
  } catch (const FullWaveError& error) {
    EXPECT_EQ(std::string(error.what()),
              unwritable.log_path + ": cannot write: No such file or directory");
  }
  EXPECT_TRUE(temporaries_empty());
}

TEST_F(FullWaveRunTest, AnInterruptedRunEndsItsProcessGroupAndLeavesNothing) {
  const fs::path sleeper = dir_ / "sleeper";
  // The shell waits on a child of its own, which the group's end must
  // reach too.
  const std::string interpreter =
      stand_in("sleep 60 &\necho $! > '" + sleeper.string() + ".part'\nmv '" + sleeper.string() +
               ".part' '" + sleeper.string() + "'\necho 'on time step 1 (time=0.1)'\nwait\n");
  const InterruptGuard guard;
  std::thread interrupter([&] {
    while (!fs::exists(sleeper)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::kill(::getpid(), SIGTERM);
  });
  std::ostringstream progress;
  const auto started = std::chrono::steady_clock::now();
  try {
    run_full_wave(job(), guard, progress, "run: ", interpreter);
    ADD_FAILURE() << "not interrupted";
  } catch (const Interrupted& interrupted) {
    EXPECT_EQ(interrupted.signal_number(), SIGTERM);
    EXPECT_EQ(interrupted.exit_status(), 128 + SIGTERM);
    EXPECT_EQ(std::string(interrupted.what()), "interrupted by SIGTERM");
  }
  interrupter.join();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  const pid_t sleep_pid = std::stoi(read_text(sleeper));
  // The sleeper, orphaned, is collected by init a moment after its end.
  bool ended = false;
  for (int i = 0; i < 200 && !ended; ++i) {
    const std::string stat = read_text("/proc/" + std::to_string(sleep_pid) + "/stat");
    ended = stat.empty() || stat.find(") Z ") != std::string::npos;
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(ended) << "the sleeper " << sleep_pid << " still runs";
  EXPECT_TRUE(temporaries_empty());
  EXPECT_FALSE(fs::exists(log_path()));
}

TEST_F(FullWaveRunTest, TheMpiBuildAndMpirunAreLookedFor) {
  EXPECT_TRUE(meep_has_mpi(stand_in("exit 0\n")));
  EXPECT_FALSE(meep_has_mpi(stand_in("exit 1\n")));
  EXPECT_FALSE(meep_has_mpi((dir_ / "no-python").string()));

  const std::string path_before = std::getenv("PATH") ? std::getenv("PATH") : "";
  const fs::path bin = dir_ / "bin";
  fs::create_directory(bin);
  ::setenv("PATH", ("/nonexistent::" + bin.string()).c_str(), 1);
  EXPECT_EQ(find_mpirun(), "");
  std::ofstream(bin / "mpirun") << "#!/bin/sh\n";
  fs::permissions(bin / "mpirun", fs::perms::owner_all);
  EXPECT_EQ(find_mpirun(), (bin / "mpirun").string());
  ::setenv("PATH", path_before.c_str(), 1);
}

}  // namespace
}  // namespace zonelens::shape
