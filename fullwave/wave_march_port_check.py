#!/usr/bin/python3
"""The C++ wave march (optics/wave_march) against its Python prototype
(wave_march.py) on some corpus lenses: the forward gain and the E- and
H-plane -3 dB widths of the "slab" variant for both step rules and both
feeds, the dipole by its far field alone in both (the C++ feed has no
near-field terms), and beside it the prototype's gain with the dipole's
near-field terms, as wave_march.csv has it. The C++ widths are those of
the far field of the march's aperture of both orders
(optics/far_field.h's FarField, optics/performance.h's plane_figures).

    wave_march_port_check.py --designer ZONELENS --shape ZONELENS-SHAPE
                             --gain WAVE_MARCH_GAIN --work DIR [--lens NAME ...]

Prints each case and ends with status 1 when a case's two marches differ
by more than 0.02 dB in gain or 0.01 degrees in either width.
"""

import argparse
import math
import os
import subprocess
import sys

import numpy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import corpus  # noqa: E402
import fullwave_runs  # noqa: E402
import gain_uncertainty_fit  # noqa: E402
import wave_march  # noqa: E402

# The lenses of the comparison: those of the prototype's convergence check
# (both faces stepped at P 2 and 4, one face stepped, the widest feed
# angles at the lowest and the highest permittivity) and the P 8 lens of
# radius 12.
LENSES = wave_march.CONVERGENCE_LENSES + ("e2.1-r12-fd0.75-p8-s0.5-t0.5",)
AGREEMENT_DB = 0.02
WIDTH_AGREEMENT_DEG = 0.01


class FarFieldDipoleFeed:
    """The small transverse dipole by its far field alone: E_x's parts of
    azimuthal order 0, exp(-jkR)/R (1 - sin^2/2), and 2, exp(-jkR)/R
    (-sin^2/2)."""
    gain = wave_march.DIPOLE_GAIN
    pattern = wave_march.DipoleFeed.pattern

    @staticmethod
    def field(r, z, order=0):
        distance = numpy.hypot(r, z)
        sin2 = (r / distance) ** 2
        spherical = numpy.exp(-1j * wave_march.K * distance) / distance
        return spherical * (-0.5 * sin2 if order == 2 else 1 - 0.5 * sin2)


FIGURES = ("gain", "E width", "H width")


def prototype_figures(zones, permittivity, feed, settings):
    """The prototype's slab gain (dBi) and widths (degrees), in the order
    of FIGURES."""
    figures = wave_march.march_figures(zones, permittivity, feed, settings)["slab"]
    return numpy.array([figures[name] for name in FIGURES])


def cpp_figures(program, zones_rows, permittivity, feed_gain, table=None):
    """The C++ march's slab gain (dBi) and widths (degrees) for the feed of
    forward gain `feed_gain`: the dipole, or the feed of `table`."""
    rows = "".join("%.9g %.9g %.9g\n" % row for row in zones_rows)
    arguments = [program, "--widths", "%.9g" % permittivity] + ([table] if table else [])
    output = subprocess.run(arguments, input=rows, text=True, capture_output=True, check=True)
    values = [float(value) for value in output.stdout.split()]
    return numpy.array([10 * math.log10(feed_gain) + values[0], values[3], values[4]])


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--designer", required=True)
    parser.add_argument("--shape", required=True)
    parser.add_argument("--gain", required=True, help="the wave_march_gain program")
    parser.add_argument("--work", required=True)
    parser.add_argument("--lens", action="append")
    arguments = parser.parse_args()
    for option in ("designer", "shape", "gain", "work"):
        setattr(arguments, option, os.path.abspath(getattr(arguments, option)))
    work = arguments.work
    lenses = {corpus.lens_name(lens): lens for lens in corpus.LENSES}
    settings = wave_march.DEFAULT_SETTINGS
    worst = numpy.zeros(len(FIGURES))
    print("%-32s %-8s %-7s %9s %9s %9s %9s  %-17s %-17s" % (
        "lens", "rule", "feed", "prototype", "C++", "C++ - p", "near - far",
        "E width p / C++", "H width p / C++"))
    for name in arguments.lens or LENSES:
        lens = lenses[name]
        directory = os.path.join(work, name)
        if not os.path.exists(os.path.join(directory, name + ".tor")):
            corpus.prepare_designs(arguments.designer, arguments.shape, work, [lens])
        reports = gain_uncertainty_fit.rule_reports(arguments.shape, directory, name)
        for rule in fullwave_runs.STEP_RULES:
            rows = gain_uncertainty_fit.zone_table(reports[rule])
            zones = wave_march.zones_of(rows)
            for feed_name in corpus.FEEDS:
                if feed_name == "dipole":
                    prototype = prototype_figures(zones, lens.permittivity, FarFieldDipoleFeed,
                                                  settings)
                    near = prototype_figures(zones, lens.permittivity, wave_march.DipoleFeed,
                                             settings)[0]
                    ported = cpp_figures(arguments.gain, rows, lens.permittivity,
                                         wave_march.DIPOLE_GAIN)
                    near_text = "%+9.3f" % (near - prototype[0])
                else:
                    tables = [corpus.feed_table_path(corpus.RESULTS, name, rule, offset)
                              for offset in corpus.GRID_OFFSETS]
                    feeds = [wave_march.TableFeed(table) for table in tables]
                    prototype = numpy.mean([prototype_figures(zones, lens.permittivity, feed,
                                                              settings) for feed in feeds], axis=0)
                    ported = numpy.mean([cpp_figures(arguments.gain, rows, lens.permittivity,
                                                     feed.gain, table)
                                         for feed, table in zip(feeds, tables)], axis=0)
                    near_text = "%9s" % "-"
                worst = numpy.maximum(worst, numpy.abs(ported - prototype))
                print("%-32s %-8s %-7s %9.3f %9.3f %+9.4f %s  %7.3f / %7.3f %7.3f / %7.3f" % (
                    name, rule, feed_name, prototype[0], ported[0], ported[0] - prototype[0],
                    near_text, prototype[1], ported[1], prototype[2], ported[2]))
    print("largest difference %.4f dB (at most %.2f dB), widths %.4f and %.4f degrees "
          "(at most %.2f)" % (worst[0], AGREEMENT_DB, worst[1], worst[2], WIDTH_AGREEMENT_DEG))
    return 0 if worst[0] <= AGREEMENT_DB and max(worst[1:]) <= WIDTH_AGREEMENT_DEG else 1


if __name__ == "__main__":
    fullwave_runs.run_main(main)
