#!/usr/bin/python3
"""The long full-wave check (`make verify`), tens of minutes: the worked
example (examples/worked.ans) at 30 and 40 cells per wavelength under both
step rules, each with feed and lens at two offsets against the grid, the
eight runs side by side (each under mpirun when the MPI build of meep is
installed and the machine has more than 2 cores), with their progress
shown every half minute.

It prints the prediction against full-wave for the forward gain and each
plane's -3 dB width and first sidelobe, every run and each resolution's
mean over the grid offsets, the time each run took, and the full-wave cost
of the designer's steps. It checks that the resolution is converged (the
means of the two resolutions within 0.2 dB in forward gain) and that
the prediction with the dipole feed is within 1.0 dB of full-wave (the
finer resolution's mean) in forward gain under both step rules.

Exit status 0 when every check holds, 1 otherwise.
"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fullwave_runs  # noqa: E402

RESOLUTIONS = (30, 40)
# Each resolution's figure is the mean of runs with feed and lens at these
# offsets against the grid (in cells along the axis): where the zone faces
# and the feed fall on the grid scatters a single run's gain by about
# 0.2 dB at 30 cells per wavelength, as much as the check allows.
GRID_OFFSETS = (0, 0.5)
CONVERGED_DB = 0.2
PHYSICAL_OPTICS_DB = 1.0
PROGRESS_SECONDS = 30
# Processes at once, all runs together: the runs go side by side, each
# with a share of these under MPI.
MAX_PROCESSES = 8
NAMES = {"designer": "the designer's steps", "exact": "exact lambda/P steps"}
ROWS = (("forward gain (dBi)", "gain", "%.2f"),
        ("E-plane -3 dB width (deg)", "E width", "%.2f"),
        ("E-plane 1st sidelobe (dB)", "E sidelobe", "%.1f"),
        ("H-plane -3 dB width (deg)", "H width", "%.2f"),
        ("H-plane 1st sidelobe (dB)", "H sidelobe", "%.1f"))


def processes_per_run(runs):
    """MPI ranks for each of `runs` simultaneous runs: one without the MPI
    build or on a machine of 2 cores or fewer, else a share of the cores
    (at most MAX_PROCESSES in all)."""
    cores = min(os.cpu_count() or 1, MAX_PROCESSES)
    if cores <= 2 or not fullwave_runs.mpi_build_installed():
        return 1
    return max(1, cores // runs)


def text(value, form):
    return "-" if value is None else form % value


def mean(values):
    """The mean of the figures, or None where a run shows none."""
    return None if None in values else sum(values) / len(values)


def offset_name(offset):
    return "+%g" % offset


def print_table(rule, predicted, measured, means, runs):
    """One step rule's table: the prediction, then at each resolution each
    grid offset's run and their mean, and the time of each run."""
    width = 9
    head = "%-26s| %*s" % (NAMES[rule], width, "")
    sub = "%-26s| %*s" % ("", width, "optics")
    for resolution in RESOLUTIONS:
        columns = len(GRID_OFFSETS) + 1
        head += " |" + ("%d px/wl" % resolution).center(columns * (width + 1))
        sub += " |" + "".join(" %*s" % (width, "grid " + offset_name(o)) for o in GRID_OFFSETS)
        sub += " %*s" % (width, "mean")
    print(head)
    print(sub)
    for label, key, form in ROWS:
        line = "%-26s| %*s" % (label, width, text(predicted[rule].get(key), form))
        for resolution in RESOLUTIONS:
            line += " |" + "".join(" %*s" % (width, text(measured[(rule, resolution, o)][key], form))
                                   for o in GRID_OFFSETS)
            line += " %*s" % (width, text(means[(rule, resolution)][key], form))
        print(line)
    line = "%-26s| %*s" % ("time (min)", width, "")
    for resolution in RESOLUTIONS:
        line += " |" + "".join(" %*.1f" % (width, runs[(rule, resolution, o)].wall_time() / 60)
                               for o in GRID_OFFSETS)
        line += " %*s" % (width, "")
    print(line)


