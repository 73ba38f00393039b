#!/usr/bin/python3
"""The full-wave corpus (`make corpus`): the lenses of LENSES, across the
design space, each under both step rules (and those of OBLIQUE_LENSES under
the oblique rule as well) and with both of the meep script's feeds, run in
meep at 30 cells per wavelength at two placements against the grid; the
ground truth against which zonelens-shape's prediction is
measured. docs/fullwave-corpus.md tells what it spans and how
it is made.

- The runs go side by side, one process each (--jobs, by default one per
  core), the cheapest first, so that results come early.
- Each run's figures go into a file of their own under fullwave/corpus/runs/
  as the run ends, with its pattern beside them; the tapered feed alone
  leaves its feed table under fullwave/corpus/feeds/. A run counts as done
  when its figures file is there: a rerun skips it, and a run that was
  stopped leaves no such file.
- fullwave/corpus.csv is rebuilt from the stored figures as each run ends
  (and with --csv-only), so that a partial corpus is a valid partial table.
- Progress: runs done of all, the time so far and an estimate of what is
  left, every minute and as each run ends.
- --compare prints the prediction against full-wave for every lens whose
  runs have ended: the forward gain and the -3 dB widths, optics minus
  full-wave, per lens, step rule and feed, with the rms and the worst.

- --compare-steps prints, for the lenses that also run under the oblique
  step rule, the full-wave gain of each step rule and the differences
  between them, measured and predicted, as a Markdown table.

    corpus.py --designer ZONELENS --shape ZONELENS-SHAPE --work DIR [--jobs N]
              [--list | --csv-only | --compare | --compare-steps]

Exit status 0 when every run ended well (or the listing, table or
comparison was made), 1 otherwise.
"""

import collections
import csv
import fcntl
import heapq
import io
import json
import math
import os
import re
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fullwave_runs  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
RESULTS = os.path.join(HERE, "corpus")

RESOLUTION = 30
GRID_OFFSETS = (0, 0.5)
FEEDS = ("dipole", "tapered")
PROGRESS_SECONDS = 60
POLL_SECONDS = 2

# One lens of the corpus: the designer's answers, lengths in wavelengths
# (the wavelength is 1), and the name its files take.
Lens = collections.namedtuple(
    "Lens", "permittivity radius feed_distance phase_steps feed_share min_thickness")


def lens_name(lens):
    return "e%g-r%g-fd%g-p%d-s%g-t%g" % (
        lens.permittivity, lens.radius, f_over_d(lens), lens.phase_steps, lens.feed_share,
        lens.min_thickness)


def f_over_d(lens):
    return round(lens.feed_distance / (2 * lens.radius), 4)


