#include "shape/write/html_report_writer.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "shape/lens/band_info_figures.h"
#include "shape/lens/figure_decimals.h"
#include "shape/text/markup_text.h"
#include "shape/text/number_text.h"
#include "shape/write/band_svg_writer.h"
#include "shape/write/defocus_csv_writer.h"
#include "shape/write/defocus_svg_writer.h"
#include "shape/write/gain_histogram_svg_writer.h"
#include "shape/write/pattern_svg_writer.h"
#include "shape/write/svg_writer.h"

namespace zonelens::shape {
namespace {

// An aperture efficiency below this share is flagged.
constexpr double kLowEfficiency = 0.20;

// The page's style sheet: one column at most 960 pixels wide, the drawings
// at their own size unless the window is narrower, numbers right-aligned
// in tables.
constexpr std::string_view kStyleSheet =
    "body { font-family: \"DejaVu Sans\", Arial, sans-serif; color: #212529;"
    " background: #ffffff; max-width: 960px; margin: 0 auto; padding: 16px 24px;"
    " line-height: 1.4; }\n"
    "h1 { font-size: 1.6em; margin: 0.4em 0; }\n"
    "h2 { font-size: 1.25em; margin-top: 1.6em; border-bottom: 1px solid #dee2e6; }\n"
    "figure { margin: 12px 0; }\n"
    "figure svg { display: block; max-width: 100%; height: auto; }\n"
    "table { border-collapse: collapse; margin: 8px 0; }\n"
    "th, td { padding: 2px 14px 2px 0; text-align: left; vertical-align: top; }\n"
    "td.number { text-align: right; font-variant-numeric: tabular-nums; }\n"
    "thead th { border-bottom: 1px solid #adb5bd; }\n"
    ".columns { display: flex; flex-wrap: wrap; gap: 8px 48px; }\n"
    "table.headline th.lens { text-align: right; }\n"
    "table.headline tr.factor td:first-child { padding-left: 1.2em; }\n"
    ".flagged, .flags li { color: #c92a2a; }\n"
    ".flag { color: #e03131; font-weight: bold; }\n"
    ".flags { list-style: none; padding-left: 0; }\n"
    "code { font-size: 0.95em; }\n";

std::string html(std::string_view text) { return escaped_markup(text); }

// The figures' plain-text notation and how the page typesets it, the
// longer notations first.
constexpr std::pair<std::string_view, std::string_view> kNotation[] = {
    {"(pi D/lambda)^2", "(&pi;D/&lambda;)&sup2;"},
    {"sinc^2", "sinc&sup2;"},
    {"cos^q", "cos<sup>q</sup>"},
    {"lambda", "&lambda;"},
    {"^2", "&sup2;"},
    {"^3", "&sup3;"},
    {"+/-", "&plusmn;"},
};

// `text` escaped for HTML, its notation typeset in one pass, so that no
// typeset form is read as notation again.
std::string typeset(std::string_view text) {
  const std::string escaped = html(text);
  const std::string_view plain_text(escaped);
  std::string page;
  for (std::size_t at = 0; at < plain_text.size();) {
    const auto* notation = std::ranges::find_if(kNotation, [&](const auto& entry) {
      return plain_text.substr(at).starts_with(entry.first);
    });
    if (notation == std::end(kNotation)) {
      page += plain_text[at++];
      continue;
    }
    page += notation->second;
    at += notation->first.size();
  }
  return page;
}

// A table row of a label, a number and its unit.
struct Value {
  std::string label;
  std::string number;
  std::string unit;
};

void put_value_table(std::ostream& out, std::string_view caption,
                     const std::vector<Value>& values) {
  out << "<table>\n<thead><tr><th colspan=\"3\">" << html(caption) << "</th></tr></thead>\n"
      << "<tbody>\n";
  for (const Value& value : values) {
    out << "<tr><td>" << typeset(value.label) << "</td><td class=\"number\">" << html(value.number)
        << "</td><td>" << typeset(value.unit) << "</td></tr>\n";
  }
  out << "</tbody>\n</table>\n";
}

// Whether the page's lens absorbs: a lossless lens's page shows no loss.
bool lossy(const DesignReport& report) { return report.lens.loss_tangent > 0.0; }

void put_design(std::ostream& out, const DesignReport& report) {
  const ReportedDesign& design = report.design;
  const std::string unit(report.mesh.unit.name);
  out << "<h2>Design</h2>\n<div class=\"columns\">\n";
  std::vector<Value> inputs = {
      {"Relative permittivity", shortest_text(report.mesh.permittivity), ""},
      {"Centre feed distance", length_text(design.feed_distance), unit},
      {"Wavelength", length_text(design.wavelength), unit},
      {"Zones per wavelength P", std::to_string(design.phase_steps), ""},
      {"Feed side zone ratio", fixed_text(design.feed_ratio, kRatioDecimals), ""},
      {"Minimum thickness", length_text(design.min_thickness), unit}};
  // A lossless material's page stays as it was before loss was known.
  if (lossy(report)) {
    inputs.insert(inputs.begin() + 1,
                  {"Loss tangent", shortest_text(report.lens.loss_tangent), ""});
  }
  put_value_table(out, "Inputs", inputs);
  put_value_table(
      out, "Derived",
      {{"Refractive index", fixed_text(std::sqrt(report.mesh.permittivity), kRatioDecimals), ""},
       {"Number of zones", std::to_string(design.zone_count), ""},
       {"Final diameter", length_text(design.final_diameter), unit},
       {"Zone step", length_text(design.zone_step), unit},
       {"Radiation zone ratio", fixed_text(design.radiation_ratio, kRatioDecimals), ""},
       {"Plate thickness", length_text(design.plate_thickness), unit}});
  out << "</div>\n";
}

// One row of the headline table: a figure of each lens in the text the
// page shows it in.
struct HeadlineRow {
  std::string_view label;  // as the page shows it
  std::string (*value)(const optics::LensPerformance&);
  std::string_view unit;  // as the page shows it
  // The aperture efficiency, flagged when low, or one of its factors,
  // indented below it.
  enum class Kind { kFigure, kEfficiency, kFactor } kind = Kind::kFigure;
  bool lossy_only = false;  // shown only for a lossy material
};

std::string percent(double share) { return fixed_text(100.0 * share, kPercentDecimals); }

std::string level_text(double db) {
  return std::isfinite(db) ? fixed_text(db, kDecibelDecimals) : "none";
}

std::string angle_text(double degrees) {
  return std::isfinite(degrees) ? fixed_text(degrees, kBeamwidthDegreeDecimals) : "none";
}

bool low_efficiency(const optics::LensPerformance& lens) {
  return lens.efficiency.total < kLowEfficiency;
}

using Performance = optics::LensPerformance;

// A gain ratio of the efficiency in dB.
std::string decibel_text(double ratio) {
  return fixed_text(10.0 * std::log10(ratio), kDecibelDecimals);
}

constexpr HeadlineRow kHeadlineRows[] = {
    {"Predicted gain",
     [](const Performance& p) {
       return fixed_text(p.gain_dbi, kDecibelDecimals) + " +/- " +
              fixed_text(p.gain_uncertainty_db, kDecibelDecimals);
     },
     "dBi"},
    {"Aperture efficiency", [](const Performance& p) { return percent(p.efficiency.total); }, "%",
     HeadlineRow::Kind::kEfficiency},
    {"spillover: feed power on the lens",
     [](const Performance& p) { return percent(p.efficiency.spillover); }, "%",
     HeadlineRow::Kind::kFactor},
    {"rim side: rays not out the side",
     [](const Performance& p) { return percent(p.efficiency.rim_side); }, "%",
     HeadlineRow::Kind::kFactor},
    {"transmission through both faces",
     [](const Performance& p) { return percent(p.efficiency.transmission); }, "%",
     HeadlineRow::Kind::kFactor},
    {"dielectric loss: not absorbed",
     [](const Performance& p) { return percent(p.efficiency.dielectric_loss); }, "%",
     HeadlineRow::Kind::kFactor, true},
    {"wave gain: the wave against the rays",
     [](const Performance& p) { return decibel_text(p.efficiency.wave); }, "dB",
     HeadlineRow::Kind::kFactor},
    {"polarisation: E/H plane mismatch",
     [](const Performance& p) { return percent(p.efficiency.polarisation); }, "%",
     HeadlineRow::Kind::kFactor},
    {"taper: uneven amplitude", [](const Performance& p) { return percent(p.efficiency.taper); },
     "%", HeadlineRow::Kind::kFactor},
    {"phase: phase errors", [](const Performance& p) { return percent(p.efficiency.phase); }, "%",
     HeadlineRow::Kind::kFactor},
    {"rim gain: feed&rsquo;s wave past the rim",
     [](const Performance& p) { return decibel_text(p.efficiency.rim); }, "dB",
     HeadlineRow::Kind::kFactor},
    {"&minus;3 dB width, E plane",
     [](const Performance& p) { return angle_text(p.e_figures.beamwidth_deg); }, "&deg;"},
    {"&minus;3 dB width, H plane",
     [](const Performance& p) { return angle_text(p.h_figures.beamwidth_deg); }, "&deg;"},
    {"First sidelobe, E plane",
     [](const Performance& p) { return level_text(p.e_figures.first_sidelobe_db); }, "dB"},
    {"First sidelobe, H plane",
     [](const Performance& p) { return level_text(p.h_figures.first_sidelobe_db); }, "dB"},
};

// How the page names the lenses, in the order of DrawnLens.
constexpr std::string_view kLensNames[] = {"designer&rsquo;s steps", "&lambda;/P steps",
                                           "oblique &lambda;/P steps"};

// The name of the lens drawn, as the pattern comparison gives it.
std::string_view drawn_name(const DesignReport& report) {
  return report.drawn == DrawnLens::kObliqueStep ? report.comparison.oblique->name
                                                 : report.comparison.lens.name;
}

// A full-wave figure, "none" where the cut shows none.
std::string measured_text(const std::optional<double>& value) {
  return value ? fixed_text(*value, kFullWaveDecimals) : "none";
}

// The rows of what full-wave runs measured, beside the predicted figures
// in each lens's column of a table of `columns` lenses ("not run" for a
// lens without a run), and the feed alone's gain in the first.
void put_full_wave_rows(std::ostream& out, std::span<const FullWavePattern> measured,
                        std::size_t columns) {
  if (measured.empty()) return;
  auto run_of = [&](FullWaveSubject subject) -> const FullWavePattern* {
    const auto found = std::ranges::find(measured, subject, &FullWavePattern::subject);
    return found == measured.end() ? nullptr : &*found;
  };
  // The runs in the order of the table's columns, which is that of
  // DrawnLens.
  const FullWavePattern* runs[] = {run_of(FullWaveSubject::kDesigned),
                                   run_of(FullWaveSubject::kCorrected),
                                   run_of(FullWaveSubject::kObliqueStep)};
  const std::span<const FullWavePattern* const> lenses(runs, std::min(columns, std::size(runs)));
  struct Row {
    std::string_view label;
    std::string (*value)(const FullWavePattern&);
    std::string_view unit;
  };
  static constexpr Row kRows[] = {
      {"Full-wave gain",
       [](const FullWavePattern& p) { return fixed_text(p.gain_dbi, kFullWaveDecimals); }, "dBi"},
      {"Full-wave &minus;3 dB width, E plane",
       [](const FullWavePattern& p) { return measured_text(p.e_width_deg); }, "&deg;"},
      {"Full-wave &minus;3 dB width, H plane",
       [](const FullWavePattern& p) { return measured_text(p.h_width_deg); }, "&deg;"},
      {"Full-wave first sidelobe, E plane",
       [](const FullWavePattern& p) { return measured_text(p.e_sidelobe_db); }, "dB"},
      {"Full-wave first sidelobe, H plane",
       [](const FullWavePattern& p) { return measured_text(p.h_sidelobe_db); }, "dB"},
  };
  const int resolution = measured.front().resolution;
  if (std::ranges::any_of(lenses, [](const FullWavePattern* run) { return run != nullptr; })) {
    for (const Row& row : kRows) {
      out << "<tr><td>" << row.label << "</td>";
      for (const FullWavePattern* lens : lenses) {
        out << "<td class=\"number\">" << (lens ? row.value(*lens) : "not run") << "</td>";
      }
      out << "<td>" << row.unit << "</td></tr>\n";
    }
  }
  // The other lenses' cells of a row of one figure.
  auto empty_cells = [&] {
    for (std::size_t i = 1; i < columns; ++i) out << "<td></td>";
  };
  if (const FullWavePattern* feed = run_of(FullWaveSubject::kFeedAlone)) {
    out << "<tr><td>Full-wave gain of the feed alone</td><td class=\"number\">"
        << kRows[0].value(*feed) << "</td>";
    empty_cells();
    out << "<td>dBi</td></tr>\n";
  }
  out << "<tr><td>Full-wave grid</td><td class=\"number\">" << resolution << "</td>";
  empty_cells();
  out << "<td>cells per &lambda;</td></tr>\n";
}

// The headline table's rows of the band, the designer's lens first, in a
// table of `columns` lenses: the band holds no lens of oblique steps, whose
// cells stay empty.
void put_band_rows(std::ostream& out, const band::BandPrediction& prediction, std::size_t columns) {
  const band::BandFigures lenses[] = {
      band::band_figures(prediction.frequencies, prediction.designed),
      band::band_figures(prediction.frequencies, prediction.ideal_step)};
  const struct {
    std::string_view label;
    std::string (*value)(const band::BandFigures&);
    std::string_view unit;
  } rows[] = {
      {"Peak gain in the band",
       [](const band::BandFigures& f) { return fixed_text(f.peak_gain_dbi, kDecibelDecimals); },
       "dBi"},
      {"Frequency of the peak gain / design frequency",
       [](const band::BandFigures& f) { return fixed_text(f.peak_frequency, kRatioDecimals); }, ""},
      {"1 dB gain bandwidth",
       [](const band::BandFigures& f) { return bandwidth_text(f.width_1db); }, "%"},
      {"3 dB gain bandwidth",
       [](const band::BandFigures& f) { return bandwidth_text(f.width_3db); }, "%"},
  };
  for (const auto& row : rows) {
    out << "<tr><td>" << row.label << "</td>";
    for (const band::BandFigures& lens : lenses) {
      out << "<td class=\"number\">" << html(row.value(lens)) << "</td>";
    }
    for (std::size_t i = std::size(lenses); i < columns; ++i) out << "<td></td>";
    out << "<td>" << row.unit << "</td></tr>\n";
  }
}

// The rows of the samples' gain statistics, of each lens in the headline's
// order.
constexpr struct {
  std::string_view label;
  std::string (*value)(const tolerance::GainStatistics&);
  std::string_view unit;
} kToleranceRows[] = {
    {"Mean gain of the built samples",
     [](const tolerance::GainStatistics& s) { return fixed_text(s.mean_dbi, kDecibelDecimals); },
     "dBi"},
    {"standard deviation",
     [](const tolerance::GainStatistics& s) {
       return fixed_text(s.standard_deviation_db, kDecibelDecimals);
     },
     "dB"},
    {"gain that 95 % of the samples reach",
     [](const tolerance::GainStatistics& s) {
       return fixed_text(s.reached_gain_dbi, kDecibelDecimals);
     },
     "dBi"},
    {"worst sample&rsquo;s gain",
     [](const tolerance::GainStatistics& s) { return fixed_text(s.worst_dbi, kDecibelDecimals); },
     "dBi"},
};

// The samples cover the designer's and lambda/P steps; a lens of oblique
// steps in the headline leaves its cells empty.
void put_tolerance_rows(std::ostream& out, const ToleranceRun& run, std::size_t columns) {
  const tolerance::GainStatistics* rules[] = {&run.designed, &run.ideal_step};
  for (std::size_t i = 0; i < std::size(kToleranceRows); ++i) {
    out << "<tr" << (i > 0 ? " class=\"factor\"" : "") << "><td>" << kToleranceRows[i].label
        << "</td>";
    for (const tolerance::GainStatistics* rule : rules) {
      out << "<td class=\"number\">" << html(kToleranceRows[i].value(*rule)) << "</td>";
    }
    for (std::size_t column = std::size(rules); column < columns; ++column) out << "<td></td>";
    out << "<td>" << kToleranceRows[i].unit << "</td></tr>\n";
  }
}

// The headline table of every lens, then the flags.
void put_headline(std::ostream& out, const DesignReport& report) {
  const optics::Prediction& prediction = report.prediction;
  std::vector<const optics::LensPerformance*> lenses = {&prediction.designed,
                                                        &prediction.ideal_step};
  if (prediction.oblique_step) lenses.push_back(&*prediction.oblique_step);
  const auto drawn = static_cast<std::size_t>(report.drawn);
  out << "<h2>At a glance</h2>\n<table class=\"headline\">\n<thead><tr><th></th>";
  for (std::size_t i = 0; i < lenses.size(); ++i) {
    out << "<th class=\"lens\">" << kLensNames[i] << (i == drawn ? " (drawn)" : "") << "</th>";
  }
  out << "<th></th></tr></thead>\n<tbody>\n";
  for (const HeadlineRow& row : kHeadlineRows) {
    if (row.lossy_only && !lossy(report)) continue;
    out << "<tr" << (row.kind == HeadlineRow::Kind::kFactor ? " class=\"factor\"" : "") << "><td>"
        << row.label << "</td>";
    const bool efficiency = row.kind == HeadlineRow::Kind::kEfficiency;
    for (const optics::LensPerformance* lens : lenses) {
      const bool flagged = efficiency && low_efficiency(*lens);
      out << "<td class=\"number" << (flagged ? " flagged" : "") << "\">"
          << (flagged ? "<span class=\"flag\">&#9873;</span> " : "") << typeset(row.value(*lens))
          << "</td>";
    }
    out << "<td>" << row.unit << "</td></tr>\n";
  }
  // Each oblique step delays 360/P for its own ray.
  out << "<tr><td>Phase delay of one thickness step</td><td class=\"number\">"
      << fixed_text(prediction.phase_step_deg, kPhaseDegreeDecimals) << "</td>";
  for (std::size_t i = 1; i < lenses.size(); ++i) {
    out << "<td class=\"number\">"
        << fixed_text(prediction.ideal_phase_step_deg, kPhaseDegreeDecimals) << "</td>";
  }
  out << "<td>&deg;</td></tr>\n";
  if (report.band != nullptr) put_band_rows(out, *report.band->prediction, lenses.size());
  put_full_wave_rows(out, report.comparison.full_wave, lenses.size());
  if (report.tolerances) put_tolerance_rows(out, *report.tolerances, lenses.size());
  out << "</tbody>\n</table>\n";

  std::vector<std::string> flags;
  for (std::size_t i = 0; i < lenses.size(); ++i) {
    if (!low_efficiency(*lenses[i])) continue;
    flags.push_back("The aperture efficiency of the " + std::string(kLensNames[i]) + ", " +
                    percent(lenses[i]->efficiency.total) + " %, is below " +
                    fixed_text(100.0 * kLowEfficiency, 0) + " %.");
  }
  for (const std::string& warning : report.warnings) flags.push_back(typeset(warning) + ".");
  out << "<h3>Flags</h3>\n";
  if (flags.empty()) {
    out << "<p>None.</p>\n";
    return;
  }
  out << "<ul class=\"flags\">\n";
  for (const std::string& flag : flags) {
    out << "<li><span class=\"flag\">&#9873;</span> " << flag << "</li>\n";
  }
  out << "</ul>\n";
}

// What the samples were drawn from, and the histogram of their gains.
void put_tolerances(std::ostream& out, const DesignReport& report) {
  const tolerance::SamplingPlan& plan = report.tolerances->plan;
  out << "<h2>Gain of the lens as it might be built</h2>\n<p>" << plan.samples
      << " samples of each lens, each with the permittivity off by a uniform value within &plusmn;"
      << html(shortest_text(plan.tolerances.permittivity))
      << " and every face of every zone moved on its own by a uniform value within &plusmn;"
      << html(shortest_text(plan.tolerances.surface)) << " " << html(report.mesh.unit.name)
      << "; seed " << plan.seed << ".</p>\n<figure>\n";
  write_gain_histogram_element(out, *report.tolerances);
  out << "</figure>\n";
}

void put_performance(std::ostream& out, const DesignReport& report) {
  out << "<h2>Predicted performance</h2>\n<figure>\n";
  write_pattern_svg_element(out, report.comparison);
  if (report.band != nullptr) {
    out << "</figure>\n<h2>Predicted gain against frequency</h2>\n<figure>\n";
    write_band_svg_element(out, *report.band);
  }
  out << "</figure>\n";
  if (report.tolerances) put_tolerances(out, report);
  out << "<h2>Feed pattern</h2>\n<figure>\n";
  write_feed_svg_element(out, report.feed);
  out << "</figure>\n<h2>Figures of the " << html(drawn_name(report))
      << "</h2>\n<table class=\"figures\">\n<tbody>\n";
  for (const Figure& figure : report.figures) {
    out << "<tr><td>" << typeset(figure.label) << "</td><td class=\"number\">" << html(figure.value)
        << "</td><td>" << typeset(figure.unit) << "</td></tr>\n";
  }
  out << "</tbody>\n</table>\n";
}

// The feed's offset when one was given, and the defocus sweep's best
// offsets, plot and table when one was asked for.
void put_feed_position(std::ostream& out, const DesignReport& report) {
  const FeedPosition& position = report.feed_position;
  if (!position.offset && !position.best) return;
  const std::string unit(report.mesh.unit.name);
  out << "<h2>Feed position</h2>\n";
  if (position.offset) {
    out << "<p>The prediction&rsquo;s feed lies " << html(length_text(*position.offset)) << " "
        << html(unit)
        << " from the design&rsquo;s feed point, away from the lens (towards it when "
           "negative).</p>\n";
  }
  if (!position.best) return;
  const feed_position::BestFocus* best[] = {&position.best->designed, &position.best->ideal_step};
  out << "<table class=\"headline\">\n<thead><tr><th></th>";
  for (const std::string_view name : kLensNames) out << "<th class=\"lens\">" << name << "</th>";
  out << "<th></th></tr></thead>\n<tbody>\n<tr><td>Best feed offset</td>";
  for (const feed_position::BestFocus* focus : best) {
    out << "<td class=\"number\">" << html(length_text(focus->offset)) << "</td>";
  }
  out << "<td>" << html(unit) << "</td></tr>\n<tr><td>Gain at the best feed offset</td>";
  for (const feed_position::BestFocus* focus : best) {
    out << "<td class=\"number\">" << fixed_text(focus->gain_dbi, kDecibelDecimals) << "</td>";
  }
  out << "<td>dBi</td></tr>\n</tbody>\n</table>\n<figure>\n";
  write_defocus_svg_element(out, DefocusPlot{position.sweep, *position.best, unit});
  out << "</figure>\n"
      << "<table class=\"defocus\">\n<thead><tr><th>Feed offset (" << html(unit) << ")</th>";
  for (const std::string_view name : kLensNames) out << "<th>Gain, " << name << " (dBi)</th>";
  out << "</tr></thead>\n<tbody>\n";
  const int decimals = offset_decimals(position.sweep);
  for (const feed_position::DefocusPoint& point : position.sweep) {
    out << "<tr><td class=\"number\">" << fixed_text(point.offset, decimals)
        << "</td><td class=\"number\">"
        << fixed_text(point.figures.designed.gain_dbi, kDecibelDecimals)
        << "</td><td class=\"number\">"
        << fixed_text(point.figures.ideal_step.gain_dbi, kDecibelDecimals) << "</td></tr>\n";
  }
  out << "</tbody>\n</table>\n";
}

void put_zone_table(std::ostream& out, const DesignReport& report) {
  const std::string unit(report.mesh.unit.name);
  out << "<h2>Zone table of the " << html(drawn_name(report)) << "</h2>\n"
      << "<table class=\"zones\">\n<thead><tr><th>Zone</th><th>Axis radius (" << html(unit)
      << ")</th><th>Feed z (" << html(unit) << ")</th><th>Aperture z (" << html(unit)
      << ")</th><th>Thickness (" << html(unit) << ")</th></tr></thead>\n<tbody>\n";
  const std::vector<optics::ZoneRow>& zones = report.lens.zones;
  for (std::size_t i = 0; i < zones.size(); ++i) {
    const optics::ZoneRow& zone = zones[i];
    out << "<tr><td class=\"number\">" << i << "</td><td class=\"number\">"
        << length_text(zone.radius) << "</td><td class=\"number\">" << length_text(zone.feed_z)
        << "</td><td class=\"number\">" << length_text(zone.aperture_z)
        << "</td><td class=\"number\">" << length_text(zone.aperture_z - zone.feed_z)
        << "</td></tr>\n";
  }
  out << "</tbody>\n</table>\n";
}

}  // namespace

void write_html_report(std::ostream& out, const DesignReport& report) {
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      << "<title>Zoned lens design report: " << html(report.tor_name) << "</title>\n"
      << "<style>\n"
      << kStyleSheet << "</style>\n</head>\n<body>\n"
      << "<h1>Zoned lens design report</h1>\n"
      << "<p>Made by " << html(report.maker) << " from the tor file <code>" << html(report.tor_name)
      << "</code> and the designer's report <code>" << html(report.report_name)
      << "</code>. Length unit: " << html(report.mesh.unit.name) << ".</p>\n";
  put_headline(out, report);
  put_design(out, report);
  out << "<h2>Profile of the " << html(drawn_name(report)) << "</h2>\n<figure>\n";
  write_svg_element(out, report.mesh, report.profile, report.axial_scale);
  out << "</figure>\n";
  put_performance(out, report);
  put_feed_position(out, report);
  put_zone_table(out, report);
  out << "</body>\n</html>\n";
}

}  // namespace zonelens::shape