def main():
    arguments = fullwave_runs.check_arguments(
        __doc__, answers="the worked example's answer file")
    work = os.path.abspath(arguments.work)
    shape = os.path.abspath(arguments.shape)

    fullwave_runs.design_lens(os.path.abspath(arguments.designer),
                              os.path.abspath(arguments.answers), work, "worked")
    rules = list(fullwave_runs.STEP_RULES)
    scripts = {rule: fullwave_runs.write_script(shape, work, "worked", rule) for rule in rules}
    predicted = fullwave_runs.physical_optics(shape, work, "worked")

    cases = [(rule, resolution, offset) for rule in rules for resolution in RESOLUTIONS
             for offset in GRID_OFFSETS]
    processes = processes_per_run(len(cases))
    started = time.time()
    print("worked example full-wave: %d runs side by side, %d process%s each; logs in %s"
          % (len(cases), processes, "" if processes == 1 else "es", work), flush=True)
    runs = {}
    try:
        for rule, resolution, offset in cases:
            runs[(rule, resolution, offset)] = fullwave_runs.ScriptRun(
                work, scripts[rule], "worked-%s-%d-offset-%g" % (rule, resolution, offset),
                resolution, processes=processes, grid_offset=offset)
        # Every run is asked each time, so that each one's end is noted when it comes.
        while not all([run.done() for run in runs.values()]):
            time.sleep(PROGRESS_SECONDS)
            print("  %4.1f min:" % ((time.time() - started) / 60), flush=True)
            for rule in rules:
                print("    %-22s " % NAMES[rule] + "; ".join(
                    "%d %s: %s" % (resolution, offset_name(offset),
                                   runs[(rule, resolution, offset)].progress())
                    for resolution in RESOLUTIONS for offset in GRID_OFFSETS), flush=True)
        measured = {case: run.figures() for case, run in runs.items()}
    finally:
        # A run that failed, or an interruption, leaves none of the others behind.
        for run in runs.values():
            run.stop()
    means = {(rule, resolution): {key: mean([measured[(rule, resolution, o)][key]
                                             for o in GRID_OFFSETS]) for _, key, _ in ROWS}
             for rule in rules for resolution in RESOLUTIONS}

    for rule in rules:
        print()
        print_table(rule, predicted, measured, means, runs)
    print()
    print("all runs: %.1f min" % ((time.time() - started) / 60))

    print()
    failures = []
    finest = RESOLUTIONS[-1]
    offsets = " and ".join(offset_name(o) for o in GRID_OFFSETS)
    for rule in rules:
        gains = [means[(rule, r)]["gain"] for r in RESOLUTIONS]
        spread = max(gains) - min(gains)
        print("%s: resolutions %s agree within %.2f dB (at most %.1f), each the mean of grid "
              "offsets %s" % (NAMES[rule], " and ".join(str(r) for r in RESOLUTIONS), spread,
                              CONVERGED_DB, offsets))
        if spread > CONVERGED_DB:
            failures.append("%s: the resolutions differ by %.2f dB" % (NAMES[rule], spread))
        difference = predicted[rule]["gain"] - means[(rule, finest)]["gain"]
        print("%s: the prediction %+.2f dB against full-wave at %d px/wl (at most %.1f)"
              % (NAMES[rule], difference, finest, PHYSICAL_OPTICS_DB))
        if abs(difference) > PHYSICAL_OPTICS_DB:
            failures.append("%s: physical optics is %+.2f dB off full-wave"
                            % (NAMES[rule], difference))
    if "designer" in rules and "exact" in rules:
        for resolution in RESOLUTIONS:
            cost = means[("exact", resolution)]["gain"] - means[("designer", resolution)]["gain"]
            print("cost of the designer's steps, full-wave at %d px/wl: %.2f dB" % (resolution, cost))
        print("cost of the designer's steps, physical optics: %.2f dB"
              % (predicted["exact"]["gain"] - predicted["designer"]["gain"]))
    for failure in failures:
        print("FAILED: " + failure)
    if not failures:
        print("verify: passed")
    return 1 if failures else 0


if __name__ == "__main__":
    fullwave_runs.run_main(main)