# The lenses: a printed-PLA lens stepped on both faces (permittivity 2.7,
# radius 8, F/D 1, P 4, share 0.5, thickness 0.5) and each answer of it
# varied alone, then lenses that vary several at once, the small lens of
# the test suite and the worked example; then the PLA lens over pairs of
# answers with F/D (where physical optics strayed most), and the
# permittivity with F/D, P and the share. Radius 16 at F/D 1.5 is the
# costliest by far. The designer refuses some lenses of P 2 and 3 with a
# small radius for their feed distance (a square root of a negative
# number): those of the table are ones it designs.
LENSES = [
    # permittivity, radius, feed distance, P, feed-side share, minimum thickness
    Lens(2.7, 8, 16, 4, 0.5, 0.5),
    # the permittivity alone
    Lens(2.1, 8, 16, 4, 0.5, 0.5),
    Lens(2.55, 8, 16, 4, 0.5, 0.5),
    Lens(3.0, 8, 16, 4, 0.5, 0.5),
    Lens(3.5, 8, 16, 4, 0.5, 0.5),
    Lens(4.0, 8, 16, 4, 0.5, 0.5),
    # P alone
    Lens(2.7, 8, 16, 2, 0.5, 0.5),
    Lens(2.7, 8, 16, 3, 0.5, 0.5),
    Lens(2.7, 8, 16, 8, 0.5, 0.5),
    # the feed-side share alone
    Lens(2.7, 8, 16, 4, 0, 0.5),
    Lens(2.7, 8, 16, 4, 1, 0.5),
    # F/D alone
    Lens(2.7, 8, 8, 4, 0.5, 0.5),
    Lens(2.7, 8, 12, 4, 0.5, 0.5),
    Lens(2.7, 8, 20, 4, 0.5, 0.5),
    Lens(2.7, 8, 24, 4, 0.5, 0.5),
    # the radius alone
    Lens(2.7, 4, 8, 4, 0.5, 0.5),
    Lens(2.7, 6, 12, 4, 0.5, 0.5),
    Lens(2.7, 12, 24, 4, 0.5, 0.5),
    Lens(2.7, 16, 32, 4, 0.5, 0.5),
    # the minimum thickness alone
    Lens(2.7, 8, 16, 4, 0.5, 0.25),
    Lens(2.7, 8, 16, 4, 0.5, 1.0),
    # several at once
    Lens(2.1, 4, 4, 2, 0, 0.25),
    Lens(2.1, 6, 12, 4, 1, 0.5),
    Lens(2.1, 8, 20, 2, 1, 1.0),
    Lens(2.1, 12, 18, 8, 0.5, 0.5),
    Lens(2.55, 6, 15, 3, 0, 1.0),
    Lens(2.55, 8, 16, 8, 1, 0.5),
    Lens(2.7, 4, 12, 8, 1, 0.5),
    Lens(2.7, 4, 6, 3, 0.5, 1.0),
    Lens(2.7, 6, 6, 8, 0, 0.5),
    Lens(2.7, 16, 16, 4, 0.5, 0.5),
    Lens(2.7, 16, 48, 4, 0.5, 0.5),
    Lens(3.0, 8, 8, 3, 1, 0.25),
    Lens(3.0, 8, 20, 2, 0, 0.5),
    Lens(3.5, 4, 6, 4, 0, 0.5),
    Lens(3.5, 12, 24, 3, 0.5, 0.5),
    Lens(4.0, 6, 9, 2, 0.5, 0.5),
    Lens(4.0, 6, 18, 8, 1, 1.0),
    Lens(4.0, 12, 12, 4, 0.5, 0.25),
    # the small lens of the test suite and the worked example
    Lens(2.55, 5.5, 15, 4, 0.5, 0.5),
    Lens(2.55, 15, 30, 4, 0.5, 0.5),
    # the printed-PLA lens over radius and F/D together
    Lens(2.7, 4, 4, 4, 0.5, 0.5),
    Lens(2.7, 4, 6, 4, 0.5, 0.5),
    Lens(2.7, 4, 10, 4, 0.5, 0.5),
    Lens(2.7, 6, 6, 4, 0.5, 0.5),
    Lens(2.7, 6, 9, 4, 0.5, 0.5),
    Lens(2.7, 6, 18, 4, 0.5, 0.5),
    Lens(2.7, 10, 20, 4, 0.5, 0.5),
    Lens(2.7, 12, 12, 4, 0.5, 0.5),
    Lens(2.7, 12, 18, 4, 0.5, 0.5),
    Lens(2.7, 12, 36, 4, 0.5, 0.5),
    # ... over P and F/D together
    Lens(2.7, 8, 8, 2, 0.5, 0.5),
    Lens(2.7, 8, 8, 3, 0.5, 0.5),
    Lens(2.7, 8, 8, 8, 0.5, 0.5),
    Lens(2.7, 8, 12, 2, 0.5, 0.5),
    Lens(2.7, 8, 12, 8, 0.5, 0.5),
    Lens(2.7, 8, 24, 3, 0.5, 0.5),
    Lens(2.7, 8, 24, 8, 0.5, 0.5),
    Lens(2.7, 4, 12, 8, 0.5, 0.5),
    # ... over the share, the thickness and P with F/D
    Lens(2.7, 8, 8, 4, 0, 0.5),
    Lens(2.7, 8, 8, 4, 1, 0.5),
    Lens(2.7, 8, 24, 4, 1, 0.5),
    Lens(2.7, 8, 8, 4, 0.5, 0.25),
    Lens(2.7, 8, 8, 4, 0.5, 1.0),
    Lens(2.7, 8, 16, 8, 0.5, 1.0),
    # the permittivity with F/D, P and the share
    Lens(2.1, 8, 8, 4, 0.5, 0.5),
    Lens(2.55, 8, 8, 4, 0.5, 0.5),
    Lens(4.0, 8, 8, 4, 0.5, 0.5),
    Lens(3.5, 8, 12, 4, 0.5, 0.5),
    Lens(2.1, 8, 16, 8, 0.5, 0.5),
    Lens(4.0, 8, 16, 8, 0.5, 0.5),
    Lens(2.1, 8, 16, 3, 0.5, 0.5),
    Lens(4.0, 8, 16, 3, 0.5, 0.5),
    Lens(2.1, 8, 16, 2, 0.5, 0.5),
    Lens(4.0, 8, 16, 2, 0.5, 0.5),
    Lens(2.1, 8, 16, 4, 0, 0.5),
    Lens(2.1, 8, 16, 4, 1, 0.5),
    Lens(4.0, 8, 16, 4, 0, 0.5),
    Lens(4.0, 8, 16, 4, 1, 0.5),
    # and a few more that vary several at once
    Lens(3.0, 6, 9, 8, 1, 0.25),
    Lens(3.5, 10, 15, 2, 0, 1.0),
    Lens(2.55, 10, 30, 3, 1, 0.25),
]

