#!/usr/bin/python3
"""What a port of the wave march (wave_march.py) into zonelens-shape must
hold to, measured on the prototype:

- --windows: the windowed march (wave_march.windowed_figures) against the
  whole-lens march on corpus lenses of radius 12 to 16 and on larger
  lenses of the same designs, for several window widths, buffers and
  absorbing edges: the largest change of the forward gain and of the
  -3 dB widths.
- --scaling: the windowed march's cost (one core) against the lens's
  radius, up to the designer's largest lens, beside the whole-lens
  march's where it is affordable.
- --band: the march's forward ratio (the lens-and-feed forward field over
  the feed's own, complex) at 31 frequencies from 0.8 to 1.2 times the
  design frequency, against its interpolation from a few Chebyshev nodes
  (of its real and imaginary parts, or of its magnitude and unwrapped
  phase): the largest gain error.
- --offsets: the same for the feed moved along the axis, -1 to +1
  wavelength from the design's feed point, at 21 offsets.

The dipole feed and the designer's steps throughout.

    wave_march_port_needs.py --designer ZONELENS --work DIR
                             (--windows | --scaling | --band | --offsets) [--jobs N]
"""

import os

for variable in ("OMP_NUM_THREADS", "OPENBLAS_NUM_THREADS", "MKL_NUM_THREADS"):
    os.environ.setdefault(variable, "1")

import argparse  # noqa: E402
import collections  # noqa: E402
import math  # noqa: E402
import multiprocessing  # noqa: E402
import sys  # noqa: E402
import time  # noqa: E402

import numpy  # noqa: E402
from numpy.polynomial import chebyshev  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import corpus  # noqa: E402
import fullwave_runs  # noqa: E402
import gain_uncertainty_fit  # noqa: E402
import wave_march  # noqa: E402

SETTINGS = wave_march.DEFAULT_SETTINGS
SHOWN = ("march", "slab")  # the variants the tables show

# The windows tried: (disc, width, buffer, absorber) in wavelengths. The
# first strip starts at disc - buffer - absorber, which must be 2 or more:
# nearer the axis the curvature term of a strip is no longer small.
WINDOW_TRIALS = [wave_march.Windows(*trial) for trial in (
    (8, 8, 2, 4), (8, 4, 2, 4), (8, 16, 2, 4), (8, 2, 2, 4), (7, 8, 1, 4), (10, 8, 4, 4),
    (6, 8, 2, 2), (12, 8, 2, 8), (24, 8, 2, 4), (24, 8, 4, 8))]
CHOSEN_WINDOWS = wave_march.CHOSEN_WINDOWS
# The windowed and the whole-lens march's radii as set and twice as dense:
# where a wall falls between two radii moves both by up to some 0.05 dB,
# differently on their different radii.
SPACINGS = (SETTINGS.dr, SETTINGS.dr / 2)

# Larger lenses of two corpus designs (the printed-PLA lens at F/D 1 and
# 0.5), where the whole-lens march is still affordable, then the
# designer's largest.
SCALED_RADII = (32, 64, 128)
SCALING_RADII = (16, 32, 64, 128, 256, 512, 1024, 2048)
WHOLE_MARCH_LARGEST = 256
LARGEST = corpus.Lens(2.55, 3500, 3500, 4, 0.5, 0.5)

# Some of every class, permittivity 2.1 to 4, F/D 0.5 to 1.5, P 2 to 8.
BAND_LENSES = ("e2.7-r8-fd1-p4-s0.5-t0.5", "e2.1-r8-fd1-p4-s0.5-t0.5",
               "e4-r8-fd1-p4-s0.5-t0.5", "e2.7-r8-fd1-p2-s0.5-t0.5",
               "e2.7-r8-fd1-p8-s0.5-t0.5", "e2.7-r8-fd0.5-p4-s0.5-t0.5",
               "e2.7-r16-fd1.5-p4-s0.5-t0.5", "e2.1-r4-fd0.5-p2-s0-t0.25",
               "e3.5-r10-fd0.75-p2-s0-t1", "e2.7-r4-fd0.75-p4-s0.5-t0.5")
