#include "shape/shape_program.h"

#include <cstddef>
#include <exception>
#include <filesystem>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "band/band_prediction.h"
#include "feed_position/defocus_sweep.h"
#include "feed_position/feed_position.h"
#include "shape/command_line.h"
#include "shape/files/output_set.h"
#include "shape/fullwave/full_wave_estimate.h"
#include "shape/fullwave/full_wave_run.h"
#include "shape/fullwave/interrupt_guard.h"
#include "shape/lens/band_comparison.h"
#include "shape/lens/band_info_figures.h"
#include "shape/lens/defocus_figures.h"
#include "shape/lens/design_warnings.h"
#include "shape/lens/feed_offset.h"
#include "shape/lens/feed_option.h"
#include "shape/lens/full_wave_pattern.h"
#include "shape/lens/lens_annuli.h"
#include "shape/lens/lens_figures.h"
#include "shape/lens/lens_tolerances.h"
#include "shape/lens/pattern_comparison.h"
#include "shape/lens/predicted_lens.h"
#include "shape/lens/prediction_figures.h"
#include "shape/lens/profile.h"
#include "shape/read/feed_table_reader.h"
#include "shape/read/input_error.h"
#include "shape/read/report_reader.h"
#include "shape/read/tor_reader.h"
#include "shape/text/number_text.h"
#include "shape/write/band_csv_writer.h"
#include "shape/write/band_svg_writer.h"
#include "shape/write/defocus_csv_writer.h"
#include "shape/write/dxf_writer.h"
#include "shape/write/html_report_writer.h"
#include "shape/write/meep_writer.h"
#include "shape/write/openems_writer.h"
#include "shape/write/pattern_csv_writer.h"
#include "shape/write/pattern_svg_writer.h"
#include "shape/write/stl_writer.h"
#include "shape/write/svg_writer.h"
#include "shape/write/tolerance_csv_writer.h"

namespace zonelens::shape {
namespace {

// Sends what `out` holds; false, with a message on `err`, when standard
// output cannot take it.
bool flush_output(std::ostream& out, std::ostream& err) {
  out.flush();
  if (out) return true;
  err << kProgramName << ": cannot write to standard output\n";
  return false;
}

// What a run reads, each file checked as it is read: the tor file and,
// with the report, the design it reports and, when the run predicts from a
// tabulated feed, the feed's table.
struct Inputs {
  TorMesh mesh;
  Profile profile;
  std::optional<ReportedDesign> design;
  std::optional<optics::ZonedLens> lens;       // the reported design, as the optics takes it
  std::vector<optics::FeedSample> feed_table;  // of a PatternFeed
};

// Throws InputError.
Inputs read_inputs(const ShapeOptions& options) {
  TorMesh mesh = read_tor_file(options.tor_path);
  Profile profile = Profile::from_mesh(mesh, options.tor_path);
  std::optional<ReportedDesign> design;
  std::optional<optics::ZonedLens> lens;
  std::vector<optics::FeedSample> feed_table;
  if (options.report_path && options.reads_report) {
    design = read_report_file(*options.report_path, mesh);
    lens = zoned_lens(*design, mesh, *options.report_path);
    // The tor file holds no loss: the command line gives it.
    lens->loss_tangent = options.loss_tangent;
    const auto* pattern = std::get_if<PatternFeed>(&options.feed);
    if (options.predicts && pattern) feed_table = read_feed_table_file(pattern->path);
  }
  return {std::move(mesh), std::move(profile), std::move(design), std::move(lens),
          std::move(feed_table)};
}

// The lens that the options ask the geometry outputs to show.
DrawnLens drawn_lens(const ShapeOptions& options) {
  if (options.oblique_steps) return DrawnLens::kObliqueStep;
  return options.corrected_steps ? DrawnLens::kIdealStep : DrawnLens::kDesigned;
}

// The full-wave run of the lens `drawn`, which the meep script names.
FullWaveSubject drawn_subject(DrawnLens drawn) {
  switch (drawn) {
    case DrawnLens::kDesigned:
      return FullWaveSubject::kDesigned;
    case DrawnLens::kIdealStep:
      return FullWaveSubject::kCorrected;
    case DrawnLens::kObliqueStep:
      return FullWaveSubject::kObliqueStep;
  }
  return FullWaveSubject::kDesigned;
}

// The full-wave runs of --full-wave, in the order --info lists them: the
// lens the pattern outputs describe first (the designed one beside the
// lens of oblique steps, which they list third). The corrected lens is
// the one the geometry outputs draw, that of oblique steps with
// --oblique-steps.
std::vector<FullWaveSubject> full_wave_subjects_of(const ShapeOptions& options) {
  using enum FullWaveSubject;
  if (!options.full_wave) return {};
  const FullWaveSubject corrected = options.oblique_steps ? kObliqueStep : kCorrected;
  switch (*options.full_wave) {
    case FullWaveChoice::kDesigned:
      return {kDesigned};
    case FullWaveChoice::kCorrected:
      return {corrected};
    case FullWaveChoice::kBoth:
      return options.corrected_steps ? std::vector{kCorrected, kDesigned}
                                     : std::vector{kDesigned, corrected};
    case FullWaveChoice::kFeedAlone:
      return {kFeedAlone};
  }
  return {};
}

// The meep script's lens, named as `subject` names it, of the tor file's
// mesh and profile, with the run's feed offset, loss tangent and band.
MeepLens meep_lens_of(FullWaveSubject subject, const TorMesh& mesh, const Profile& profile,
                      double wavelength, const ShapeOptions& options) {
  return MeepLens{std::string(subject_key(subject)),
                  lens_annuli(profile, mesh.axis_offset, options.tor_path),
                  mesh.permittivity,
                  wavelength,
                  std::string(mesh.unit.name),
                  mesh.unit.metres,
                  options.feed_offset.value_or(0.0),
                  options.loss_tangent,
                  options.band};
}

// What a run works out from its inputs before it makes any output. It
// stays where it is made, for the comparison points into the prediction.
struct Derived {
  // Throws InputError.
  Derived(const ShapeOptions& options, const Inputs& inputs);
  Derived(const Derived&) = delete;
  Derived& operator=(const Derived&) = delete;

