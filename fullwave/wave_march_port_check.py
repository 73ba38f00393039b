#!/usr/bin/python3
"""The C++ wave march (optics/wave_march) against its Python prototype
(wave_march.py) on some corpus lenses: the forward gain of the "slab"
variant for both step rules and both feeds, the dipole by its far field
alone in both (the C++ feed has no near-field terms), and beside it the
prototype's gain with the dipole's near-field terms, as wave_march.csv
has it.

    wave_march_port_check.py --designer ZONELENS --shape ZONELENS-SHAPE
                             --gain WAVE_MARCH_GAIN --work DIR [--lens NAME ...]

Prints each case and ends with status 1 when a case's two marches differ
by more than 0.02 dB.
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


def prototype_gain(zones, permittivity, feed, settings):
    """The prototype's slab gain (dBi)."""
    return wave_march.march_figures(zones, permittivity, feed, settings)["slab"]["gain"]


def cpp_gain(program, zones_rows, permittivity, feed_gain, table=None):
    """The C++ march's slab gain (dBi) for the feed of forward gain
    `feed_gain`: the dipole, or the feed of `table`."""
    rows = "".join("%.9g %.9g %.9g\n" % row for row in zones_rows)
    arguments = [program, "%.9g" % permittivity] + ([table] if table else [])
    output = subprocess.run(arguments, input=rows, text=True, capture_output=True, check=True)
    return 10 * math.log10(feed_gain) + float(output.stdout.split()[0])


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
    worst = 0.0
    print("%-32s %-8s %-7s %9s %9s %9s %9s" % ("lens", "rule", "feed", "prototype", "C++",
                                               "C++ - p", "near - far"))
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
                    prototype = prototype_gain(zones, lens.permittivity, FarFieldDipoleFeed,
                                               settings)
                    near = prototype_gain(zones, lens.permittivity, wave_march.DipoleFeed,
                                          settings)
                    ported = cpp_gain(arguments.gain, rows, lens.permittivity,
                                      wave_march.DIPOLE_GAIN)
                    near_text = "%+9.3f" % (near - prototype)
                else:
                    tables = [corpus.feed_table_path(corpus.RESULTS, name, rule, offset)
                              for offset in corpus.GRID_OFFSETS]
                    feeds = [wave_march.TableFeed(table) for table in tables]
                    prototype = numpy.mean([prototype_gain(zones, lens.permittivity, feed,
                                                           settings) for feed in feeds])
                    ported = numpy.mean([cpp_gain(arguments.gain, rows, lens.permittivity,
                                                  feed.gain, table)
                                         for feed, table in zip(feeds, tables)])
                    near_text = "%9s" % "-"
                worst = max(worst, abs(ported - prototype))
                print("%-32s %-8s %-7s %9.3f %9.3f %+9.4f %s" % (
                    name, rule, feed_name, prototype, ported, ported - prototype, near_text))
    print("largest difference %.4f dB (at most %.2f dB)" % (worst, AGREEMENT_DB))
    return 0 if worst <= AGREEMENT_DB else 1


if __name__ == "__main__":
    fullwave_runs.run_main(main)
