#!/usr/bin/python3
"""The full-wave check of zonelens-shape --full-wave itself, about two
minutes: the small test lens (fullwave/small_lens.ans) at 30 cells per
wavelength.

- --full-wave feed: the feed alone must give the dipole's directivity 1.5
  (1.76 dBi) within 0.15 dB.
- An interrupted run (SIGINT once meep steps) must end with status 130,
  leave no output, no temporary file or folder and no log, and leave no
  meep process running.
- --full-wave both with --feed dipole: each lens's full-wave gain must be
  the one stored for it by the small-lens check within 0.3 dB, and the
  prediction beside it within 1.5 dB; the pattern table must hold the
  full-wave columns. It prints each run's estimated and actual time.

Exit status 0 when every check holds, 1 otherwise.
"""

import math
import os
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fullwave_runs  # noqa: E402
import small_lens_check  # noqa: E402

FEED_GAIN_DBI = 10 * math.log10(1.5)
FEED_TOLERANCE_DB = 0.15


def figure(text, label):
    """The number of --info's line LABEL."""
    line = re.search(r"^%s:\s+(-?[0-9.]+) " % re.escape(label), text, re.M)
    if line is None:
        raise fullwave_runs.RunFailed("--info printed no \"%s\":\n%s" % (label, text))
    return float(line.group(1))


def leftovers(work, temporaries):
    """What a run may leave behind: hidden files beside the outputs, meep
    logs, and anything in the temporary folder."""
    left = [name for name in os.listdir(work) if name.startswith(".") or name.endswith(".log")]
    return left + [os.path.join("tmp", name) for name in os.listdir(temporaries)]


def meep_processes(temporaries):
    """The processes that run a script from the temporary folder."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/cmdline" % pid, "rb") as cmdline:
                if temporaries.encode() in cmdline.read():
                    found.append(pid)
        except OSError:
            pass
    return found


def main():
    arguments = fullwave_runs.check_arguments(__doc__)

    work, shape = fullwave_runs.design_small_lens(arguments)
    temporaries = os.path.join(work, "tmp")
    os.makedirs(temporaries, exist_ok=True)
    environment = dict(os.environ, TMPDIR=temporaries)
    lens = ["small.tor", "--report", "small.txt", "--feed", "dipole", "--info"]
    failures = []

    started = time.time()
    feed = subprocess.run([shape] + lens + ["--full-wave", "feed"], cwd=work, env=environment,
                          capture_output=True, text=True)
    if feed.returncode != 0:
        raise fullwave_runs.RunFailed("--full-wave feed ended with status %d:\n%s"
                                      % (feed.returncode, feed.stderr))
    feed_gain = figure(feed.stdout, "Full-wave gain (feed alone)")
    print("feed alone: %.2f dBi (%.2f +- %.2f), %.0f s"
          % (feed_gain, FEED_GAIN_DBI, FEED_TOLERANCE_DB, time.time() - started))
    if abs(feed_gain - FEED_GAIN_DBI) > FEED_TOLERANCE_DB:
        failures.append("the feed alone gives %.2f dBi" % feed_gain)

    interrupted = subprocess.Popen([shape] + lens + ["--full-wave", "designed", "--pattern-csv",
                                                     "interrupted.csv"],
                                   cwd=work, env=environment, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, text=True)
    messages = ""
    for line in interrupted.stderr:
        messages += line
        if "stepping" in line:
            interrupted.send_signal(signal.SIGINT)
            break
    messages += interrupted.stderr.read()
    status = interrupted.wait()
    print("interrupted run: status %d, %s" % (status, messages.strip().splitlines()[-1]))
    if status != 128 + signal.SIGINT:
        failures.append("the interrupted run ended with status %d:\n%s" % (status, messages))
    if not messages.endswith("zonelens-shape: interrupted by SIGINT, so nothing is written\n"):
        failures.append("the interrupted run's last message is not the interruption's")
    left = leftovers(work, temporaries) + (["interrupted.csv"] if os.path.exists(
        os.path.join(work, "interrupted.csv")) else [])
    if left:
        failures.append("the interrupted run left %s" % ", ".join(left))
    time.sleep(0.5)
    if meep_processes(temporaries):
        failures.append("the interrupted run left meep running")

    both = subprocess.run([shape] + lens + ["--full-wave", "both", "--pattern-csv", "small.csv",
                                            "--pattern", "small.svg", "--html", "small.html"],
                          cwd=work, env=environment, capture_output=True, text=True)
    if both.returncode != 0:
        raise fullwave_runs.RunFailed("--full-wave both ended with status %d:\n%s"
                                      % (both.returncode, both.stderr))
    estimates = re.findall(r": about ([0-9.]+) (s|minutes) ", both.stderr)
    actuals = re.findall(r": done in ([0-9]+) s$", both.stderr, re.M)
    # --full-wave both runs the designer's steps and the lambda/P steps.
    rules = ("designer", "exact")
    for (estimate, unit), actual, rule in zip(estimates, actuals, rules):
        print("%s steps: estimated %s %s, took %s s" % (rule, estimate, unit, actual))
    for rule in rules:
        name = fullwave_runs.INFO_NAMES[rule]
        gain = figure(both.stdout, "Full-wave gain (%s)" % name)
        predicted = figure(both.stdout, "Predicted gain (%s)" % name)
        stored = small_lens_check.STORED_GAIN_DBI[rule]
        print("%s steps: %.2f dBi full-wave (stored %.2f +- %.2f), predicted %.2f dBi "
              "(%+.2f dB)" % (rule, gain, stored, small_lens_check.STORED_TOLERANCE_DB,
                              predicted, predicted - gain))
        if abs(gain - stored) > small_lens_check.STORED_TOLERANCE_DB:
            failures.append("the lens with the %s steps gives %.2f dBi, not %.2f"
                            % (rule, gain, stored))
        if abs(predicted - gain) > small_lens_check.PREDICTION_TOLERANCE_DB:
            failures.append("the prediction for the %s steps lies %+.2f dB from full-wave"
                            % (rule, predicted - gain))
    with open(os.path.join(work, "small.csv")) as table:
        header = table.readline().strip()
    if not header.endswith(",fullwave_designed_e_plane_dbi,fullwave_designed_h_plane_dbi,"
                           "fullwave_corrected_e_plane_dbi,fullwave_corrected_h_plane_dbi"):
        failures.append("the pattern table's header is %s" % header)
    left = leftovers(work, temporaries)
    if left:
        failures.append("the full-wave runs left %s" % ", ".join(left))

    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    fullwave_runs.run_main(main)