  DrawnLens drawn;
  // With the report, the lens the outputs describe: the reported design or
  // with --corrected-steps or --oblique-steps the corrected lens, whose tor
  // file every geometry output then shows, read back as any tor file is.
  std::optional<optics::ZonedLens> lens;
  std::optional<ReportedDesign> design;  // of that lens
  std::string corrected_tor;
  std::string corrected_report;
  TorMesh mesh;  // the lens the geometry outputs show
  Profile profile;
  std::optional<optics::Feed> feed;  // of the prediction
  std::optional<optics::Prediction> prediction;
  std::optional<band::BandPrediction> band;  // with the prediction, of the band asked for
  // With --defocus: the sweep of the feed's offset and each lens's best.
  std::vector<feed_position::DefocusPoint> defocus_sweep;
  std::optional<feed_position::BestFoci> best_foci;
  // With a tolerance, the samples of the reported design as it might be
  // built, for the outputs that show them.
  std::optional<ToleranceRun> tolerances;
  std::vector<std::string> warnings;  // of the design, when it is predicted
  std::optional<MeepLens> meep_lens;
  // The full-wave runs' subjects and the lenses of their scripts (the feed
  // alone's script has the designed lens, which it leaves out), and then
  // what the runs measured.
  std::vector<FullWaveSubject> full_wave_subjects;
  std::vector<MeepLens> full_wave_lenses;
  std::vector<FullWavePattern> full_wave;
  // The figures that --info prints, of which the design report lists the
  // lens's own, and the lenses that the pattern outputs compare.
  std::vector<Figure> lens_own_figures;
  std::vector<Figure> figures;
  std::optional<PatternComparison> comparison;
  std::optional<BandComparison> band_comparison;
};

Derived::Derived(const ShapeOptions& options, const Inputs& inputs)
    : drawn(drawn_lens(options)), mesh(inputs.mesh), profile(inputs.profile) {
  const std::string_view unit = inputs.mesh.unit.name;
  if (inputs.lens) {
    if (options.feed_offset) {
      check_feed_offset(kFeedOffsetOption, *options.feed_offset, *inputs.lens, unit);
    }
    // The sweep's lowest offset is its nearest to the lens.
    if (options.defocus) {
      check_feed_offset(kDefocusOption, options.defocus->low, *inputs.lens, unit);
    }
    if (options.predicts) {
      // The feed is chosen for the lens seen from its feed point, and keeps
      // its pattern wherever it is moved.
      feed = chosen_feed(options.feed, *inputs.lens, inputs.feed_table);
      const std::vector<double> table_angles =
          options.angle_step_deg ? even_angle_grid(*options.angle_step_deg) : std::vector<double>{};
      // The band and the tolerances' samples are the prediction's, their feed
      // where the prediction's is.
      const double offset = options.feed_offset.value_or(0.0);
      const optics::ZonedLens predicted = feed_position::moved_feed(*inputs.lens, offset);
      // The lens of oblique steps is made for the feed point, and seen
      // from the moved feed like the others.
      std::optional<optics::ZonedLens> oblique_step;
      if (drawn == DrawnLens::kObliqueStep) {
        oblique_step = feed_position::moved_feed(optics::oblique_steps(*inputs.lens), offset);
      }
      prediction = optics::predict(predicted, *feed, table_angles, oblique_step);
      if (options.band) band = band::predict_band(predicted, *feed, *options.band);
      warnings = design_warnings(*inputs.lens, *prediction);
      if (options.defocus) {
        defocus_sweep = feed_position::defocus_sweep(*inputs.lens, *feed, *options.defocus);
        best_foci = feed_position::best_foci(*inputs.lens, *feed, defocus_sweep);
      }
      const bool shows_tolerances = options.info || options.makes(OutputFile::kHtml) ||
                                    options.makes(OutputFile::kToleranceCsv);
      if (options.tolerance_given && shows_tolerances) {
        tolerances = run_tolerances(predicted, *feed, options.tolerance_plan);
      }
    }
    const bool corrected = drawn != DrawnLens::kDesigned;
    switch (drawn) {
      case DrawnLens::kDesigned:
        lens = *inputs.lens;
        break;
      case DrawnLens::kIdealStep:
        lens = optics::corrected_steps(*inputs.lens);
        break;
      case DrawnLens::kObliqueStep:
        lens = optics::oblique_steps(*inputs.lens);
        break;
    }
    design = corrected ? corrected_design(*lens, *inputs.design) : *inputs.design;
    if (corrected) {
      corrected_tor = tor_text(*lens, *inputs.design, inputs.mesh);
      corrected_report = report_text(*design);
      mesh = read_tor(options.tor_path, corrected_tor);
      profile = Profile::from_mesh(mesh, options.tor_path);
    }
  }
  // The lens that the outputs show, or the designed one (which the feed
  // alone's script holds), or the lens of steps of lambda/P beside the
  // designed one drawn, made as --corrected-steps makes it.
  auto meep_lens_for = [&](FullWaveSubject subject) {
    const double wavelength = inputs.design->wavelength;
    if (subject == drawn_subject(drawn)) {
      return meep_lens_of(subject, mesh, profile, wavelength, options);
    }
    if (subject != FullWaveSubject::kCorrected) {
      return meep_lens_of(subject, inputs.mesh, inputs.profile, wavelength, options);
    }
    const TorMesh corrected_mesh =
        read_tor(options.tor_path,
                 tor_text(optics::corrected_steps(*inputs.lens), *inputs.design, inputs.mesh));
    return meep_lens_of(subject, corrected_mesh,
                        Profile::from_mesh(corrected_mesh, options.tor_path), wavelength, options);
  };
  if (options.makes(OutputFile::kMeep)) {
    meep_lens = meep_lens_for(drawn_subject(drawn));
  }
  full_wave_subjects = full_wave_subjects_of(options);
  for (const FullWaveSubject subject : full_wave_subjects) {
    MeepLens lens = meep_lens_for(subject);
    // A full-wave run is at the design frequency, whatever band the
    // prediction sweeps.
    lens.band.reset();
    full_wave_lenses.push_back(std::move(lens));
  }
  if (options.info || options.makes(OutputFile::kHtml)) {
    lens_own_figures = lens_figures(mesh, profile, options.density, inputs.design);
    figures = lens_own_figures;
    if (prediction) {
      if (options.feed_offset) {
        figures.push_back({"Feed offset", length_text(*options.feed_offset), std::string(unit)});
      }
      const std::vector<Figure> predicted =
          prediction_figures(*prediction, *feed, options.loss_tangent, options.corrected_steps);
      figures.insert(figures.end(), predicted.begin(), predicted.end());
    }
    if (band) {
      const std::vector<Figure> banded = band_info_figures(*band, options.corrected_steps);
      figures.insert(figures.end(), banded.begin(), banded.end());
    }
    if (best_foci) {
      const std::vector<Figure> defocus =
          defocus_figures(*best_foci, unit, options.corrected_steps);
      figures.insert(figures.end(), defocus.begin(), defocus.end());
    }
    if (tolerances) {
      const std::vector<Figure> tolerance =
          tolerance_figures(*tolerances, unit, options.corrected_steps);
      figures.insert(figures.end(), tolerance.begin(), tolerance.end());
    }
  }
  if (prediction) comparison = pattern_comparison(*prediction, options.corrected_steps);
  if (band) {
    band_comparison = shape::band_comparison(*band, *prediction, *comparison,
                                             inputs.design->wavelength * mesh.unit.metres);
  }
}

// Writes output `file` of the run.
void write_output(OutputFile file, std::ostream& out, const ShapeOptions& options,
                  const Derived& derived) {
  switch (file) {
    case OutputFile::kSvg:
      write_svg(out, derived.mesh, derived.profile, options.svg_axial_scale);
      return;
    case OutputFile::kStl:
      write_stl(out, derived.profile, derived.mesh.unit, options.segments);
      return;
    case OutputFile::kDxf:
      write_dxf(out, derived.profile, derived.mesh.unit);
      return;
    case OutputFile::kOpenems:
      write_openems(out, derived.mesh, derived.profile);
      return;
    case OutputFile::kMeep:
      write_meep(out, *derived.meep_lens);
      return;
    case OutputFile::kTor:
      out << derived.corrected_tor;
      return;
    case OutputFile::kCorrectedReport:
      out << derived.corrected_report;
      return;
    case OutputFile::kPattern:
      write_pattern_svg(out, *derived.comparison);
      return;
    case OutputFile::kPatternCsv:
      write_pattern_csv(
          out, *derived.comparison,
          options.angle_step_deg ? PatternRows::kAskedAngles : PatternRows::kPredictionGrid);
      return;
    case OutputFile::kBandCsv:
      write_band_csv(out, *derived.band_comparison);
      return;
    case OutputFile::kBandSvg:
      write_band_svg(out, *derived.band_comparison);
      return;
    case OutputFile::kDefocusCsv:
      write_defocus_csv(out, derived.defocus_sweep, derived.mesh.unit.name);
      return;
    case OutputFile::kHtml: {
      const auto* pattern = std::get_if<PatternFeed>(&options.feed);
      write_html_report(
          out,
          DesignReport{options.tor_path, *options.report_path, derived.mesh, derived.profile,
                       options.svg_axial_scale, *derived.design, *derived.lens,
                       derived.lens_own_figures, *derived.prediction, derived.drawn,
                       *derived.comparison,
                       FeedPlot{*derived.feed,
                                optics::rim_angle(feed_position::moved_feed(
                                    *derived.lens, options.feed_offset.value_or(0.0))) *
                                    180.0 / std::numbers::pi,
                                pattern ? std::string_view(pattern->path) : ""},
                       derived.warnings, std::string(kProgramName) + " " + std::string(kVersion),
                       FeedPosition{options.feed_offset, derived.defocus_sweep, derived.best_foci},
                       derived.band_comparison ? &*derived.band_comparison : nullptr,
                       derived.tolerances ? &*derived.tolerances : nullptr});
      return;
    }
    case OutputFile::kToleranceCsv:
      write_tolerance_csv(out, *derived.tolerances);
      return;
  }
}

// Where the meep log of `subject`'s run goes: in the current folder,
// named after the tor file ("small.tor": "small-designed.meep.log").
std::string meep_log_path(const std::string& tor_path, FullWaveSubject subject) {
  return std::filesystem::path(tor_path).stem().string() + "-" + std::string(subject_key(subject)) +
         ".meep.log";
}

// Runs the full-wave runs one after the other, each told beforehand with
// its estimate and then stage by stage on `err`, and puts what they
// measured beside the prediction. Throws FullWaveError and Interrupted.
void run_full_waves(const ShapeOptions& options, const std::string& mpirun,
                    const InterruptGuard& guard, Derived& derived, std::ostream& err) {
  if (derived.full_wave_subjects.empty()) return;
  const bool lens_run = derived.full_wave_subjects.front() != FullWaveSubject::kFeedAlone;
  if (lens_run && !std::holds_alternative<DipoleFeed>(options.feed)) {
    err << kProgramName << ": note: the full-wave run feeds the lens with a small dipole; "
        << kFeedOption << " dipole predicts the same feed\n";
  }
  for (std::size_t i = 0; i < derived.full_wave_subjects.size(); ++i) {
    const FullWaveSubject subject = derived.full_wave_subjects[i];
    const std::string start = std::string(kProgramName) + ": full-wave run (" +
                              std::string(subject_name(subject)) + "): ";
    const FullWaveGrid grid = full_wave_grid(derived.full_wave_lenses[i], options.resolution,
                                             subject == FullWaveSubject::kFeedAlone);
    err << start << options.resolution << " cells per wavelength, "
        << estimate_text(grid, options.full_wave_processes) << "\n";
    std::ostringstream script;
    write_meep(script, derived.full_wave_lenses[i]);
    derived.full_wave.push_back(run_full_wave(
        FullWaveJob{script.str(), subject, options.resolution, options.full_wave_processes, mpirun,
                    meep_log_path(options.tor_path, subject)},
        guard, err, start));
  }
  const std::vector<Figure> measured = full_wave_figures(derived.full_wave);
  derived.figures.insert(derived.figures.end(), measured.begin(), measured.end());
  if (derived.comparison) derived.comparison->full_wave = derived.full_wave;
}

}  // namespace

int run_shape_program(std::span<const std::string_view> arguments, std::ostream& out,
                      std::ostream& err) {
  auto usage_failure = [&](const std::exception& error) {
    err << kProgramName << ": " << error.what() << "; see " << kProgramName << " --help\n";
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
  } else if (command.action == CommandLine::Action::kVersion) {
    out << kProgramName << " " << kVersion << "\n";
  }
  if (command.action != CommandLine::Action::kRun) {
    return flush_output(out, err) ? kExitDone : kExitBadInput;
  }

  const ShapeOptions& options = command.options;
  // More than one process needs mpirun and meep's MPI build, looked for
  // before anything is read.
  std::string mpirun;
  if (options.full_wave && options.full_wave_processes > 1) {
    mpirun = find_mpirun();
    if (mpirun.empty() || !meep_has_mpi(kMeepInterpreter)) {
      return usage_failure(UsageError(
          "--full-wave-processes " + std::to_string(options.full_wave_processes) +
          " needs mpirun and meep's MPI build (python3-meep-openmpi); without them give 1"));
    }
  }
  OutputSet outputs;
  std::vector<std::size_t> output_indices;  // of options.outputs, in the set
  try {
    outputs.add_input("the tor file", options.tor_path);
    if (options.report_path) outputs.add_input("the report file", *options.report_path);
    if (const auto* pattern = std::get_if<PatternFeed>(&options.feed)) {
      outputs.add_input("the feed pattern file", pattern->path);
    }
    for (const OutputRequest& file : options.outputs) {
      output_indices.push_back(outputs.add_output(std::string(file.option), file.path));
    }
  } catch (const UsageError& error) {
    return usage_failure(error);
  }

  // An input that does not read and an output that cannot be written end
  // the run alike.
  auto file_failure = [&](const std::exception& error) {
    err << error.what() << "\n";
    return kExitBadInput;
  };
  try {
    const Inputs inputs = read_inputs(options);
    Derived derived(options, inputs);
    // From here a signal only ends a full-wave run, and then the run
    // itself, with every output as it was.
    std::optional<InterruptGuard> guard;
    if (options.full_wave) guard.emplace();
    // Every temporary is made before any is written, and before a
    // full-wave run, so that an output that cannot be made fails the run
    // at once.
    for (const std::size_t index : output_indices) outputs.open(index);
    if (guard) run_full_waves(options, mpirun, *guard, derived, err);
    for (std::size_t i = 0; i < options.outputs.size(); ++i) {
      write_output(options.outputs[i].file, outputs.open(output_indices[i]), options, derived);
    }
    if (guard) guard->check();
    outputs.commit();
    if (options.info) {
      out << figure_table(derived.figures);
      if (!flush_output(out, err)) return kExitBadInput;
    }
    for (const std::string& warning : derived.warnings) {
      err << kProgramName << ": warning: " << warning << "\n";
    }
  } catch (const InputError& error) {
    return file_failure(error);
  } catch (const OutputError& error) {
    return file_failure(error);
  } catch (const FullWaveError& error) {
    err << kProgramName << ": " << error.what() << "\n";
    return kExitBadInput;
  } catch (const Interrupted& error) {
    err << kProgramName << ": " << error.what() << ", so nothing is written\n";
    return error.exit_status();
  } catch (const FeedValueError& error) {
    // A taper that this lens's rim angle puts beyond the feeds the
    // prediction represents, or a feed offset that puts the feed at or
    // past the lens: the command line's fault, found once the lens is
    // read.
    return usage_failure(error);
  } catch (const ToleranceValueError& error) {
    // A tolerance that would let a sample of this lens leave the lenses
    // that can be fed: the command line's fault, found once the lens is
    // read.
    return usage_failure(error);
  } catch (const NonFiniteNumber& error) {
    // The last guard: an input that the readers let through still made a
    // figure that no output may hold.
    err << kProgramName << ": " << error.what() << ", so nothing is written\n";
    return kExitBadInput;
  }
  return kExitDone;
}

}  // namespace zonelens::shape
