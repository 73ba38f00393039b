#!/usr/bin/python3
"""The long full-wave check (`make verify`), tens of minutes: the worked
example (examples/worked.ans) at 30 and 40 cells per wavelength under both
step rules, the four runs side by side (each under mpirun when the MPI
build of meep is installed and the machine has more than 2 cores), with
their progress shown every half minute.

It prints physical optics against full-wave for the forward gain and each
plane's -3 dB width and first sidelobe, the time each run took, and the
full-wave cost of the designer's steps. It checks that the resolution is
converged (the two resolutions within 0.2 dB in forward gain) and that
physical optics with the dipole feed is within 1.0 dB of full-wave in
forward gain under both step rules.

Exit status 0 when every check holds, 1 otherwise.
"""

import argparse
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fullwave_runs  # noqa: E402

RESOLUTIONS = (30, 40)
CONVERGED_DB = 0.2
PHYSICAL_OPTICS_DB = 1.0
PROGRESS_SECONDS = 30


def processes_per_run(runs):
    """MPI ranks for each of `runs` simultaneous runs: one without the MPI
    build or on a machine of 2 cores or fewer, else a share of the cores."""
    cores = os.cpu_count() or 1
    if cores <= 2 or not fullwave_runs.mpi_build_installed():
        return 1
    return max(1, cores // runs)


def text(value, form):
    return "-" if value is None else form % value


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--designer", required=True, help="the zonelens program")
    parser.add_argument("--shape", required=True, help="the zonelens-shape program")
    parser.add_argument("--work", required=True, help="a scratch folder for the runs")
    parser.add_argument("--answers", required=True, help="the worked example's answer file")
    arguments = parser.parse_args()
    work = os.path.abspath(arguments.work)
    shape = os.path.abspath(arguments.shape)

    fullwave_runs.design_lens(os.path.abspath(arguments.designer),
                              os.path.abspath(arguments.answers), work, "worked")
    rules = list(fullwave_runs.STEP_RULES)
    scripts = {rule: fullwave_runs.write_script(shape, work, "worked", rule) for rule in rules}
    predicted = fullwave_runs.physical_optics(shape, work, "worked")

    processes = processes_per_run(len(rules) * len(RESOLUTIONS))
    print("worked example full-wave: %d runs side by side, %d process%s each; logs in %s"
          % (len(rules) * len(RESOLUTIONS), processes, "" if processes == 1 else "es", work),
          flush=True)
    runs = {(rule, resolution): fullwave_runs.ScriptRun(
                work, scripts[rule], "worked-%s-%d" % (rule, resolution), resolution,
                processes=processes)
            for rule in rules for resolution in RESOLUTIONS}
    # Every run is asked each time, so that each one's end is noted when it comes.
    while not all([run.done() for run in runs.values()]):
        time.sleep(PROGRESS_SECONDS)
        print("  %4.1f min: " % ((time.time() - min(run.started for run in runs.values())) / 60)
              + "; ".join("%s %d: %s" % (rule, resolution, run.progress())
                          for (rule, resolution), run in runs.items()), flush=True)
    measured = {case: run.figures() for case, run in runs.items()}

    print()
    names = {"designer": "the designer's steps", "exact": "exact lambda/P steps"}
    head = "%-26s" % ""
    for rule in rules:
        head += "| %-31s" % names[rule]
    print(head)
    sub = "%-26s" % ""
    for rule in rules:
        sub += "| %9s" % "optics" + "".join("%11s" % ("%d px/wl" % r) for r in RESOLUTIONS)
    print(sub)
    rows = (("forward gain (dBi)", "gain", "%.2f"),
            ("E-plane -3 dB width (deg)", "E width", "%.2f"),
            ("E-plane 1st sidelobe (dB)", "E sidelobe", "%.1f"),
            ("H-plane -3 dB width (deg)", "H width", "%.2f"),
            ("H-plane 1st sidelobe (dB)", "H sidelobe", "%.1f"))
    for label, key, form in rows:
        line = "%-26s" % label
        for rule in rules:
            line += "| %9s" % text(predicted[rule].get(key), form)
            line += "".join("%11s" % text(measured[(rule, r)][key], form) for r in RESOLUTIONS)
        print(line)
    line = "%-26s" % "time (min)"
    for rule in rules:
        line += "| %9s" % "" + "".join("%11.1f" % (runs[(rule, r)].wall_time() / 60)
                                        for r in RESOLUTIONS)
    print(line)

    print()
    failures = []
    finest = RESOLUTIONS[-1]
    for rule in rules:
        gains = [measured[(rule, r)]["gain"] for r in RESOLUTIONS]
        spread = max(gains) - min(gains)
        print("%s: resolutions %s agree within %.2f dB (at most %.1f)"
              % (names[rule], " and ".join(str(r) for r in RESOLUTIONS), spread, CONVERGED_DB))
        if spread > CONVERGED_DB:
            failures.append("%s: the resolutions differ by %.2f dB" % (names[rule], spread))
        difference = predicted[rule]["gain"] - measured[(rule, finest)]["gain"]
        print("%s: physical optics %+.2f dB against full-wave at %d px/wl (at most %.1f)"
              % (names[rule], difference, finest, PHYSICAL_OPTICS_DB))
        if abs(difference) > PHYSICAL_OPTICS_DB:
            failures.append("%s: physical optics is %+.2f dB off full-wave"
                            % (names[rule], difference))
    if "designer" in rules and "exact" in rules:
        for resolution in RESOLUTIONS:
            cost = measured[("exact", resolution)]["gain"] - measured[("designer", resolution)]["gain"]
            print("cost of the designer's steps, full-wave at %d px/wl: %.2f dB" % (resolution, cost))
        print("cost of the designer's steps, physical optics: %.2f dB"
              % (predicted["exact"]["gain"] - predicted["designer"]["gain"]))
    for failure in failures:
        print("FAILED: " + failure)
    if not failures:
        print("verify: passed")
    return 1 if failures else 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except fullwave_runs.RunFailed as error:
        print("FAILED: %s" % error)
        sys.exit(1)
