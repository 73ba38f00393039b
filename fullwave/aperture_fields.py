#!/usr/bin/python3
"""The aperture field of a few corpus lenses, meep's against physical
optics's: where across the aperture the full-wave field departs from the
one the prediction radiates.

- Runs (the default): each lens of CASES under its step rule, with the
  dipole feed and grid offset 0 as in the corpus at the case's resolution,
  once with the lens and once with the feed alone on the lens's grid, both
  with the meep script's --aperture-field; two runs at a time. Each run's
  field goes to fullwave/aperture_fields/NAME-RULE-meep.csv (or -feed.csv,
  with -40px before .csv at 40 cells per wavelength), whole or not at all,
  and its forward gain and time to runs.csv there. A run whose file is
  there is not run again.
- Optics (with --tool): the aperture field that physical optics builds for
  the same lens, from the optics_aperture_field tool, to NAME-RULE-optics.csv.
- --zones: the per-zone comparison of the stored fields, as a Markdown table.

    aperture_fields.py --designer ZONELENS --shape ZONELENS-SHAPE --work DIR
                       [--tool OPTICS_APERTURE_FIELD] [--zones]
"""

import cmath
import csv
import io
import math
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import corpus  # noqa: E402
import fullwave_runs  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
FIELDS = os.path.join(HERE, "aperture_fields")
JOBS = 2

# The lenses, their step rules and meep's resolution: the P 2 lenses whose
# prediction falls short under the designer's steps (one of them at 40
# cells per wavelength as well), a P 4 lens that the prediction gets right,
# a small lens stepped on both faces that it overestimates, and the P 2
# lens stepped on the aperture face alone that it underestimates most.
CASES = [
    (corpus.Lens(2.7, 8, 16, 2, 0.5, 0.5), "designer", 30),
    (corpus.Lens(2.7, 8, 16, 2, 0.5, 0.5), "exact", 30),
    (corpus.Lens(3.5, 10, 15, 2, 0, 1.0), "designer", 30),
    (corpus.Lens(3.5, 10, 15, 2, 0, 1.0), "exact", 30),
    (corpus.Lens(4.0, 8, 16, 4, 1, 0.5), "designer", 30),
    (corpus.Lens(2.7, 4, 6, 4, 0.5, 0.5), "exact", 30),
    (corpus.Lens(2.7, 4, 6, 4, 0.5, 0.5), "designer", 30),
    (corpus.Lens(2.1, 4, 4, 2, 0, 0.25), "designer", 30),
    (corpus.Lens(2.7, 8, 16, 2, 0.5, 0.5), "designer", 40),
    (corpus.Lens(2.7, 8, 16, 2, 0.5, 0.5), "exact", 40),
]


def run_kind(alone, resolution):
    """How runs.csv and the file names call a meep run: "meep" (the lens)
    or "feed" (the feed alone), with its resolution unless the corpus's."""
    kind = "feed" if alone else "meep"
    return kind if resolution == corpus.RESOLUTION else "%s-%dpx" % (kind, resolution)


def field_path(name, rule, kind):
    """kind: a run_kind, or "optics"."""
    return os.path.join(FIELDS, "%s-%s-%s.csv" % (name, rule, kind))


def run_meep(arguments):
    """Runs every case whose fields are not stored, JOBS at a time."""
    pending = []
    for lens, rule, resolution in CASES:
        name = corpus.lens_name(lens)
        corpus.prepare_designs(arguments.designer, arguments.shape, arguments.work, [lens])
        for alone in (False, True):
            if not os.path.exists(field_path(name, rule, run_kind(alone, resolution))):
                pending.append((lens, rule, resolution, alone))
    running = {}
    failed = 0
    while pending or running:
        while pending and len(running) < JOBS:
            lens, rule, resolution, alone = pending.pop(0)
            name = corpus.lens_name(lens)
            kind = run_kind(alone, resolution)
            label = "%s-aperture-%s" % (rule, kind)
            directory = os.path.join(arguments.work, name)
            run = fullwave_runs.ScriptRun(directory, "%s-%s.py" % (name, rule), label,
                                          resolution, feed_only=alone,
                                          options=("--aperture-field", label + "-field.csv"))
            running[run] = (name, rule, kind, directory, label)
        time.sleep(2)
        for run in [run for run in running if run.done()]:
            name, rule, kind, directory, label = running.pop(run)
            try:
                figures = run.figures()
            except fullwave_runs.RunFailed as error:
                failed += 1
                print("FAILED %s %s: %s" % (name, label, error), flush=True)
                continue
            with open(os.path.join(directory, label + "-field.csv")) as field:
                corpus.write_atomically(field_path(name, rule, kind), field.read())
            note_run(name, rule, kind, figures["gain"], run.wall_time(), run.machine_seconds)
            print("[%s] %s %s: %.2f dBi, %.0f s" % (time.strftime("%H:%M"), name, label,
                                                    figures["gain"], run.wall_time()), flush=True)
    return failed