OFFSET_LENSES = BAND_LENSES[:2] + BAND_LENSES[3:4] + BAND_LENSES[5:6] + BAND_LENSES[7:8]
BAND = (0.8, 1.2, 31)
OFFSETS = (-1.0, 1.0, 21)
NODE_COUNTS = (3, 5, 7, 9, 11)


def corpus_lens(name):
    return {corpus.lens_name(lens): lens for lens in corpus.LENSES}[name]


def lens_zones(work, designer, lens):
    """The zones of the designer's steps of `lens`, designed under `work`
    if not yet there."""
    name = corpus.lens_name(lens)
    path = os.path.join(work, name, name + ".txt")
    if not os.path.exists(path):
        corpus.design(designer, work, lens)
    return wave_march.zones_of(gain_uncertainty_fit.zone_table(path))


def window_lenses(work, designer):
    """The corpus lenses of radius 12 and more, and the larger ones."""
    lenses = [lens for lens in corpus.LENSES if lens.radius >= 12]
    for fd in (1, 0.5):
        lenses += [corpus.Lens(2.7, radius, 2 * fd * radius, 4, 0.5, 0.5)
                   for radius in SCALED_RADII]
    return [(corpus.lens_name(lens), lens.permittivity, lens_zones(work, designer, lens))
            for lens in lenses]


def window_changes(task):
    """For one lens, at each spacing of SPACINGS: the whole-lens march's
    figures, and each trial's windowed figures less them."""
    name, permittivity, zones = task
    result = {}
    for spacing in SPACINGS:
        settings = SETTINGS._replace(dr=spacing)
        whole = wave_march.march_figures(zones, permittivity, wave_march.DipoleFeed, settings)
        changes = []
        for trial in WINDOW_TRIALS:
            figures = wave_march.windowed_figures(zones, permittivity, wave_march.DipoleFeed,
                                                  settings, trial)
            changes.append({variant: {key: figures[variant][key] - whole[variant][key]
                                      for key, _ in wave_march.FIGURES} for variant in SHOWN})
        result[spacing] = whole, changes
    return name, result


def windows(arguments):
    tasks = window_lenses(arguments.work, arguments.designer)
    with multiprocessing.Pool(arguments.jobs) as pool:
        results = pool.map(window_changes, tasks)
    coarse, fine = SPACINGS
    chosen = WINDOW_TRIALS.index(CHOSEN_WINDOWS)
    print("each lens, windows %s: slab gain change (dB) and E, H width change (deg) at "
          "radii %g and %g apart; the whole march's own gain change between them" % (
              tuple(CHOSEN_WINDOWS), coarse, fine))
    for name, result in results:
        cells = []
        for spacing in SPACINGS:
            change = result[spacing][1][chosen]["slab"]
            cells.append("%+.4f dB %+.4f %+.4f deg" % (change["gain"], change["E width"],
                                                       change["H width"]))
        own = result[fine][0]["slab"]["gain"] - result[coarse][0]["slab"]["gain"]
        print("  %-32s %s;  %s;  whole %+.4f dB" % (name, cells[0], cells[1], own))
    print()
    print("| disc, width, buffer, absorbing edge (λ) | largest gain change, march / slab (dB) "
          "| largest E / H width change, slab (deg) | the same at radii %g apart |" % fine)
    print("|---|---|---|---|")

    def largest(spacing, i, variant, key):
        return max((result[spacing][1][i][variant][key] for _, result in results), key=abs)
    for i, trial in enumerate(WINDOW_TRIALS):
        cells = ["%+.4f / %+.4f; %+.4f / %+.4f" % (
            largest(spacing, i, "march", "gain"), largest(spacing, i, "slab", "gain"),
            largest(spacing, i, "slab", "E width"), largest(spacing, i, "slab", "H width"))
            for spacing in SPACINGS]
        print("| %g, %g, %g, %g | %s | %s |" % (tuple(trial) + (
            cells[0].replace("; ", " | "), cells[1])))
    own = max((result[fine][0]["slab"]["gain"] - result[coarse][0]["slab"]["gain"]
               for _, result in results), key=abs)
    print("\nthe whole march's largest gain change from radii %g to %g apart: %+.4f dB" % (
        coarse, fine, own))
    return 0