# The lenses run under the oblique step rule as well, against the two
# others: P 8 lenses stepped on the feed face alone (where the designer's
# step of (P - 1)/P of the exact one and the exact step itself gain alike
# in full-wave), P 4 lenses stepped on the feed face alone, lenses stepped
# on the aperture face alone and lenses stepped on both faces, from F/D 0.5
# to 1.5, the worked example among them.
OBLIQUE_LENSES = [
    Lens(2.55, 8, 16, 8, 1, 0.5),
    Lens(2.7, 4, 12, 8, 1, 0.5),
    Lens(3.0, 6, 9, 8, 1, 0.25),
    Lens(4.0, 6, 18, 8, 1, 1.0),
    Lens(2.7, 8, 8, 4, 1, 0.5),
    Lens(2.7, 8, 16, 4, 1, 0.5),
    Lens(2.7, 6, 6, 8, 0, 0.5),
    Lens(2.7, 8, 8, 4, 0, 0.5),
    Lens(2.7, 8, 8, 8, 0.5, 0.5),
    Lens(2.7, 8, 8, 4, 0.5, 0.5),
    Lens(2.7, 8, 16, 8, 0.5, 0.5),
    Lens(2.7, 8, 16, 4, 0.5, 0.5),
    Lens(2.55, 15, 30, 4, 0.5, 0.5),
]


def step_rules(lens):
    """The step rules that `lens` runs under."""
    rules = list(fullwave_runs.STEP_RULES)
    return rules + [fullwave_runs.OBLIQUE_RULE] if lens in OBLIQUE_LENSES else rules


# The figures of a run, as fullwave_runs reads them, and their columns.
FIGURES = (("gain", "gain_dbi"), ("E width", "e_width_deg"), ("H width", "h_width_deg"),
           ("E sidelobe", "e_sidelobe_db"), ("H sidelobe", "h_sidelobe_db"))


def offset_name(offset):
    return "grid%g" % offset


class Run:
    """One meep run of the corpus: a lens under a step rule with a feed at
    a grid offset, or the tapered feed alone (`alone`) as that lens's
    script places it, which gives the feed table of the prediction."""

    def __init__(self, lens, rule, feed, offset, alone=False, results=RESULTS):
        self.lens = lens
        self.name = lens_name(lens)
        self.rule = rule
        self.feed = feed
        self.offset = offset
        self.alone = alone
        self.label = "%s-%s%s-%s" % (rule, feed, "-alone" if alone else "", offset_name(offset))
        directory = os.path.join(results, "runs", self.name)
        self.result_path = os.path.join(directory, self.label + ".json")
        self.pattern_path = (feed_table_path(results, self.name, rule, offset) if alone
                             else os.path.join(directory, self.label + ".csv"))

    def finished(self):
        return os.path.exists(self.result_path)

    def estimated_seconds(self):
        return estimated_seconds(self.lens, self.alone)

    def start(self, work):
        directory = os.path.join(work, self.name)
        return fullwave_runs.ScriptRun(directory, "%s-%s.py" % (self.name, self.rule), self.label,
                                       RESOLUTION, feed_only=self.alone, grid_offset=self.offset,
                                       feed=self.feed)