def note_run(name, rule, kind, gain, wall, machine):
    """Adds a run's forward gain and times to runs.csv, rewritten whole."""
    path = os.path.join(FIELDS, "runs.csv")
    rows = read_rows(path) if os.path.exists(path) else []
    rows = [row for row in rows if (row["lens"], row["rule"], row["run"]) != (name, rule, kind)]
    rows.append({"lens": name, "rule": rule, "run": kind, "gain_dbi": "%.2f" % gain,
                 "wall_s": "%.1f" % wall, "machine_s": "%.1f" % machine})
    out = io.StringIO()
    writer = csv.DictWriter(out, ["lens", "rule", "run", "gain_dbi", "wall_s", "machine_s"],
                            lineterminator="\n")
    writer.writeheader()
    writer.writerows(sorted(rows, key=lambda row: (row["lens"], row["rule"], row["run"])))
    corpus.write_atomically(path, out.getvalue())


def read_rows(path):
    with open(path) as file:
        return list(csv.DictReader(file))


def run_optics(arguments):
    """The optics tool's field of every case, stored as it ends."""
    for lens, rule in sorted({(lens, rule) for lens, rule, _ in CASES}):
        name = corpus.lens_name(lens)
        directory = os.path.join(arguments.work, name)
        if not os.path.exists(os.path.join(directory, name + ".tor")):
            corpus.prepare_designs(arguments.designer, arguments.shape, arguments.work, [lens])
        text = fullwave_runs.run_program(
            [arguments.tool, name] + fullwave_runs.STEP_RULES[rule], directory)
        corpus.write_atomically(field_path(name, rule, "optics"), text)


def main():
    parser = fullwave_runs.program_parser(
        __doc__, "a scratch folder for the designs, scripts and logs")
    parser.add_argument("--tool", help="the optics_aperture_field tool: write optics's fields")
    parser.add_argument("--zones", action="store_true",
                        help="compare the stored fields zone by zone, and run nothing")
    arguments = parser.parse_args()
    fullwave_runs.absolute_programs(arguments)
    if arguments.zones:
        return compare_zones(arguments)
    if arguments.tool:
        arguments.tool = os.path.abspath(arguments.tool)
        run_optics(arguments)
        return 0
    return 1 if run_meep(arguments) else 0


def script_lens(path):
    """The lens block of a meep script that zonelens-shape wrote: its
    names from LENS to BAND, run as the Python they are."""
    with open(path) as file:
        text = file.read()
    start = text.index("\nLENS = ") + 1
    end = text.index("\n", text.index("\nBAND = ") + 1)
    values = {}
    exec(text[start:end], {}, values)
    return values


def meep_field(path, plane="aperture"):
    """A plane's rows of the meep script's --aperture-field: (z, [(r, field,
    the area of the ring r stands for)]), lengths in wavelengths."""
    rows = [row for row in read_rows(path) if row["plane"] == plane]
    step = float(rows[1]["r_wavelengths"]) - float(rows[0]["r_wavelengths"])
    points = [(float(row["r_wavelengths"]),
               cmath.rect(float(row["copolar_abs"]), math.radians(float(row["copolar_phase_deg"]))))
              for row in rows]
    return float(rows[0]["z_wavelengths"]), [(r, e, 2 * math.pi * r * step) for r, e in points]


