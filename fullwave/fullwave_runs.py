"""Full-wave runs of zoned lenses: design a lens with zonelens, write its
meep script with zonelens-shape --meep, run the script (alone or under
mpirun) and read the figures it prints, and read the
prediction of the same lens for comparison.

Used by the small-lens and tapered-feed checks of the test suite, by
`make verify` and by the full-wave corpus (`make corpus`).
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import time

PYTHON = "/usr/bin/python3"

# The step rules, by the zonelens-shape options that give their profile:
# the designer's profile as exported, and the same zone radii with steps
# that each delay exactly one phase step.
STEP_RULES = {"designer": [], "exact": ["--corrected-steps"]}

# The step rule that the corpus runs some of its lenses under as well: the
# same zone radii with steps that each delay one phase step for the feed's
# ray through their zone, whose figures --info gives with its option alone.
OBLIQUE_RULE = "oblique"
EVERY_STEP_RULE = dict(STEP_RULES, **{OBLIQUE_RULE: ["--oblique-steps"]})

# How zonelens-shape --info names the lens of each step rule.
INFO_NAMES = {"designer": "designer's steps", "exact": "lambda/P steps",
              OBLIQUE_RULE: "oblique lambda/P steps"}


class RunFailed(Exception):
    """A program of the check ended badly; the message says which and why."""


def run_program(arguments, directory, stdin_text=None):
    """Runs a program to its end and returns its standard output."""
    result = subprocess.run(arguments, cwd=directory, input=stdin_text, text=True,
                            capture_output=True)
    if result.returncode != 0:
        raise RunFailed("%s ended with status %d:\n%s%s" % (
            " ".join(arguments), result.returncode, result.stdout, result.stderr))
    return result.stdout


def design_lens(designer, answers_path, directory, name):
    """Runs the designer on an answer file that writes NAME.txt and NAME.tor."""
    os.makedirs(directory, exist_ok=True)
    shutil.copy(answers_path, os.path.join(directory, name + ".ans"))
    run_program([designer], directory, "1\n%s.ans\n" % name)
    for suffix in (".txt", ".tor"):
        if not os.path.exists(os.path.join(directory, name + suffix)):
            raise RunFailed("the designer wrote no %s%s" % (name, suffix))


def design_small_lens(arguments):
    """Designs the small lens of small_lens.ans as small.txt and small.tor in
    the check's work folder; returns that folder and zonelens-shape, both as
    absolute paths."""
    work = os.path.abspath(arguments.work)
    here = os.path.dirname(os.path.abspath(__file__))
    design_lens(os.path.abspath(arguments.designer), os.path.join(here, "small_lens.ans"), work,
                "small")
    return work, os.path.abspath(arguments.shape)


def write_script(shape, directory, name, rule, options=()):
    """Writes NAME-RULE.py, the meep script of the lens under step rule RULE,
    with zonelens-shape's `options` besides (a --loss-tangent for its
    default)."""
    script = "%s-%s.py" % (name, rule)
    run_program([shape, name + ".tor", "--report", name + ".txt", "--meep", script] +
                EVERY_STEP_RULE[rule] + list(options), directory)
    return script


def physical_optics(shape, directory, name, feed=("--feed", "dipole"), oblique=False):
    """The prediction of the designer's and the exact step
    rule's lenses (and with `oblique` the oblique rule's) for a feed given
    by zonelens-shape's options, by default the dipole feed that the meep
    script uses: for each rule the forward gain and its uncertainty, the
    spillover (percent of the feed's power on the lens) and each plane's
    -3 dB width and first sidelobe, as --info prints them."""
    text = run_program([shape, name + ".tor", "--report", name + ".txt", "--info"] + list(feed) +
                       (EVERY_STEP_RULE[OBLIQUE_RULE] if oblique else []), directory)
    lines = {"gain": "Predicted gain", "gain uncertainty": "Predicted gain uncertainty",
             "spillover": "  spillover: feed power on the lens",
             "E width": "-3 dB beamwidth, E plane",
             "H width": "-3 dB beamwidth, H plane", "E sidelobe": "First sidelobe, E plane",
             "H sidelobe": "First sidelobe, H plane"}
    predicted = {}
    for rule in list(STEP_RULES) + ([OBLIQUE_RULE] if oblique else []):
        lens = INFO_NAMES[rule]
        predicted[rule] = {}
        for key, label in lines.items():
            line = re.search(r"^%s \(%s\):\s+(-?[0-9.]+) " % (re.escape(label), re.escape(lens)),
                             text, re.M)
            if line is None:
                raise RunFailed("zonelens-shape --info printed no \"%s (%s)\":\n%s"
                                % (label, lens, text))
            predicted[rule][key] = float(line.group(1))
    return predicted


def mpi_build_installed():
    """True when the meep module is the MPI build (python3-meep-openmpi)."""
    result = subprocess.run([PYTHON, "-c", "import meep, sys; sys.exit(0 if meep.with_mpi() else 1)"],
                            capture_output=True)
    return result.returncode == 0 and shutil.which("mpirun") is not None


class ScriptRun:
    """One run of a meep script in the background, its output in a log file;
    `feed` names the script's feed (its --feed), `options` are the script's
    options beyond these."""

    def __init__(self, directory, script, label, resolution, feed_only=False, processes=1,
                 grid_offset=0, feed="dipole", options=()):
        self.label = label
        self.log_path = os.path.join(directory, label + ".log")
        self.csv = label + ".csv"
        arguments = [PYTHON, script, "--resolution", str(resolution), "--csv", self.csv]
        if feed_only:
            arguments.append("--feed-only")
        if grid_offset:
            arguments += ["--grid-offset", str(grid_offset)]
        if feed != "dipole":
            arguments += ["--feed", feed]
        arguments += list(options)
        if processes > 1:
            arguments = ["mpirun", "--allow-run-as-root", "--oversubscribe",
                         "-np", str(processes)] + arguments
        self.started = time.time()
        self.finished = None
        self.machine_seconds = None
        with open(self.log_path, "w") as log:
            self.process = subprocess.Popen(arguments, cwd=directory, stdout=log,
                                            stderr=subprocess.STDOUT,
                                            env=dict(os.environ, OMP_NUM_THREADS="1"))

    def reap(self, options):
        """Collects the run's end if it has come (waiting for it unless
        `options` holds os.WNOHANG), with the processor time it took: the
        user and system time of the process and all it waited for."""
        if self.finished is not None:
            return
        pid, status, usage = os.wait4(self.process.pid, options)
        if pid == 0:
            return
        self.finished = time.time()
        self.process.returncode = os.waitstatus_to_exitcode(status)
        self.machine_seconds = usage.ru_utime + usage.ru_stime

    def stop(self):
        """Ends the run if it is still going."""
        self.reap(os.WNOHANG)
        if self.finished is None:
            self.process.terminate()
            self.reap(0)

    def done(self):
        self.reap(os.WNOHANG)
        return self.finished is not None

    def wall_time(self):
        return (self.finished or time.time()) - self.started

    def progress(self):
        """The simulated time of meep's last progress line, or what the run does now."""
        with open(self.log_path, errors="replace") as log:
            text = log.read()
        steps = re.findall(r"on time step (\d+) \(time=([0-9.]+)\)", text)
        if "forward gain:" in text or "band:" in text:
            return "done"
        if re.search(r"^run \d+ finished", text, re.M):
            return "far field"
        if steps:
            return "simulated time %s" % steps[-1][1]
        return "setting up"

    def output(self):
        """Waits for the run and returns what it printed; RunFailed when it
        ended badly."""
        self.reap(0)
        with open(self.log_path, errors="replace") as log:
            text = log.read()
        if self.process.returncode != 0:
            raise RunFailed("%s ended with status %d; its output:\n%s" % (
                self.label, self.process.returncode, text[-3000:]))
        return text

    def figures(self):
        """Waits for the run and returns the figures it printed."""
        return read_figures(self.output(), self.label)


