#!/usr/bin/python3
"""Fits the uncertainty of zonelens-shape's predicted gain to the full-wave
corpus (fullwave/corpus.csv) and regenerates its constants in
optics/gain_uncertainty.cpp.

The uncertainty of a lens is

    u = margin * max(floor, exp(c0 + c_zone ln(1/w) + c_radius / R
                                + c_phase |s - 1/P| + c_steps ln(1/P)
                                + c_spillover ln(1/S)))

with w the width of its narrowest zone and R its rim radius, both in
wavelengths, s the phase delay of one thickness step of its profile in
turns, P its phase steps and S the share of the feed's power that meets
the lens, as the prediction has it for the feed. The coefficients (all but c0 at least 0) are
the linear programme that makes ln u as small as it can be in sum over
every corpus case (lens, step rule and feed) whose gain error (optics minus
full-wave) exceeds the floor, with ln u at least ln |error| for each. The
margin is the factor that the leave-one-lens-out fits need to cover every
held-out lens: each lens's four cases are left out in turn, the rest
fitted, and the held-out cases' errors set against the uncertainty of that
fit. The coverage of the whole procedure on lenses it has not seen comes
from the same fit and margin made without each lens in turn.

    gain_uncertainty_fit.py --designer ZONELENS --shape ZONELENS-SHAPE --work DIR
                            [--update | --gains CSV:GAIN[:WIDTH]]

Prints the fit, its coverage in-sample and cross-validated, by class and
step rule, and the C++ constants; --update writes them into
optics/gain_uncertainty.cpp. --gains fits the same uncertainty to another
model's predictions instead of zonelens-shape's: the column GAIN of CSV
(rows by lens, rule and feed, as fullwave/wave_march.csv has them) and,
given WIDTH, its columns WIDTH with "e" and "h" in place of "X" for the
widths; the spillover term stays zonelens-shape's. Its constants are not
the program's, so it cannot be given with --update.
"""

import csv
import math
import os
import re
import sys

import numpy
from scipy.optimize import linprog

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import corpus  # noqa: E402
import fullwave_runs  # noqa: E402

SOURCE = os.path.join(os.path.dirname(corpus.HERE), "optics", "gain_uncertainty.cpp")
BEGIN = "// The fit's constants, written by fullwave/gain_uncertainty_fit.py.\n"
END = "// The end of the fit's constants.\n"

# Gain errors at or below this many dB do not bound the fit: the floor of
# the uncertainty covers them.
FLOOR_DB = 0.25
# The narrowest zone (wavelengths) of the class of sub-wavelength zones, as
# optics/gain_uncertainty.h has it.
SUB_WAVELENGTH_ZONE = 0.4
TERMS = ("intercept", "zone", "radius", "phase", "steps", "spillover")


def zone_table(path):
    """The wavelength and the zone rows (radius, feed z, aperture z) of a
    report in the designer's format, the rows in wavelengths."""
    with open(path) as file:
        text = file.read()
    wavelength = float(re.search(r"^ Wavelength:\s+([0-9.]+)", text, re.M).group(1))
    rows = [tuple(float(value) / wavelength for value in row.groups()) for row in
            re.finditer(r"^\s+\d+\s+(-?[0-9.]+)\s+(-?[0-9.]+)\s+(-?[0-9.]+)\s*$", text, re.M)]
    return rows


def rule_reports(shape, directory, name):
    """The report of each step rule's lens in `directory`, by rule: the
    designer's own, and zonelens-shape's --corrected-report of the lambda/P
    lens, written there as NAME-exact.txt."""
    exact = name + "-exact.txt"
    fullwave_runs.run_program([shape, name + ".tor", "--report", name + ".txt",
                               "--corrected-steps", "--corrected-report", exact], directory)
    return {"designer": os.path.join(directory, name + ".txt"),
            "exact": os.path.join(directory, exact)}


def lens_terms(rows, permittivity, phase_steps):
    """The terms of the uncertainty of a lens that come from its zone
    table, in the order of TERMS, and its class, as
    optics/gain_uncertainty.cpp works them out."""
    widths = [rows[i + 1][0] - rows[i][0] for i in range(len(rows) - 1)]
    narrowest = min(widths)
    last = min(phase_steps, len(widths)) - 1
    thickness = [row[2] - row[1] for row in rows]
    step_turns = ((math.sqrt(permittivity) - 1) * (thickness[0] - thickness[last]) / last
                  if last else 0.0)
    terms = [1.0, -math.log(narrowest), 1.0 / rows[-1][0],
             abs(step_turns - 1.0 / phase_steps), -math.log(phase_steps)]
    feed_walls = any(abs(rows[i][1] - rows[i - 1][1]) > 1e-9 for i in range(1, len(widths)))
    aperture_walls = any(abs(rows[i][2] - rows[i - 1][2]) > 1e-9 for i in range(1, len(widths)))
    if narrowest < SUB_WAVELENGTH_ZONE:
        lens_class = "sub-wavelength zones"
    elif feed_walls and aperture_walls:
        lens_class = "both faces stepped"
    else:
        lens_class = "one face stepped"
    return terms, lens_class