def feed_table_path(results, name, rule, offset):
    return os.path.join(results, "feeds", "%s-%s-%s.csv" % (name, rule, offset_name(offset)))


def corpus_runs(results=RESULTS):
    """Every run of the corpus, the tapered feed alone included."""
    runs = []
    for lens in LENSES:
        for rule in step_rules(lens):
            for offset in GRID_OFFSETS:
                for feed in FEEDS:
                    runs.append(Run(lens, rule, feed, offset, results=results))
                runs.append(Run(lens, rule, "tapered", offset, alone=True, results=results))
    return runs


def estimated_seconds(lens, alone):
    """A run's time on one core, as measured on a 15-core machine with
    other work going: meep steps some 2.5e7 cells a second, takes 2 steps
    per cell of time and runs for about 70 + 2.5 F wavelengths of time for
    feed distance F; the far field costs some 1.2e-4 s per cell of the box
    that the near-to-far transformation sums over for each of some 180
    angles. The lens's span is taken from its answers, with 1.5 wavelengths
    for its thickness and 3 for the tapered feed's disc alone. Only the
    order of the runs and the estimate of the time left depend on it."""
    span_r = (3 if alone else lens.radius) + 3  # with air and PML on one side
    span_z = (0 if alone else lens.feed_distance + 1.5) + 6  # and on both sides
    cells = span_r * span_z * RESOLUTION ** 2
    steps = 2 * RESOLUTION * (70 + (0 if alone else 2.5 * lens.feed_distance))
    box = (2 * (span_r - 2.25) + span_z - 4.5) * RESOLUTION
    return cells * steps / 2.5e7 + 180 * box * 1.2e-4