def optics_field(path, field, plane_z):
    """The optics tool's rows of `field` ("lens" or "feed") carried on along
    their rays from the tool's plane to `plane_z`, as (r, field, area)."""
    points = []
    for row in read_rows(path):
        if row["field"] != field:
            continue
        gap = plane_z - float(row["z_wavelengths"])
        cos = float(row["cos_theta"])
        tan = math.sqrt(max(0.0, 1 - cos * cos)) / cos
        phase = float(row["copolar_phase_deg"]) - 360 * gap / cos
        points.append((float(row["r_wavelengths"]) + gap * tan,
                       cmath.rect(float(row["copolar_abs"]), math.radians(phase)),
                       float(row["area_wavelengths2"])))
    return points


def zone_of(radius, edges):
    """The zone whose ring holds `radius`, or None past the rim."""
    for index in range(len(edges) - 1):
        if radius < edges[index + 1]:
            return index
    return None


def zone_sums(points, edges):
    """Per zone: the field's integral, the integral of its magnitude and the
    area."""
    sums = [[0j, 0.0, 0.0] for _ in edges[:-1]]
    for r, e, area in points:
        zone = zone_of(r, edges)
        if zone is not None:
            sums[zone][0] += e * area
            sums[zone][1] += abs(e) * area
            sums[zone][2] += area
    return sums


def wrapped(degrees):
    return (degrees + 180) % 360 - 180


def integral(points, low=0.0, high=math.inf):
    """The integral of the field over the ring of the plane from `low` to
    `high`."""
    return sum(e * area for r, e, area in points if low <= r < high)


def gain_db(forward):
    """The forward gain (dBi) of a field whose integral over the plane is
    `forward`."""
    return 10 * math.log10(4 * math.pi * abs(forward) ** 2)


def forward_terms(plane_z, lens_points, feed_points, rim):
    """The forward field as the sum of three terms: the lens's field inside
    the rim; the feed's own forward field less the feed's field inside the
    rim (the feed's wave past the rim); and the lens's field less the
    feed's outside the rim, as far as the plane reaches. The feed's
    forward field, that of a point source, is its field on the axis times
    the plane's distance times lambda / j: the field across a whole plane
    integrates to it, where the integral of a plane cut short would not
    settle."""
    on_axis = min(feed_points, key=lambda point: point[0])[1]
    return (integral(lens_points, high=rim),
            on_axis * plane_z * -1j - integral(feed_points, high=rim),
            integral(lens_points, rim) - integral(feed_points, rim))


def near(points, radius, edges=None):
    """The field of `points` at `radius`, from those on the same side of
    every zone edge (of all of them without `edges`): its magnitude and
    phase each linear between the two that bracket it, where they lie less
    than a quarter turn apart, and otherwise the nearest one's."""
    zone = zone_of(radius, edges) if edges else None
    same = sorted((point[0], point[1]) for point in points
                  if not edges or zone_of(point[0], edges) == zone)
    if not same:
        return None
    below = [point for point in same if point[0] <= radius]
    above = [point for point in same if point[0] > radius]
    if below and above:
        (r0, e0), (r1, e1) = below[-1], above[0]
        turn = cmath.phase(e1 / e0)
        if abs(turn) < math.pi / 2:
            share = (radius - r0) / (r1 - r0)
            return cmath.rect(abs(e0) + share * (abs(e1) - abs(e0)),
                              cmath.phase(e0) + share * turn)
    return min(same, key=lambda point: abs(point[0] - radius))[1]


