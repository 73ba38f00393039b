#include "shape/fullwave/full_wave_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "shape/fullwave/script_output.h"

extern char** environ;

namespace zonelens::shape {
namespace {

std::string text(std::string_view view) { return std::string(view); }

std::string reason_of(int error_number) { return std::strerror(error_number); }

// A folder of the run's own, removed with all it holds.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string name = std::string(base && *base ? base : "/tmp") + "/zonelens-shape-XXXXXX";
    if (mkdtemp(name.data()) == nullptr) {
      throw FullWaveError("cannot make a temporary folder for the full-wave run: " +
                          reason_of(errno));
    }
    path_ = name;
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A descriptor closed when it goes.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { reset(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  void reset(int fd = -1) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }

 private:
  int fd_;
};

// The argument vector and environment of a child, as execve takes them.
struct ChildCommand {
  std::vector<std::string> arguments;
  std::vector<std::string> environment;
};

std::vector<char*> pointers_to(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& string : strings) pointers.push_back(string.data());
  pointers.push_back(nullptr);
  return pointers;
}

// The program's environment with `setting` ("NAME=VALUE") in place.
std::vector<std::string> environment_with(std::string_view setting) {
  const std::string_view name = setting.substr(0, setting.find('=') + 1);
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    if (!std::string_view(*entry).starts_with(name)) environment.emplace_back(*entry);
  }
  environment.emplace_back(setting);
  return environment;
}

// Starts `command` in a process group of its own, in `folder`, reading
// nothing, its output and messages to `output_fd`. A child that cannot run
// its program says so there and ends with status 127.
pid_t start_child(ChildCommand& command, const std::string& folder, int output_fd) {
  std::vector<char*> arguments = pointers_to(command.arguments);
  std::vector<char*> environment = pointers_to(command.environment);
  const pid_t pid = fork();
  if (pid < 0) throw FullWaveError("cannot start the full-wave run: " + reason_of(errno));
  if (pid == 0) {
    setpgid(0, 0);
    const int nothing = open("/dev/null", O_RDONLY);
    if (nothing >= 0) dup2(nothing, STDIN_FILENO);
    dup2(output_fd, STDOUT_FILENO);
    dup2(output_fd, STDERR_FILENO);
    if (chdir(folder.c_str()) == 0) execve(arguments[0], arguments.data(), environment.data());
    const std::string message =
        "cannot run " + command.arguments[0] + ": " + reason_of(errno) + "\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message.data(), message.size());
    _exit(127);
  }
  // Also here, so that the group exists before the parent may signal it.
  setpgid(pid, pid);
  return pid;
}