def write_atomically(path, text):
    """Writes `path` whole or not at all: a stopped run leaves at most a
    temporary file, which no reader takes for a result."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    temporary = path + ".partial"
    with open(temporary, "w") as file:
        file.write(text)
    os.replace(temporary, path)


def store(run, script_run, meep_version):
    """Keeps a run that ended well: its pattern first, then its figures,
    whose file marks the run done."""
    figures = script_run.figures()
    with open(os.path.join(os.path.dirname(script_run.log_path), script_run.csv)) as pattern:
        write_atomically(run.pattern_path, pattern.read())
    result = {"lens": run.name, "rule": run.rule, "feed": run.feed, "grid_offset": run.offset,
              "feed_alone": run.alone, "resolution": RESOLUTION,
              "answers": run.lens._asdict(), "figures": figures,
              "machine_seconds": round(script_run.machine_seconds, 1),
              "wall_seconds": round(script_run.wall_time(), 1), "meep": meep_version}
    write_atomically(run.result_path, json.dumps(result, indent=1, sort_keys=True) + "\n")


def meep_version():
    text = fullwave_runs.run_program(
        [fullwave_runs.PYTHON, "-c", "import meep; print('meep', meep.__version__)"], HERE)
    return re.search(r"^meep (\S+)$", text, re.M).group(1)


def prepare_designs(designer, shape, work, lenses):
    """Each lens designed in a folder of its own under `work`, with its
    meep script for each step rule."""
    for lens in lenses:
        directory = design(designer, work, lens)
        for rule in step_rules(lens):
            fullwave_runs.write_script(shape, directory, lens_name(lens), rule)


def design(designer, work, lens):
    """The lens designed in a folder of its own under `work`, as NAME.txt
    and NAME.tor; returns the folder."""
    name = lens_name(lens)
    directory = os.path.join(work, name)
    os.makedirs(directory, exist_ok=True)
    answers = os.path.join(work, name + ".ans")
    with open(answers, "w") as file:
        file.write("%s.txt\n%g\n%g %g\n1\n%d\n%g\n%g\n1\n%s.tor\n3\n0.0\n0\n" % (
            name, lens.permittivity, lens.radius, lens.feed_distance, lens.phase_steps,
            lens.feed_share, lens.min_thickness, name))
    fullwave_runs.design_lens(designer, answers, directory, name)
    return directory


def duration(seconds):
    minutes = int(round(seconds / 60))
    return "%d:%02d" % (minutes // 60, minutes % 60)


def time_left(pending, running, jobs, pace):
    """The time until the last run ends, with `jobs` runs at a time, each
    run taking its estimate times `pace`: the pending runs go, in order, to
    whichever process comes free first."""
    now = time.time()
    free = [max(0.0, started + pace * estimate - now) for started, estimate in running]
    free += [0.0] * (jobs - len(free))
    heapq.heapify(free)
    for run in pending:
        heapq.heappush(free, heapq.heappop(free) + pace * run.estimated_seconds())
    return max(free)


def hold_results(results):
    """Holds the results folder for this corpus run, by a lock on the
    folder itself: a second run at the same time would run the same lenses
    twice over. The lock goes with the process."""
    os.makedirs(results, exist_ok=True)
    folder = os.open(results, os.O_RDONLY)
    try:
        fcntl.flock(folder, fcntl.LOCK_EX | fcntl.LOCK_NB)
    except BlockingIOError:
        raise fullwave_runs.RunFailed("another corpus run is filling %s" % results)
    return folder


class Stopped(Exception):
    """The corpus was told to stop."""


def run_corpus(arguments, runs):
    """Runs every unfinished run of `runs`, `arguments.jobs` at a time, and
    returns the number that failed."""
    for run in runs:
        for path in (run.result_path, run.pattern_path):
            if os.path.exists(path + ".partial"):
                os.remove(path + ".partial")
    pending = sorted((run for run in runs if not run.finished()),
                     key=lambda run: run.estimated_seconds())
    total = len(runs)
    done = total - len(pending)
    version = meep_version()
    started = time.time()
    print("corpus: %d lenses, %d runs, %d done before, %d to go, %d at a time; meep %s; "
          "logs in %s" % (len(LENSES), total, done, len(pending), arguments.jobs, version,
                          arguments.work), flush=True)
    running = {}  # ScriptRun: Run
    failed = 0
    estimated_done = actual_done = 0.0
    last_report = 0.0

    def stop(signum, frame):
        raise Stopped()

    # A signal ignored from the start stays so: nohup leaves SIGHUP ignored.
    for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        if signal.getsignal(signum) is not signal.SIG_IGN:
            signal.signal(signum, stop)
    try:
        while pending or running:
            while pending and len(running) < arguments.jobs:
                run = pending.pop(0)
                running[run.start(arguments.work)] = run
            time.sleep(POLL_SECONDS)
            ended = [script_run for script_run in running if script_run.done()]
            for script_run in ended:
                run = running.pop(script_run)
                try:
                    store(run, script_run, version)
                    done += 1
                    estimated_done += run.estimated_seconds()
                    actual_done += script_run.wall_time()
                    print("[%s] %d/%d %s %s: %.0f s, %.0f s of processor (estimate %.0f s)" % (
                        time.strftime("%H:%M"), done, total, run.name, run.label,
                        script_run.wall_time(), script_run.machine_seconds,
                        run.estimated_seconds()), flush=True)
                except (fullwave_runs.RunFailed, OSError) as error:
                    failed += 1
                    print("[%s] FAILED %s %s: %s" % (time.strftime("%H:%M"), run.name, run.label,
                                                     error), flush=True)
            if ended:
                write_table(arguments.results)
            if time.time() - last_report >= PROGRESS_SECONDS:
                last_report = time.time()
                pace = actual_done / estimated_done if estimated_done else 1.0
                left = time_left(pending, [(script_run.started, run.estimated_seconds())
                                           for script_run, run in running.items()],
                                 arguments.jobs, pace)
                print("[%s] %d/%d runs done%s, %d running; %s elapsed, about %s left" % (
                    time.strftime("%H:%M"), done, total,
                    " (%d failed)" % failed if failed else "", len(running),
                    duration(time.time() - started), duration(left)), flush=True)
    except Stopped:
        print("corpus: stopped; %d/%d runs done, the rest run when it starts again"
              % (done, total), flush=True)
    finally:
        for script_run in running:
            script_run.stop()
    write_table(arguments.results)
    return failed


def stored_results(results):
    """The figures of every stored run, by (lens name, rule, feed, offset, alone)."""
    stored = {}
    for run in corpus_runs(results):
        if run.finished():
            with open(run.result_path) as file:
                stored[(run.name, run.rule, run.feed, run.offset, run.alone)] = json.load(file)
    return stored


def mean(values):
    return None if not values or None in values else sum(values) / len(values)


def table_path(results):
    """corpus.csv lies beside the results folder."""
    return os.path.join(os.path.dirname(os.path.abspath(results)), "corpus.csv")


def write_table(results):
    """corpus.csv from the stored runs: a row per lens, step rule and feed
    that has a run at either grid offset; each placement's figures, their
    mean where both are there, and each run's machine time."""
    stored = stored_results(results)
    columns = (["lens", "rule", "feed", "permittivity", "radius", "feed_distance", "wavelength",
                "phase_steps", "feed_share", "min_thickness", "f_over_d"] +
               ["%s_%s" % (column, place) for place in
                [offset_name(o) for o in GRID_OFFSETS] + ["mean"] for _, column in FIGURES] +
               ["machine_s_%s" % offset_name(o) for o in GRID_OFFSETS])
    out = io.StringIO()
    writer = csv.writer(out, lineterminator="\n")
    writer.writerow(columns)
    for lens in LENSES:
        name = lens_name(lens)
        for rule in step_rules(lens):
            for feed in FEEDS:
                runs = [stored.get((name, rule, feed, o, False)) for o in GRID_OFFSETS]
                if not any(runs):
                    continue
                row = [name, rule, feed, lens.permittivity, lens.radius, lens.feed_distance, 1,
                       lens.phase_steps, lens.feed_share, lens.min_thickness, f_over_d(lens)]
                for run in runs:
                    row += [number(run["figures"][key]) if run else "" for key, _ in FIGURES]
                row += [number(mean([run["figures"][key] for run in runs] if all(runs) else []))
                        for key, _ in FIGURES]
                row += [run["machine_seconds"] if run else "" for run in runs]
                writer.writerow(row)
    write_atomically(table_path(results), out.getvalue())


