#!/usr/bin/python3
"""The full-wave check of the test suite, about a minute and a half: a
small lens (permittivity 2.55, F 15 wavelengths, 4 zones, radius 5.57
wavelengths) at 30 cells per wavelength, each step rule in a process of its
own side by side with the feed alone.

- The feed alone must give the dipole's directivity 1.5 (1.76 dBi) within
  0.1 dB.
- Each lens must give the forward gain stored here within 0.3 dB: a
  regression check of the script and the solver.
- The prediction for the same dipole feed (zonelens-shape
  --info --feed dipole) must lie within 1.5 dB of each lens's full-wave
  gain. In front of a lens this small the feed's wave diffracted at the rim
  adds well over a decibel to the forward gain; the prediction has it from
  the feed's field outside the lens on the aperture plane.

Exit status 0 when every check holds, 1 otherwise.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fullwave_runs  # noqa: E402

RESOLUTION = 30
FEED_GAIN_DBI = 10 * __import__("math").log10(1.5)
FEED_TOLERANCE_DB = 0.1
# Forward gains of the small lens measured full-wave at 30 cells per
# wavelength with meep 1.25.
STORED_GAIN_DBI = {"designer": 17.41, "exact": 17.70}
STORED_TOLERANCE_DB = 0.3
PREDICTION_TOLERANCE_DB = 1.5


def main():
    arguments = fullwave_runs.check_arguments(__doc__)

    work, shape = fullwave_runs.design_small_lens(arguments)
    scripts = {rule: fullwave_runs.write_script(shape, work, "small", rule)
               for rule in fullwave_runs.STEP_RULES}
    runs = {rule: fullwave_runs.ScriptRun(work, scripts[rule], "small-" + rule, RESOLUTION)
            for rule in scripts}
    feed = fullwave_runs.ScriptRun(work, scripts["designer"], "small-feed", RESOLUTION,
                                   feed_only=True)

    predicted = fullwave_runs.physical_optics(shape, work, "small")

    failures = []
    feed_gain = feed.figures()["gain"]
    print("feed alone: %.2f dBi (%.2f +- %.2f), %.0f s"
          % (feed_gain, FEED_GAIN_DBI, FEED_TOLERANCE_DB, feed.wall_time()))
    if abs(feed_gain - FEED_GAIN_DBI) > FEED_TOLERANCE_DB:
        failures.append("the feed alone gives %.2f dBi" % feed_gain)
    for rule, run in runs.items():
        gain = run.figures()["gain"]
        stored = STORED_GAIN_DBI[rule]
        print("%s steps: %.2f dBi full-wave (stored %.2f +- %.2f), %.0f s"
              % (rule, gain, stored, STORED_TOLERANCE_DB, run.wall_time()))
        difference = predicted[rule]["gain"] - gain
        print("%s steps: predicted %.2f dBi, %+.2f dB from full-wave (+- %.1f)"
              % (rule, predicted[rule]["gain"], difference, PREDICTION_TOLERANCE_DB))
        if abs(difference) > PREDICTION_TOLERANCE_DB:
            failures.append("the prediction for the %s steps lies %+.2f dB from full-wave"
                            % (rule, difference))
        if abs(gain - stored) > STORED_TOLERANCE_DB:
            failures.append("the lens with the %s steps gives %.2f dBi, not %.2f"
                            % (rule, gain, stored))
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    fullwave_runs.run_main(main)