def case_fields(arguments, lens, rule, resolution=corpus.RESOLUTION):
    name = corpus.lens_name(lens)
    values = script_lens(os.path.join(arguments.work, name, "%s-%s.py" % (name, rule)))
    wavelength = values["WAVELENGTH"]
    edges = [zone[0] / wavelength for zone in values["ZONES"]] + [
        values["ZONES"][-1][1] / wavelength]
    plane_z, meep_lens = meep_field(field_path(name, rule, run_kind(False, resolution)))
    _, meep_feed = meep_field(field_path(name, rule, run_kind(True, resolution)))
    optics = field_path(name, rule, "optics")
    optics_lens = optics_field(optics, "lens", plane_z)
    optics_feed = optics_field(optics, "feed", plane_z)
    # meep's source has a phase of its own: the feed's field on the axis
    # sets meep's phases against optics's.
    turn = cmath.phase(meep_feed[0][1]) - cmath.phase(
        min(optics_feed, key=lambda point: point[0])[1])
    meep_lens, meep_feed = ([(r, e * cmath.rect(1, -turn), area) for r, e, area in points]
                            for points in (meep_lens, meep_feed))
    return plane_z, edges, meep_lens, meep_feed, optics_lens, optics_feed


def compare_zones(arguments):
    """For each case: the forward gain of each field, then per zone the
    field's amplitude against the feed's own there, its phase (that of its
    integral over the zone, against the central zone's) and its coherence
    (|integral of e| over the integral of |e|), meep's beside optics's; then
    meep's phase less optics's and meep's amplitude over optics's against
    the distance from the nearest zone edge."""
    runs = {(row["lens"], row["rule"], row["run"]): row
            for row in read_rows(os.path.join(FIELDS, "runs.csv"))}
    for lens, rule, resolution in CASES:
        name = corpus.lens_name(lens)
        kinds = (run_kind(False, resolution), run_kind(True, resolution), "optics")
        if not all(os.path.exists(field_path(name, rule, kind)) for kind in kinds):
            continue
        plane_z, edges, meep_lens, meep_feed, optics_lens, optics_feed = case_fields(
            arguments, lens, rule, resolution)
        predicted = fullwave_runs.physical_optics(arguments.shape,
                                                  os.path.join(arguments.work, name), name)
        rim = edges[-1]
        print("### %s, %s steps, %d cells per wavelength" % (name, rule, resolution))
        print()
        print("| forward gain (dBi) | near-to-far or predicted | from the plane's field "
              "| the lens's field inside the rim | with the feed's wave past the rim |")
        print("|---|---|---|---|---|")
        for label, whole, lens_points, feed_points in (
                ("meep", runs[(name, rule, kinds[0])]["gain_dbi"], meep_lens, meep_feed),
                ("optics", "%.2f" % predicted[rule]["gain"], optics_lens, optics_feed)):
            inside, past_rim, outside = forward_terms(plane_z, lens_points, feed_points, rim)
            print("| %s | %s | %.2f | %.2f | %.2f |" % (
                label, whole, gain_db(inside + past_rim + outside), gain_db(inside),
                gain_db(inside + past_rim)))
        print()
        sums = {key: zone_sums(points, edges) for key, points in
                (("ol", optics_lens), ("of", optics_feed), ("ml", meep_lens),
                 ("mf", meep_feed))}
        reference = {key: cmath.phase(sums[key][0][0]) for key in ("ol", "ml")}
        # The forward field inside the rim, whose phase each zone's share is
        # taken along.
        forward = {key: sum(zone[0] for zone in sums[key]) for key in ("ol", "ml")}
        # The feed's own fields against each other inside the rim: what
        # holds the comparison together.
        feed_ratios = [e / near(optics_feed, r) for r, e, _ in meep_feed if r < rim]
        print("the feed's own field inside the rim, meep against optics: phase %+.1f to %+.1f "
              "deg, amplitude %+.2f to %+.2f dB" % (
                  min(math.degrees(cmath.phase(x)) for x in feed_ratios),
                  max(math.degrees(cmath.phase(x)) for x in feed_ratios),
                  min(20 * math.log10(abs(x)) for x in feed_ratios),
                  max(20 * math.log10(abs(x)) for x in feed_ratios)))
        print()
        print("the central zone's phase, meep less optics once the feed's own fields "
              "agree on the axis: %+.0f deg" % wrapped(math.degrees(reference["ml"] -
                                                                     reference["ol"])))
        print()
        # Optics's zones with meep's magnitudes or meep's phases of their
        # integrals, against optics's own forward field inside the rim.
        swapped = {what: sum(abs(sums[magnitude][zone][0]) *
                             cmath.rect(1, cmath.phase(sums[phase][zone][0]) - reference[phase])
                             for zone in range(len(edges) - 1))
                   for what, magnitude, phase in (("phases", "ol", "ml"),
                                                  ("magnitudes", "ml", "ol"),
                                                  ("both", "ml", "ml"))}
        print("inside the rim, optics's zones with meep's phases: %+.2f dB, with meep's "
              "magnitudes: %+.2f dB, with both: %+.2f dB" % tuple(
                  gain_db(swapped[what]) - gain_db(forward["ol"])
                  for what in ("phases", "magnitudes", "both")))
        print()
        print("| zone | r (wl) | amplitude optics | amplitude meep | meep/optics (dB) "
              "| phase optics | phase meep | meep - optics | coherence optics | "
              "coherence meep | forward share optics | forward share meep |")
        print("|---|---|---|---|---|---|---|---|---|---|---|---|")
        for zone in range(len(edges) - 1):
            amplitude = {}
            phase = {}
            coherence = {}
            for side, lens_key, feed_key in (("o", "ol", "of"), ("m", "ml", "mf")):
                field, magnitude, area = sums[lens_key][zone]
                _, feed_magnitude, feed_area = sums[feed_key][zone]
                amplitude[side] = (magnitude / area) / (feed_magnitude / feed_area)
                phase[side] = math.degrees(cmath.phase(field) - reference[lens_key])
                coherence[side] = abs(field) / magnitude
            # The zone's part of the forward field inside the rim, along
            # that field's phase.
            share = {side: (sums[key][zone][0] / forward[key] * abs(forward[key])).real /
                     abs(forward["ol"]) for side, key in (("o", "ol"), ("m", "ml"))}
            print("| %d | %.2f-%.2f | %.3f | %.3f | %+.2f | %+.0f | %+.0f | %+.0f | %.2f | "
                  "%.2f | %.3f | %.3f |" % (
                      zone, edges[zone], edges[zone + 1], amplitude["o"], amplitude["m"],
                      20 * math.log10(amplitude["m"] / amplitude["o"]), wrapped(phase["o"]),
                      wrapped(phase["m"]), wrapped(phase["m"] - phase["o"]), coherence["o"],
                      coherence["m"], share["o"], share["m"]))
        print()
        # meep against optics near the zone edges, the mean over the edges
        # inside the rim, in bins of 0.1 wavelengths.
        # Each edge's step: into a thinner or a thicker zone.
        zones = script_lens(os.path.join(arguments.work, name, "%s-%s.py" % (name, rule)))["ZONES"]
        thinner = {edges[index]: zones[index][3] - zones[index][2] <
                   zones[index - 1][3] - zones[index - 1][2]
                   for index in range(1, len(edges) - 1)}
        bins = {}
        for r, e, _ in meep_lens:
            if r >= rim or len(edges) < 3:
                continue
            nearest = min(edges[1:-1], key=lambda edge: abs(edge - r))
            optics_e = near(optics_lens, r, edges)
            if optics_e is None or abs(r - nearest) > 1.0:
                continue
            bins.setdefault((thinner[nearest], round((r - nearest) / 0.1)), []).append(
                e / optics_e)
        offsets = sorted({key for _, key in bins})
        print("| meep against optics, from the edge (wl) | " +
              " | ".join("%+.1f" % (key / 10) for key in offsets) + " |")
        print("|---|" + "---|" * len(offsets))
        for step in (True, False):
            if not any(key[0] == step for key in bins):
                continue
            ratios = [bins.get((step, key), []) for key in offsets]
            print("| phase (deg), into a %s zone | " % ("thinner" if step else "thicker") +
                  " | ".join("%+.0f" % math.degrees(cmath.phase(sum(x / abs(x) for x in each)))
                             if each else "" for each in ratios) + " |")
            print("| amplitude (dB), into a %s zone | " % ("thinner" if step else "thicker") +
                  " | ".join("%+.1f" % (20 * math.log10(sum(abs(x) for x in each) / len(each)))
                             if each else "" for each in ratios) + " |")
        print()
    return 0


if __name__ == "__main__":
    fullwave_runs.run_main(main)