// Ends the child's process group: asks it to end, and after a grace time
// makes it; then collects the child.
void end_child_group(pid_t pid) {
  using namespace std::chrono_literals;
  kill(-pid, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    const pid_t ended = waitpid(pid, &status, WNOHANG);
    if (ended == pid || (ended < 0 && errno != EINTR)) {
      // mpirun's processes may outlive it a moment.
      kill(-pid, SIGKILL);
      return;
    }
    std::this_thread::sleep_for(50ms);
  }
  kill(-pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

// "ended with status N" or "was ended by signal N".
std::string ending_of(int status) {
  if (WIFSIGNALED(status)) return "was ended by signal " + std::to_string(WTERMSIG(status));
  return "ended with status " + std::to_string(WEXITSTATUS(status));
}

std::string file_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Sends the stage that a printed line shows, when it moves on.
class ProgressRelay {
 public:
  ProgressRelay(std::ostream& progress, std::string_view start)
      : progress_(progress), start_(start) {}
  void take(std::string_view printed) {
    for (const char c : printed) {
      if (c != '\n') {
        line_ += c;
        continue;
      }
      const StageLine stage = stage_of_line(line_);
      if (stage.stage == RunStage::kStepping) {
        tell("stepping, simulated time " + stage.simulated_time);
      } else if (stage.stage == RunStage::kFarField && !far_field_told_) {
        far_field_told_ = true;
        tell("stepping done, working out the far field");
      }
      line_.clear();
    }
  }
  void tell(const std::string& what) { progress_ << start_ << what << "\n" << std::flush; }

 private:
  std::ostream& progress_;
  std::string start_;
  std::string line_;
  bool far_field_told_ = false;
};

}  // namespace

std::vector<std::string> full_wave_arguments(const FullWaveJob& job, std::string_view interpreter,
                                             std::string_view script_path,
                                             std::string_view pattern_path) {
  std::vector<std::string> arguments;
  if (job.processes > 1) {
    // Run as root, as in a container, mpirun needs leave to; and it may
    // start more processes than the cores it counts.
    arguments = {job.mpirun, "--allow-run-as-root", "--oversubscribe", "-np",
                 std::to_string(job.processes)};
  }
  for (const std::string_view argument :
       {interpreter, script_path, std::string_view("--resolution")}) {
    arguments.emplace_back(argument);
  }
  arguments.push_back(std::to_string(job.resolution));
  arguments.emplace_back("--csv");
  arguments.emplace_back(pattern_path);
  if (job.subject == FullWaveSubject::kFeedAlone) arguments.emplace_back("--feed-only");
  return arguments;
}

std::string find_mpirun() {
  const char* path = std::getenv("PATH");
  std::string_view folders = path ? path : "";
  while (!folders.empty()) {
    const std::size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    folders = colon == std::string_view::npos ? std::string_view() : folders.substr(colon + 1);
    if (folder.empty()) continue;
    const std::string candidate = text(folder) + "/mpirun";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

bool meep_has_mpi(std::string_view interpreter) {
  ChildCommand command{
      {text(interpreter), "-c", "import sys, meep; sys.exit(0 if meep.with_mpi() else 1)"},
      environment_with("OMP_NUM_THREADS=1")};
  const Descriptor nothing(open("/dev/null", O_WRONLY | O_CLOEXEC));
  if (nothing.get() < 0) return false;
  const pid_t pid = start_child(command, "/", nothing.get());
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

FullWavePattern run_full_wave(const FullWaveJob& job, const InterruptGuard& guard,
                              std::ostream& progress, std::string_view message_start,
                              std::string_view interpreter) {
  const std::string subject = "the full-wave run (" + text(subject_name(job.subject)) + ")";
  const TemporaryFolder folder;
  const std::string script_path = folder.path() + "/lens.py";
  const std::string pattern_path = folder.path() + "/pattern.csv";
  {
    std::ofstream script(script_path, std::ios::binary);
    script << job.script;
    script.close();
    if (!script) throw FullWaveError("cannot write the meep script into " + folder.path());
  }
  Descriptor log(open(job.log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (log.get() < 0) {
    throw FullWaveError(job.log_path + ": cannot write: " + reason_of(errno));
  }
  auto remove_log = [&] {
    log.reset();
    std::error_code ignored;
    std::filesystem::remove(job.log_path, ignored);
  };
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    remove_log();
    throw FullWaveError("cannot start the full-wave run: " + reason_of(errno));
  }
  Descriptor reading(ends[0]);
  Descriptor writing(ends[1]);
  ChildCommand command{full_wave_arguments(job, interpreter, script_path, pattern_path),
                       environment_with("OMP_NUM_THREADS=1")};
  ProgressRelay relay(progress, message_start);
  const auto started = std::chrono::steady_clock::now();
  pid_t pid = 0;
  try {
    pid = start_child(command, folder.path(), writing.get());
  } catch (const FullWaveError&) {
    remove_log();
    throw;
  }
  writing.reset();
  relay.tell("meep is setting up the grid");

  std::string printed;
  bool log_written = true;
  for (;;) {
    if (guard.caught() != 0) {
      end_child_group(pid);
      remove_log();
      guard.check();
    }
    pollfd waiting{reading.get(), POLLIN, 0};
    constexpr int kPollMilliseconds = 200;
    if (poll(&waiting, 1, kPollMilliseconds) <= 0) continue;
    char buffer[4096];
    const ssize_t count = read(reading.get(), buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    const std::string_view chunk(buffer, static_cast<std::size_t>(count));
    printed += chunk;
    log_written = log_written && write(log.get(), chunk.data(), chunk.size()) == count;
    relay.take(chunk);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    if (guard.caught() != 0) {
      end_child_group(pid);
      remove_log();
      guard.check();
    }
  }
  // The signal that came as the run ended leaves nothing either.
  if (guard.caught() != 0) {
    remove_log();
    guard.check();
  }
  const std::string kept = "; what it printed is in " + job.log_path;
  if (!log_written) {
    remove_log();
    throw FullWaveError(job.log_path + ": cannot write: the log of " + subject + " is cut short");
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw FullWaveError(subject + " " + ending_of(status) + kept);
  }
  try {
    FullWavePattern pattern =
        read_script_output(printed, file_text(pattern_path), job.subject, job.resolution);
    remove_log();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    relay.tell("done in " + std::to_string(std::lround(seconds)) + " s");
    return pattern;
  } catch (const ScriptOutputError& error) {
    throw FullWaveError(subject + " failed: " + error.what() + kept);
  }
}

}  // namespace zonelens::shape