def fit(terms, errors):
    """The coefficients of the least sum of ln u with ln u >= ln |error|
    for every error above the floor."""
    bounded = errors > FLOOR_DB
    x = terms[bounded]
    result = linprog(x.sum(axis=0), A_ub=-x, b_ub=-numpy.log(errors[bounded]),
                     bounds=[(None, None)] + [(0, None)] * (x.shape[1] - 1), method="highs")
    if not result.success:
        raise fullwave_runs.RunFailed("the fit found no bound: %s" % result.message)
    return result.x


def leave_one_lens_out(names, terms, errors):
    """Each case's uncertainty from the fit to the cases of every other lens."""
    held_out = numpy.zeros(len(names))
    for name in sorted(set(names)):
        left_out = numpy.array([n == name for n in names])
        held_out[left_out] = uncertainty(terms[left_out],
                                         fit(terms[~left_out], errors[~left_out]))
    return held_out


def uncertainty(terms, coefficients, margin=1.0):
    return margin * numpy.maximum(FLOOR_DB, numpy.exp(terms @ coefficients))


def cases(arguments):
    """Every corpus case: (lens name, rule, feed, gain error, terms, class,
    predicted figures, full-wave figures) with the gain error the optics'
    (for the tapered feed, the mean of its predictions for the feed tables
    of both placements, its spillover too) minus full-wave's."""
    rows, unfinished = corpus.compared_rows(arguments.designer, arguments.shape, arguments.work)
    if unfinished:
        raise fullwave_runs.RunFailed("%d corpus cases have not run in full" % unfinished)
    lenses = {corpus.lens_name(lens): lens for lens in corpus.LENSES}
    terms = {}
    for name, lens in lenses.items():
        reports = rule_reports(arguments.shape, os.path.join(arguments.work, name), name)
        for rule, report in reports.items():
            terms[(name, rule)] = lens_terms(zone_table(report), lens.permittivity,
                                             lens.phase_steps)
    other_model = other_model_figures(arguments.gains) if arguments.gains else {}
    every = []
    for name, rule, feed, predicted, measured in rows:
        zone_terms, lens_class = terms[(name, rule)]
        spillover = -math.log(predicted["spillover"] / 100.0)
        if arguments.gains:
            predicted = dict(predicted, **other_model[(name, rule, feed)])
        every.append((name, rule, feed, predicted["gain"] - measured["gain"],
                      zone_terms + [spillover], lens_class, predicted, measured))
    return every


def other_model_figures(option):
    """The predictions of another model, from --gains CSV:GAIN[:WIDTH]: by
    (lens, rule, feed), the gain and, given WIDTH, both planes' widths."""
    path, gain, *width = option.split(":")
    figures = {}
    with open(path) as file:
        for row in csv.DictReader(file):
            case = {"gain": float(row[gain])}
            if width:
                case.update({"E width": float(row[width[0].replace("X", "e")]),
                             "H width": float(row[width[0].replace("X", "h")])})
            figures[(row["lens"], row["rule"], row["feed"])] = case
    return figures


def agreement(every, groups):
    """The prediction against full-wave by class and step rule: the cases
    whose gain is within 0.5 dB, those whose -3 dB widths are both within
    5 % of full-wave's, and the rms and the worst of the gain's and the
    widths' errors, as a Markdown table."""
    lines = ["| class | step rule | n | within 0.5 dB | widths within 5 % | "
             "gain rms / worst (dB) | E width rms / worst (deg) | H width rms / worst (deg) |",
             "|---|---|---|---|---|---|---|---|"]
    for label, selected in groups:
        chosen = [every[i] for i in selected]
        cells = []
        for key in ("gain", "E width", "H width"):
            errors = [case[6][key] - case[7][key] for case in chosen
                      if case[6][key] is not None and case[7][key] is not None]
            worst = max(errors, key=abs)
            cells.append("%.2f / %+.2f" % (math.sqrt(sum(e * e for e in errors) / len(errors)),
                                           worst))
        within = sum(1 for case in chosen if abs(case[3]) <= 0.5)
        widths_within = sum(1 for case in chosen
                            if all(abs(case[6][key] - case[7][key]) <= 0.05 * case[7][key]
                                   for key in ("E width", "H width")))
        lens_class, _, rule = label.partition(", ")
        lines.append("| %s | %s | %d | %d | %d | %s |" % (lens_class, rule or "both", len(chosen),
                                                          within, widths_within,
                                                          " | ".join(cells)))
    return "\n".join(lines)