def number(value):
    return "" if value is None else "%.3f" % value


def rms(values):
    return math.sqrt(sum(value * value for value in values) / len(values))


def compared_rows(designer, shape, work, results=RESULTS):
    """Physical optics and full-wave for every lens, step rule and feed
    whose runs have ended at both grid offsets (and, for the tapered feed,
    whose feed tables are stored): rows of (lens name, rule, feed, predicted
    figures, full-wave figures), each figures a dict by the keys of FIGURES
    (the predicted ones with the gain uncertainty too), and the count of those not yet run in full. Each lens is designed under
    `work` unless it is there already."""
    stored = stored_results(results)
    rows = []
    unfinished = 0
    for lens in LENSES:
        name = lens_name(lens)
        directory = os.path.join(work, name)
        measured = {}
        for rule in fullwave_runs.STEP_RULES:
            for feed in FEEDS:
                runs = [stored.get((name, rule, feed, o, False)) for o in GRID_OFFSETS]
                if all(runs):
                    measured[(rule, feed)] = {key: mean([run["figures"][key] for run in runs])
                                              for key, _ in FIGURES}
                else:
                    unfinished += 1
        if not measured:
            continue
        if not os.path.exists(os.path.join(directory, name + ".tor")):
            prepare_designs(designer, shape, work, [lens])
        dipole = fullwave_runs.physical_optics(shape, directory, name)
        for (rule, feed), figures in measured.items():
            if feed == "dipole":
                predicted = dipole[rule]
            else:
                tables = [feed_table_path(results, name, rule, o) for o in GRID_OFFSETS]
                if not all(os.path.exists(table) for table in tables):
                    unfinished += 1
                    continue
                # The mean of the predictions for the feed as measured at each placement.
                each = [fullwave_runs.physical_optics(shape, directory, name,
                                                      ("--feed-pattern", table))[rule]
                        for table in tables]
                predicted = {key: mean([p[key] for p in each]) for key in each[0]}
            rows.append((name, rule, feed, predicted, figures))
    return rows, unfinished