def windowed_gain(zones, permittivity, windows, settings=SETTINGS):
    """The slab variant's forward gain (dBi) by the windowed order-0 march alone."""
    radii, areas, fields = wave_march.windowed_fields(zones, permittivity, wave_march.DipoleFeed,
                                                      settings, windows, 0)
    last = max(zone.aperture_z for zone in zones)
    ratio = 1 + 1j * wave_march.K / (2 * math.pi) * numpy.exp(1j * wave_march.K * last) * (
        areas @ fields["slab"])
    return 10 * math.log10(wave_march.DIPOLE_GAIN * abs(ratio) ** 2)


def timed(function, *parameters):
    started = time.process_time()
    value = function(*parameters)
    return value, time.process_time() - started


def scaling_case(task):
    """One lens's windowed gain alone, its gain and widths, and the
    whole-lens march's (below WHOLE_MARCH_LARGEST), each with its seconds."""
    radius, permittivity, zones = task
    row = {"radius": radius, "zones": len(zones), "rim": max(zone.outer for zone in zones)}
    row["gain"], row["gain seconds"] = timed(windowed_gain, zones, permittivity, CHOSEN_WINDOWS)
    row["wide gain"], _ = timed(windowed_gain, zones, permittivity,
                                CHOSEN_WINDOWS._replace(width=32, buffer=4, absorber=8))
    figures, row["figures seconds"] = timed(wave_march.windowed_figures, zones, permittivity,
                                            wave_march.DipoleFeed, SETTINGS, CHOSEN_WINDOWS)
    row["E width"], row["H width"] = figures["slab"]["E width"], figures["slab"]["H width"]
    if radius <= WHOLE_MARCH_LARGEST:
        whole, row["whole seconds"] = timed(wave_march.forward_ratios, zones, permittivity,
                                            wave_march.DipoleFeed, SETTINGS)
        row["whole gain"] = 10 * math.log10(wave_march.DIPOLE_GAIN * abs(whole["slab"]) ** 2)
    return row


def scaling(arguments):
    tasks = []
    for radius in SCALING_RADII:
        lens = corpus.Lens(2.7, radius, 2 * radius, 4, 0.5, 0.5)
        tasks.append((radius, lens.permittivity, lens_zones(arguments.work, arguments.designer,
                                                            lens)))
    tasks.append((LARGEST.radius, LARGEST.permittivity,
                  lens_zones(arguments.work, arguments.designer, LARGEST)))
    # One case at a time: the cost is measured on an otherwise idle core.
    print("windows %s; slab variant, dipole" % (CHOSEN_WINDOWS,))
    print("| radius (λ) | zones | rim (λ) | windowed gain (dBi) | less wider windows' (dB) "
          "| less whole march's (dB) | s, gain alone | s, gain and widths | s, whole march "
          "(gain alone) |")
    print("|---|---|---|---|---|---|---|---|---|")
    for task in tasks:
        row = scaling_case(task)
        whole = row.get("whole gain")
        print("| %g | %d | %.1f | %.3f | %+.4f | %s | %.2f | %.2f | %s |" % (
            row["radius"], row["zones"], row["rim"], row["gain"], row["gain"] - row["wide gain"],
            "%+.4f" % (row["gain"] - whole) if whole is not None else "-", row["gain seconds"],
            row["figures seconds"],
            "%.2f" % row["whole seconds"] if whole is not None else "-"))
        sys.stdout.flush()
    return 0


def scaled(zones, frequency, offset):
    """The lens of `zones` at `frequency` times the design frequency (its
    lengths in wavelengths times that) with the feed `offset` design
    wavelengths further from it; and the march's settings on the same
    physical grid, so that the grid changes smoothly with the frequency."""
    zones = [wave_march.Zone(zone.inner * frequency, zone.outer * frequency,
                             (zone.feed_z + offset) * frequency,
                             (zone.aperture_z + offset) * frequency) for zone in zones]
    settings = SETTINGS._replace(dz=SETTINGS.dz * frequency, dr=SETTINGS.dr * frequency,
                                 margin=SETTINGS.margin * frequency,
                                 absorber=SETTINGS.absorber * frequency)
    return zones, settings