def coverage(label, selected, errors, bound):
    inside = sum(1 for i in selected if errors[i] <= bound[i])
    return "%-34s %4d %8d %9.2f %9.2f" % (label, len(selected), inside,
                                         numpy.mean(bound[selected]), numpy.max(bound[selected]))


def constants_text(coefficients, margin):
    lines = [BEGIN]
    names = {"intercept": "kIntercept", "zone": "kNarrowZone", "radius": "kSmallRadius",
             "phase": "kStepPhaseError", "steps": "kFewSteps", "spillover": "kSpillover"}
    for term, value in zip(TERMS, coefficients):
        lines.append("constexpr double %s = %.4f;\n" % (names[term], value))
    lines.append("constexpr double kFloorDb = %.4f;\n" % FLOOR_DB)
    lines.append("constexpr double kMargin = %.4f;\n" % margin)
    lines.append(END)
    return "".join(lines)


def update_source(text):
    with open(SOURCE) as file:
        source = file.read()
    start, end = source.index(BEGIN), source.index(END) + len(END)
    with open(SOURCE, "w") as file:
        file.write(source[:start] + text + source[end:])


def main():
    parser = fullwave_runs.program_parser(__doc__, "a scratch folder for the designs")
    choice = parser.add_mutually_exclusive_group()
    choice.add_argument("--update", action="store_true",
                        help="write the constants into optics/gain_uncertainty.cpp")
    choice.add_argument("--gains", metavar="CSV:GAIN[:WIDTH]",
                        help="fit to another model's predictions, the columns GAIN (and "
                        "WIDTH with e and h for X) of CSV")
    arguments = parser.parse_args()
    fullwave_runs.absolute_programs(arguments)
    every = cases(arguments)
    names = [case[0] for case in every]
    errors = numpy.array([abs(case[3]) for case in every])
    terms = numpy.array([case[4] for case in every])
    coefficients = fit(terms, errors)
    held_out = leave_one_lens_out(names, terms, errors)
    margin = max(1.0, float(numpy.max(errors / held_out)))
    # The whole procedure, margin included, held out: each lens left out
    # of the fit and of the margin's own leave-one-lens-out fits.
    nested = numpy.zeros(len(every))
    for name in sorted(set(names)):
        left_out = numpy.array([n == name for n in names])
        kept = [n for n in names if n != name]
        inner = leave_one_lens_out(kept, terms[~left_out], errors[~left_out])
        inner_margin = max(1.0, float(numpy.max(errors[~left_out] / inner)))
        nested[left_out] = uncertainty(terms[left_out], fit(terms[~left_out], errors[~left_out]),
                                       inner_margin)
    in_sample = uncertainty(terms, coefficients, margin)
    print("fit: %s" % ", ".join("%s %.4f" % pair for pair in zip(TERMS, coefficients)))
    print("margin %.4f: the largest held-out error over its uncertainty" % margin)
    print()
    groups = [("all", range(len(every)))]
    groups += [("%s, %s" % (lens_class, rule),
                [i for i, case in enumerate(every) if case[5] == lens_class and case[1] == rule])
               for lens_class in ("sub-wavelength zones", "one face stepped",
                                  "both faces stepped") for rule in fullwave_runs.STEP_RULES]
    print(agreement(every, [(label, list(selected)) for label, selected in groups[1:]] +
                    [("all, " + rule, [i for i, case in enumerate(every) if case[1] == rule])
                     for rule in fullwave_runs.STEP_RULES] + [("all", range(len(every)))]))
    print()
    print("%-34s %4s %8s %9s %9s" % ("", "n", "covered", "mean u", "max u"))
    for title, bound in (("in-sample, with the margin", in_sample),
                         ("held out, without the margin", held_out),
                         ("held out, with the margin", margin * held_out),
                         ("held out, fit and margin both", nested)):
        print(title)
        for label, selected in groups:
            selected = list(selected)
            if selected:
                print(coverage("  " + label, selected, errors, bound))
    # The difference of the two rules' gains for each lens and feed.
    by_case = {(case[0], case[1], case[2]): (case[3], in_sample[i])
               for i, case in enumerate(every)}
    worst = 0.0
    for (name, rule, feed), (error, _) in by_case.items():
        if rule == "designer" and (name, "exact", feed) in by_case:
            other_error, other_u = by_case[(name, "exact", feed)]
            u = by_case[(name, rule, feed)][1]
            worst = max(worst, abs(other_error - error) / math.hypot(u, other_u))
    print()
    print("difference of the step rules' gains: largest error over the root sum of squares "
          "of their uncertainties %.2f" % worst)
    text = constants_text(coefficients, margin)
    print()
    print(text, end="")
    if arguments.update:
        update_source(text)
    return 0


if __name__ == "__main__":
    fullwave_runs.run_main(main)