def compare(arguments):
    """Physical optics against full-wave (compared_rows): optics minus
    full-wave for the forward gain and the -3 dB widths, then the rms and
    the worst of each."""
    rows, unfinished = compared_rows(arguments.designer, arguments.shape, arguments.work,
                                     arguments.results)

    def difference(row, key):
        predicted, figures = row[3][key], row[4][key]
        return None if predicted is None or figures is None else predicted - figures

    print("prediction - full-wave, %d px/wl, the mean of grid offsets %s; %d of %d "
          "lenses, step rules and feeds not yet run in full" % (
              RESOLUTION, " and ".join("%g" % o for o in GRID_OFFSETS), unfinished,
              len(LENSES) * len(fullwave_runs.STEP_RULES) * len(FEEDS)))
    print("%-32s %-8s %-7s %8s %8s %7s %9s %9s" % ("lens", "rule", "feed", "optics", "meep",
                                                   "d gain", "d E width", "d H width"))
    for row in rows:
        print("%-32s %-8s %-7s %8.2f %8.2f %+7.2f %9s %9s" % (
            row[0], row[1], row[2], row[3]["gain"], row[4]["gain"], difference(row, "gain"),
            signed(difference(row, "E width")), signed(difference(row, "H width"))))
    print()
    print("%-22s %4s %-18s %-18s %-18s" % ("", "n", "gain rms / worst", "E width rms / worst",
                                           "H width rms / worst"))
    groups = [("%s, %s" % (feed, rule), [r for r in rows if r[1] == rule and r[2] == feed])
              for feed in FEEDS for rule in fullwave_runs.STEP_RULES] + [("all", rows)]
    for label, group in groups:
        line = "%-22s %4d" % (label, len(group))
        for key in ("gain", "E width", "H width"):
            values = [(difference(row, key), row[0]) for row in group]
            values = [value for value in values if value[0] is not None]
            if values:
                worst = max(values, key=lambda value: abs(value[0]))
                line += " %5.2f / %+6.2f     " % (rms([v for v, _ in values]), worst[0])
            else:
                line += " %-18s" % "-"
        print(line)
    print()
    print("lens of each group's worst gain:")
    for label, group in groups[:-1]:
        values = [(difference(row, "gain"), row[0]) for row in group]
        if values:
            worst = max(values, key=lambda value: abs(value[0]))
            print("  %-20s %+.2f dB %s" % (label, worst[0], worst[1]))
    return 0


def signed(value):
    return "-" if value is None else "%+.2f" % value


def predicted_gains(arguments, lens, feed):
    """The predicted forward gain of each step rule's lens for `feed`: the
    dipole, or for the tapered feed the mean of the predictions for each
    rule's feed tables as measured at the two placements."""
    name = lens_name(lens)
    directory = os.path.join(arguments.work, name)
    if not os.path.exists(os.path.join(directory, name + ".tor")):
        prepare_designs(arguments.designer, arguments.shape, arguments.work, [lens])
    rules = step_rules(lens)
    oblique = fullwave_runs.OBLIQUE_RULE in rules
    if feed == "dipole":
        predicted = fullwave_runs.physical_optics(arguments.shape, directory, name,
                                                  oblique=oblique)
        return {rule: predicted[rule]["gain"] for rule in rules}
    gains = {}
    for rule in rules:
        tables = [feed_table_path(arguments.results, name, rule, o) for o in GRID_OFFSETS]
        if not all(os.path.exists(table) for table in tables):
            return None
        gains[rule] = mean([fullwave_runs.physical_optics(
            arguments.shape, directory, name, ("--feed-pattern", table), oblique)[rule]["gain"]
            for table in tables])
    return gains


