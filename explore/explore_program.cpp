// The explorer's run, from the command line to the outputs.
#include "explore/explore_program.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "explore/design_evaluation.h"
#include "explore/explore_options.h"
#include "explore/explore_outputs.h"
#include "shape/files/output_set.h"
#include "shape/files/usage_error.h"
#include "shape/read/feed_table_reader.h"
#include "shape/read/input_error.h"
#include "shape/text/number_text.h"

namespace zonelens::explore {

using shape::kExitBadInput;
using shape::kExitDone;
using shape::kExitUsage;

namespace {

// Progress shows once a run has taken this long, and then as often.
constexpr std::chrono::milliseconds kProgressInterval{1000};

}  // namespace

int run_explore_program(std::span<const std::string_view> arguments, std::ostream& out,
                        std::ostream& err) {
  auto usage_failure = [&](const std::exception& error) {
    err << kProgramName << ": " << error.what() << "\n"
        << "Try '" << kProgramName << " --help' for more information.\n";
    return kExitUsage;
  };
  CommandLine command;
  try {
    command = parse_command_line(arguments);
  } catch (const UsageError& error) {
    return usage_failure(error);
  }
  if (command.action == CommandLine::Action::kHelp) {
    out << help_text();
    return out.flush() ? kExitDone : kExitBadInput;
  }
  if (command.action == CommandLine::Action::kVersion) {
    out << kProgramName << " " << kVersion << "\n";
    return out.flush() ? kExitDone : kExitBadInput;
  }
  const ExploreOptions& options = command.options;
  const OutputPaths& paths = options.outputs;

  shape::OutputSet outputs;
  struct Output {
    const std::optional<std::string>* path;
    const char* option;
    std::size_t index = 0;
  };
  std::vector<Output> files = {{&paths.csv, "--csv"},
                               {&paths.map, "--map"},
                               {&paths.html, "--html"},
                               {&paths.best_answers, "--best-answers"}};
  std::vector<optics::FeedSample> feed_table;
  try {
    const auto* pattern = std::get_if<shape::PatternFeed>(&options.feed);
    if (pattern) outputs.add_input("the feed pattern file", pattern->path);
    for (Output& file : files) {
      if (*file.path) file.index = outputs.add_output(file.option, **file.path);
    }
    if (pattern) feed_table = shape::read_feed_table_file(pattern->path);
  } catch (const shape::UsageError& error) {
    return usage_failure(error);
  } catch (const shape::InputError& error) {
    err << error.what() << "\n";
    return kExitBadInput;
  }

  const unsigned jobs =
      options.jobs != 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
  const auto start = std::chrono::steady_clock::now();
  auto last_shown = start;
  bool shown = false;
  const std::vector<DesignRow> rows =
      evaluate_grid(options, feed_table, jobs, [&](std::size_t done, std::size_t total) {
        const auto now = std::chrono::steady_clock::now();
        if (now - last_shown < kProgressInterval && done != total) return;
        if (!shown && now - start < kProgressInterval) return;
        last_shown = now;
        shown = true;
        err << "\r" << kProgramName << ": " << done << " of " << total << " designs"
            << (done == total ? "\n" : "") << std::flush;
      });
  const std::vector<std::size_t> best = best_rows(rows, options, kBestCount);

  std::string table;
  try {
    // The table too is made before any file is committed, so that a
    // figure that is not a finite number fails the run with none written.
    table = best_table(rows, options, best);
    for (const Output& file : files) {
      if (*file.path) outputs.open(file.index);
    }
    if (paths.csv) write_csv(outputs.open(files[0].index), rows, options.steps);
    if (paths.map) write_map(outputs.open(files[1].index), rows, options, best);
    if (paths.html) write_html(outputs.open(files[2].index), rows, options, best);
    if (paths.best_answers) {
      if (best.empty()) {
        err << kProgramName << ": --best-answers " << *paths.best_answers
            << ": no design keeps every constraint\n";
        return kExitBadInput;
      }
      outputs.open(files[3].index) << answer_text(rows[best.front()], options, *paths.best_answers);
    }
    outputs.commit();
  } catch (const shape::OutputError& error) {
    err << error.what() << "\n";
    return kExitBadInput;
  } catch (const shape::NonFiniteNumber& error) {
    err << kProgramName << ": " << error.what() << ", so nothing is written\n";
    return kExitBadInput;
  }
  out << table;
  return out.flush() ? kExitDone : kExitBadInput;
}

}  // namespace zonelens::explore