def chebyshev_nodes(low, high, count):
    return 0.5 * (low + high) + 0.5 * (high - low) * numpy.cos(
        math.pi * (numpy.arange(count) + 0.5) / count)


def interpolated(nodes, values, at, scheme):
    """The ratio at `at` from its values at `nodes` by the polynomial
    through them, of its real and imaginary parts ("re/im") or of its
    magnitude and unwrapped phase ("mag/phase")."""
    def through(samples):
        return chebyshev.Chebyshev.fit(nodes, samples, len(nodes) - 1)(at)
    if scheme == "re/im":
        return through(values.real) + 1j * through(values.imag)
    order = numpy.argsort(nodes)
    phase = numpy.empty(len(nodes))
    phase[order] = numpy.unwrap(numpy.angle(values[order]))
    if scheme == "mag/phase":
        return through(numpy.abs(values)) * numpy.exp(1j * through(phase))
    # "turned": the real and imaginary parts once the straight line that
    # fits the phase best is taken out (and put back after), which leaves
    # them slow without the phase's trouble where the magnitude dips.
    slope, offset = numpy.polyfit(nodes, phase, 1)
    turned = values * numpy.exp(-1j * (slope * nodes + offset))
    return (through(turned.real) + 1j * through(turned.imag)) * numpy.exp(
        1j * (slope * at + offset))


def slab_terms(zones, permittivity, settings):
    """The plain march's forward ratio P and each zone's term T of the slab
    variant's, P + sum over the zones of (F - 1) T, F the zone's
    Fabry-Perot factor: T is jk/(2 pi) exp(jkz) times the integral of the
    total field's part behind that zone on the plane z of the last face.
    F is in closed form at every frequency; P and T alone need the march."""
    grid = wave_march.make_grid(zones, settings)
    last = max(zone.aperture_z for zone in zones)
    forward = grid.plane_wave_weights(numpy.zeros(1))[0]
    plain = wave_march.march(grid, settings, wave_march.DipoleFeed, zones, permittivity)
    total = plain + wave_march.DipoleFeed.field(grid.r, last)
    factor = 1j * wave_march.K / (2 * math.pi) * numpy.exp(1j * wave_march.K * last)
    return 1 + factor * (forward @ plain), numpy.array(
        [factor * (forward @ (grid.share(zone.inner, zone.outer) * total)) for zone in zones])


def slab_ratio(permittivity, zones, plain, terms):
    factors = numpy.array(wave_march.zone_slab_factors(zones, permittivity))
    return plain + (factors - 1) @ terms


def sweep_case(task):
    """For one lens: the march and slab variants' ratios at the sweep's
    points, and their interpolations from the Chebyshev nodes of each
    count, by each scheme, along the frequency or the offset."""
    name, permittivity, zones, quantity, (low, high, count) = task

    def lens_at(point):
        return scaled(zones, point, 0.0) if quantity == "frequency" else scaled(zones, 1.0, point)

    def terms_at(point):
        lens, settings = lens_at(point)
        return slab_terms(lens, permittivity, settings)
    points = numpy.linspace(low, high, count)
    exact = {"march": [], "slab": []}
    for point in points:
        plain, terms = terms_at(point)
        exact["march"].append(plain)
        exact["slab"].append(slab_ratio(permittivity, lens_at(point)[0], plain, terms))
    guesses = {}
    for n in NODE_COUNTS:
        nodes = chebyshev_nodes(low, high, n)
        at_nodes = [terms_at(node) for node in nodes]
        plain = numpy.array([node_terms[0] for node_terms in at_nodes])
        terms = numpy.array([node_terms[1] for node_terms in at_nodes])
        slab = numpy.array([slab_ratio(permittivity, lens_at(node)[0], *node_terms)
                            for node, node_terms in zip(nodes, at_nodes)])
        for scheme in ("re/im", "mag/phase", "turned"):
            guesses[("march", scheme, n)] = interpolated(nodes, plain, points, scheme)
            guesses[("slab", scheme, n)] = interpolated(nodes, slab, points, scheme)
        # The zones' scheme: P and each T through the nodes, F in closed form.
        plain_at = interpolated(nodes, plain, points, "mag/phase")
        terms_at_points = numpy.array([interpolated(nodes, terms[:, i], points, "mag/phase")
                                       for i in range(len(zones))]).T
        guesses[("slab", "zones", n)] = numpy.array([
            slab_ratio(permittivity, lens_at(point)[0], plain_at[j], terms_at_points[j])
            for j, point in enumerate(points)])
    return name, {variant: numpy.array(values) for variant, values in exact.items()}, guesses