def compare_steps(arguments):
    """The step rules against one another on the lenses of OBLIQUE_LENSES
    whose runs have ended: for each feed, the full-wave forward gain of the
    designer's, the exact and the oblique steps (the mean of the two grid
    offsets), the oblique and the designer's steps less the exact, with each
    placement's oblique less exact, and the same differences predicted; as
    a Markdown table."""
    stored = stored_results(arguments.results)
    rules = list(fullwave_runs.EVERY_STEP_RULE)
    print("| lens | feed | designer | exact | oblique | oblique - exact (grid 0, 0.5) "
          "| designer - exact | predicted oblique - exact | predicted designer - exact |")
    print("|---|---|---|---|---|---|---|---|---|")
    for lens in OBLIQUE_LENSES:
        name = lens_name(lens)
        for feed in FEEDS:
            runs = {rule: [stored.get((name, rule, feed, o, False)) for o in GRID_OFFSETS]
                    for rule in rules}
            if not all(all(each) for each in runs.values()):
                continue
            gain = {rule: [run["figures"]["gain"] for run in each] for rule, each in runs.items()}
            measured = {rule: mean(values) for rule, values in gain.items()}
            placements = ", ".join("%+.2f" % (o - e) for o, e in zip(gain["oblique"],
                                                                     gain["exact"]))
            predicted = predicted_gains(arguments, lens, feed)
            print("| %s | %s | %.2f | %.2f | %.2f | %+.2f (%s) | %+.2f | %s | %s |" % (
                name, feed, measured["designer"], measured["exact"], measured["oblique"],
                measured["oblique"] - measured["exact"], placements,
                measured["designer"] - measured["exact"],
                signed(predicted and predicted["oblique"] - predicted["exact"]),
                signed(predicted and predicted["designer"] - predicted["exact"])))
    return 0


def list_runs(runs, results):
    """The lens table with each lens's runs: how many are left and their
    estimated processor hours, and the processor time of those that ended
    (in all, and per run with the lens, the feed alone left out)."""
    stored = stored_results(results)
    print("%-32s %5s %6s %5s %2s %5s %5s %6s %10s %6s %7s %7s" % (
        "lens", "eps", "radius", "F", "P", "share", "t", "F/D", "to go", "est h",
        "done h", "min/run"))
    for lens in LENSES:
        name = lens_name(lens)
        own = [run for run in runs if run.name == name]
        left = [run for run in own if not run.finished()]
        ended = [stored[(run.name, run.rule, run.feed, run.offset, run.alone)]
                 for run in own if run.finished()]
        with_lens = [result["machine_seconds"] for result in ended if not result["feed_alone"]]
        print("%-32s %5g %6g %5g %2d %5g %5g %6g %3d of %3d %6.2f %7.2f %7s" % (
            name, lens.permittivity, lens.radius, lens.feed_distance, lens.phase_steps,
            lens.feed_share, lens.min_thickness, f_over_d(lens), len(left), len(own),
            sum(run.estimated_seconds() for run in left) / 3600,
            sum(result["machine_seconds"] for result in ended) / 3600,
            "%.1f" % (sum(with_lens) / len(with_lens) / 60) if with_lens else "-"))
    left = [run for run in runs if not run.finished()]
    print("%d lenses, %d runs, %d to go: %.1f processor hours estimated; %.1f measured for "
          "those that ended" % (
              len(LENSES), len(runs), len(left),
              sum(run.estimated_seconds() for run in left) / 3600,
              sum(result["machine_seconds"] for result in stored.values()) / 3600))


def main():
    parser = fullwave_runs.program_parser(
        __doc__, "a scratch folder for the designs, scripts and logs")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1,
                        help="runs at a time (default: one per core)")
    parser.add_argument("--results", default=RESULTS,
                        help="where the runs are stored (default fullwave/corpus; corpus.csv "
                        "goes beside it)")
    what = parser.add_mutually_exclusive_group()
    what.add_argument("--list", action="store_true",
                      help="list the lenses and what is left to run, and run nothing")
    what.add_argument("--csv-only", action="store_true",
                      help="rebuild corpus.csv from the stored runs, and run nothing")
    what.add_argument("--compare", action="store_true",
                      help="the prediction against full-wave for the lenses that have ended")
    what.add_argument("--compare-steps", action="store_true",
                      help="the step rules against one another on the oblique rule's lenses")
    arguments = parser.parse_args()
    if arguments.jobs < 1:
        parser.error("--jobs needs at least 1")
    fullwave_runs.absolute_programs(arguments)
    runs = corpus_runs(arguments.results)
    if arguments.list:
        list_runs(runs, arguments.results)
        return 0
    if arguments.csv_only:
        write_table(arguments.results)
        return 0
    if arguments.compare:
        return compare(arguments)
    if arguments.compare_steps:
        return compare_steps(arguments)
    hold_results(arguments.results)
    prepare_designs(arguments.designer, arguments.shape, arguments.work, LENSES)
    return 1 if run_corpus(arguments, runs) else 0


if __name__ == "__main__":
    fullwave_runs.run_main(main)
