#!/usr/bin/python3
"""The tapered feed's check of the test suite, some seconds: the meep
script's tapered feed alone (--feed tapered --feed-only), as the small
lens's script places it, at 30 cells per wavelength at both grid offsets.

- It must fall 10 dB (within 0.3) below its peak at the lens rim in both
  planes, and its phase must stay within 2 degrees of the feed point's
  spherical wave out to the rim: the phase centre lies at the feed point.
- Its forward gain must be the directivity of the Gaussian aperture's
  pattern (1 + cos theta)/2 exp(-(k w sin theta)^2/4) for the waist w the
  script reports, within 0.1 dB, and behind it the feed must stay 25 dB
  below its peak: it radiates forward, with the currents of a wave going
  forward.
- zonelens-shape must read the feed table it writes and predict the lens
  with it within 0.3 dB of its own cos^q feed of the same taper, whose
  pattern is much like it inside the rim.

Exit status 0 when every check holds, 1 otherwise.
"""

import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fullwave_runs  # noqa: E402

RESOLUTION = 30
GRID_OFFSETS = (0, 0.5)
TAPER_DB = 10
TAPER_TOLERANCE_DB = 0.3
PHASE_TOLERANCE_DEG = 2.0
DIRECTIVITY_TOLERANCE_DB = 0.1
BACK_LOBE_DB = 25
PREDICTION_TOLERANCE_DB = 0.3


def gaussian_directivity_dbi(waist):
    """The directivity of the pattern (1 + cos theta)/2
    exp(-(k w sin theta)^2/4), the same in every plane: 2 over the
    integral of its square times sin theta, by the midpoint rule."""
    k = 2 * math.pi
    steps = 20000
    integral = 0.0
    for step in range(steps):
        theta = (step + 0.5) * math.pi / steps
        pattern = 0.5 * (1 + math.cos(theta)) * math.exp(-(k * waist * math.sin(theta)) ** 2 / 4)
        integral += pattern * pattern * math.sin(theta) * math.pi / steps
    return 10 * math.log10(2 / integral)


def read_table(path):
    """The feed table's rows: angle, E dB, H dB, phase."""
    with open(path) as table:
        return [[float(value) for value in line.split(",")] for line in table.readlines()[1:]]


def main():
    arguments = fullwave_runs.check_arguments(__doc__)

    work, shape = fullwave_runs.design_small_lens(arguments)
    script = fullwave_runs.write_script(shape, work, "small", "designer")
    runs = {offset: fullwave_runs.ScriptRun(work, script, "tapered-feed-grid%g" % offset,
                                            RESOLUTION, feed_only=True, grid_offset=offset,
                                            feed="tapered")
            for offset in GRID_OFFSETS}
    taper = fullwave_runs.physical_optics(shape, work, "small", ("--feed-taper", str(TAPER_DB)))

    failures = []
    for offset, run in runs.items():
        figures = run.figures()
        with open(run.log_path) as log:
            text = log.read()
        waist, rim = map(float, re.search(r"^tapered feed: waist ([0-9.]+) wavelengths, "
                                          r"rim ([0-9.]+) deg$", text, re.M).groups())
        table = read_table(os.path.join(work, run.csv))
        name = "grid offset %g" % offset
        print("%s: waist %.4f wavelengths, rim %.2f deg, %.0f s" % (name, waist, rim,
                                                                   run.wall_time()))
        low = int(rim)
        share = rim - low
        for column, plane in ((1, "E"), (2, "H")):
            at_rim = table[low][column] + share * (table[low + 1][column] - table[low][column])
            fall = table[0][column] - at_rim
            print("  %s plane: %.2f dB down at the rim (%g +- %.1f)"
                  % (plane, fall, TAPER_DB, TAPER_TOLERANCE_DB))
            if abs(fall - TAPER_DB) > TAPER_TOLERANCE_DB:
                failures.append("%s: the %s plane falls %.2f dB at the rim" % (name, plane, fall))
        phase = max(abs(row[3]) for row in table[:low + 2])
        print("  phase out to the rim: within %.2f deg (at most %.1f)" % (phase,
                                                                         PHASE_TOLERANCE_DEG))
        if phase > PHASE_TOLERANCE_DEG:
            failures.append("%s: the phase strays %.2f deg inside the rim" % (name, phase))
        expected = gaussian_directivity_dbi(waist)
        print("  forward gain: %.2f dBi (the Gaussian aperture's %.2f +- %.1f)"
              % (figures["gain"], expected, DIRECTIVITY_TOLERANCE_DB))
        if abs(figures["gain"] - expected) > DIRECTIVITY_TOLERANCE_DB:
            failures.append("%s: the forward gain is %.2f dBi, not %.2f"
                            % (name, figures["gain"], expected))
        behind = figures["gain"] - max(max(row[1], row[2]) for row in table if row[0] >= 90)
        print("  behind the feed: %.1f dB below the peak (at least %d)" % (behind, BACK_LOBE_DB))
        if behind < BACK_LOBE_DB:
            failures.append("%s: behind the feed only %.1f dB below the peak" % (name, behind))
        measured = fullwave_runs.physical_optics(shape, work, "small",
                                                 ("--feed-pattern", run.csv))["designer"]["gain"]
        difference = measured - taper["designer"]["gain"]
        print("  the prediction with this feed: %.2f dBi, %+.2f dB from the cos^q feed of %d dB"
              " (+- %.1f)" % (measured, difference, TAPER_DB, PREDICTION_TOLERANCE_DB))
        if abs(difference) > PREDICTION_TOLERANCE_DB:
            failures.append("%s: the prediction with the feed table lies %+.2f dB from the "
                            "cos^q feed's" % (name, difference))
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    fullwave_runs.run_main(main)
