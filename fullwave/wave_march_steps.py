#!/usr/bin/python3
"""The three step rules against one another by the wave march, on the
corpus lenses that full-wave ran under the oblique rule as well
(corpus.OBLIQUE_LENSES): for each lens and feed, each rule's forward gain
by the march (its "slab" variant, fullwave/wave_march.py), full-wave's (the
mean of both grid placements) and physical optics', and the oblique and the
designer's steps less the exact ones by each of the three. It answers
whether the march finds what full-wave finds there and physical optics
does not: that the oblique steps gain less than the steps of lambda/P.

    wave_march_steps.py --designer ZONELENS --shape ZONELENS-SHAPE --work DIR [--jobs N]
"""

import math
import multiprocessing
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import corpus  # noqa: E402
import fullwave_runs  # noqa: E402
import gain_uncertainty_fit  # noqa: E402
import wave_march  # noqa: E402

RULES = list(fullwave_runs.STEP_RULES) + [fullwave_runs.OBLIQUE_RULE]


def rule_reports(shape, directory, name):
    """The report of each of the three rules' lenses, by rule: those of
    gain_uncertainty_fit.rule_reports and the oblique lens's, written
    there as NAME-oblique.txt."""
    reports = gain_uncertainty_fit.rule_reports(shape, directory, name)
    oblique = name + "-oblique.txt"
    fullwave_runs.run_program([shape, name + ".tor", "--report", name + ".txt",
                               "--oblique-steps", "--corrected-report", oblique], directory)
    reports[fullwave_runs.OBLIQUE_RULE] = os.path.join(directory, oblique)
    return reports


def marched_gains(task):
    """The march's forward gain of each rule's lens of one corpus lens for
    one feed, by rule; for the tapered feed the mean of the marches for the
    feed as measured at each placement, as corpus.py compares it."""
    name, permittivity, reports, feed_name = task
    gains = {}
    for rule, report in reports.items():
        zones = wave_march.zones_of(gain_uncertainty_fit.zone_table(report))
        if feed_name == "dipole":
            feeds = [wave_march.DipoleFeed]
        else:
            feeds = [wave_march.TableFeed(corpus.feed_table_path(corpus.RESULTS, name, rule, o))
                     for o in corpus.GRID_OFFSETS]
        gains[rule] = corpus.mean([
            wave_march.march_figures(zones, permittivity, feed,
                                     wave_march.DEFAULT_SETTINGS)["slab"]["gain"]
            for feed in feeds])
    return name, feed_name, gains


def main():
    parser = fullwave_runs.program_parser(__doc__, "a scratch folder for the designs")
    parser.add_argument("--jobs", type=int, default=4, help="processes (1 to 4, default 4)")
    arguments = parser.parse_args()
    arguments.results = corpus.RESULTS
    fullwave_runs.absolute_programs(arguments)
    stored = corpus.stored_results(corpus.RESULTS)
    tasks = []
    measured = {}
    predicted = {}
    for lens in corpus.OBLIQUE_LENSES:
        name = corpus.lens_name(lens)
        directory = os.path.join(arguments.work, name)
        if not os.path.exists(os.path.join(directory, name + ".tor")):
            corpus.prepare_designs(arguments.designer, arguments.shape, arguments.work, [lens])
        reports = rule_reports(arguments.shape, directory, name)
        for feed_name in corpus.FEEDS:
            runs = {rule: [stored.get((name, rule, feed_name, o, False))
                           for o in corpus.GRID_OFFSETS] for rule in RULES}
            if not all(all(each) for each in runs.values()):
                continue
            measured[(name, feed_name)] = {
                rule: corpus.mean([run["figures"]["gain"] for run in each])
                for rule, each in runs.items()}
            predicted[(name, feed_name)] = corpus.predicted_gains(arguments, lens, feed_name)
            tasks.append((name, lens.permittivity, reports, feed_name))
    with multiprocessing.Pool(min(4, max(1, arguments.jobs))) as pool:
        marched = {(name, feed_name): gains
                   for name, feed_name, gains in pool.imap_unordered(marched_gains, tasks)}
    print("| lens | feed | full-wave designer / exact / oblique (dBi) | oblique - exact: "
          "full-wave / march / optics | designer - exact: full-wave / march / optics |")
    print("|---|---|---|---|---|")
    sums = {model: [0.0, 0.0] for model in ("full-wave", "march", "optics")}
    # The squares of each model's differences less full-wave's.
    squares = {model: [0.0, 0.0] for model in sums}
    for name, _, _, feed_name in tasks:
        models = {"full-wave": measured[(name, feed_name)], "march": marched[(name, feed_name)],
                  "optics": predicted[(name, feed_name)]}
        cells = []
        for rule in (fullwave_runs.OBLIQUE_RULE, "designer"):
            differences = [gains[rule] - gains["exact"] for gains in models.values()]
            for model, difference in zip(models, differences):
                sums[model][rule == "designer"] += difference
                squares[model][rule == "designer"] += (difference - differences[0]) ** 2
            cells.append(" / ".join("%+.2f" % difference for difference in differences))
        fullwave = models["full-wave"]
        print("| %s | %s | %.2f / %.2f / %.2f | %s |" % (
            name, feed_name, fullwave["designer"], fullwave["exact"],
            fullwave[fullwave_runs.OBLIQUE_RULE], " | ".join(cells)))
    print()
    for model, (oblique, designer) in sums.items():
        print("%-9s mean oblique - exact %+.2f dB, designer - exact %+.2f dB, over %d cases"
              % (model, oblique / len(tasks), designer / len(tasks), len(tasks)), end="")
        if model != "full-wave":
            print("; rms less full-wave's %.2f and %.2f dB" % tuple(
                math.sqrt(square / len(tasks)) for square in squares[model]), end="")
        print()
    return 0


if __name__ == "__main__":
    fullwave_runs.run_main(main)