def read_figures(text, label):
    """The forward gain and each plane's -3 dB width and first sidelobe, as
    the script prints them (None where it prints "none"), and for a lossy
    lens the percentage of the feed's power that it absorbs."""
    gain = re.search(r"^forward gain: (-?[0-9.]+) dBi$", text, re.M)
    if gain is None:
        raise RunFailed("%s printed no forward gain:\n%s" % (label, text[-3000:]))
    figures = {"gain": float(gain.group(1))}
    absorbed = re.search(r"^dielectric loss: ([0-9.]+) % of the feed's power absorbed$", text,
                         re.M)
    if absorbed is not None:
        figures["absorbed"] = float(absorbed.group(1))
    for plane in ("E", "H"):
        line = re.search(r"^%s plane: -3 dB width (none|-?[0-9.]+ deg), first sidelobe "
                         r"(none|-?[0-9.]+ dB)$" % plane, text, re.M)
        if line is None:
            raise RunFailed("%s printed no %s-plane figures:\n%s" % (label, plane, text[-3000:]))
        figures[plane + " width"] = None if line.group(1) == "none" else float(line.group(1).split()[0])
        figures[plane + " sidelobe"] = None if line.group(2) == "none" else float(line.group(2).split()[0])
    return figures


def program_parser(doc, work_help):
    """A command line of the two programs and a scratch folder (its help
    `work_help`), described by the first paragraph of `doc`."""
    parser = argparse.ArgumentParser(description=doc.split("\n\n")[0])
    parser.add_argument("--designer", required=True, help="the zonelens program")
    parser.add_argument("--shape", required=True, help="the zonelens-shape program")
    parser.add_argument("--work", required=True, help=work_help)
    return parser


def absolute_programs(arguments):
    """The two programs and the scratch folder of `arguments` as absolute
    paths, since the programs run in folders of their own."""
    for key in ("designer", "shape", "work"):
        setattr(arguments, key, os.path.abspath(getattr(arguments, key)))
    return arguments


def check_arguments(doc, **more):
    """The command line of a check: the two programs and a scratch folder,
    and each of `more`, an option named by its key with its help; the
    description is the first paragraph of `doc`."""
    parser = program_parser(doc, "a scratch folder for the runs")
    for name, help_text in more.items():
        parser.add_argument("--" + name, required=True, help=help_text)
    return parser.parse_args()


def run_main(main):
    """Ends the process with main()'s status, or with status 1 and the
    reason when a program of the check ended badly."""
    try:
        sys.exit(main())
    except RunFailed as error:
        print("FAILED: %s" % error)
        sys.exit(1)