def gain_db(ratio):
    return 10 * numpy.log10(wave_march.DIPOLE_GAIN * numpy.abs(ratio) ** 2)


SCHEMES = {"march": ("re/im", "turned", "mag/phase"),
           "slab": ("re/im", "turned", "mag/phase", "zones")}
NEAR_PEAK_DB = 3.0


def sweep(arguments, names, quantity, span, unit):
    tasks = [(name, corpus_lens(name).permittivity,
              lens_zones(arguments.work, arguments.designer, corpus_lens(name)), quantity, span)
             for name in names]
    with multiprocessing.Pool(arguments.jobs) as pool:
        results = pool.map(sweep_case, tasks)
    for variant in SHOWN:
        best = SCHEMES[variant][-1]
        print("%s variant, dipole, designer's steps; %d points from %g to %g %s; the largest "
              "gain error (dB) at them all / where the gain is within %g dB of the sweep's "
              "best, by %s" % (variant, span[2], span[0], span[1], unit, NEAR_PEAK_DB, best))
        print("| lens | gain range (dB) | phase range (deg) | " + " | ".join(
            "%d nodes" % n for n in NODE_COUNTS) + " |")
        print("|---|---|---|" + "---|" * len(NODE_COUNTS))
        worst = collections.defaultdict(float)
        for name, exact, guesses in results:
            gain = gain_db(exact[variant])
            near = gain >= gain.max() - NEAR_PEAK_DB
            phase = numpy.degrees(numpy.unwrap(numpy.angle(exact[variant])))
            cells = []
            for n in NODE_COUNTS:
                for scheme in SCHEMES[variant]:
                    error = numpy.abs(gain_db(guesses[(variant, scheme, n)]) - gain)
                    worst[(scheme, n)] = max(worst[(scheme, n)], error.max())
                    worst[(scheme, n, "near")] = max(worst[(scheme, n, "near")],
                                                     error[near].max())
                    if scheme == best:
                        cells.append("%.3f / %.3f" % (error.max(), error[near].max()))
            print("| %s | %.2f | %.0f | %s |" % (name, gain.max() - gain.min(),
                                                 phase.max() - phase.min(), " | ".join(cells)))
        for scheme in SCHEMES[variant]:
            print("| largest, %s | | | %s |" % (scheme, " | ".join(
                "%.3f / %.3f" % (worst[(scheme, n)], worst[(scheme, n, "near")])
                for n in NODE_COUNTS)))
        print()
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--designer", required=True, help="the zonelens program")
    parser.add_argument("--work", required=True, help="a scratch folder for the designs")
    parser.add_argument("--jobs", type=int, default=4, help="processes (1 to 4, default 4)")
    what = parser.add_mutually_exclusive_group(required=True)
    what.add_argument("--windows", action="store_true",
                      help="the windowed march against the whole-lens march")
    what.add_argument("--scaling", action="store_true",
                      help="the windowed march's cost against the lens's radius")
    what.add_argument("--band", action="store_true",
                      help="the forward ratio across the band against its interpolation")
    what.add_argument("--offsets", action="store_true",
                      help="the forward ratio against the feed's offset and its interpolation")
    arguments = parser.parse_args()
    if not 1 <= arguments.jobs <= 4:
        parser.error("--jobs needs 1 to 4")
    for option in ("work", "designer"):
        setattr(arguments, option, os.path.abspath(getattr(arguments, option)))
    os.makedirs(arguments.work, exist_ok=True)
    if arguments.windows:
        return windows(arguments)
    if arguments.scaling:
        return scaling(arguments)
    if arguments.band:
        return sweep(arguments, BAND_LENSES, "frequency", BAND, "times the design frequency")
    return sweep(arguments, OFFSET_LENSES, "offset", OFFSETS, "wavelengths")


if __name__ == "__main__":
    fullwave_runs.run_main(main)
