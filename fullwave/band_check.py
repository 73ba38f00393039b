#!/usr/bin/python3
"""The full-wave band check, under a minute: the small lens of the
small-lens check (designer's steps, dipole feed, 30 cells per wavelength)
over a band of relative frequencies from one broadband run of its meep
script, side by side with single-frequency runs at two of the band's
frequencies.

- At each of the two frequencies the broadband run's forward gain must
  agree with the single-frequency run's within 0.2 dB: the pulse and the
  transforms at several frequencies give what a run at each gives.
- The predicted band (zonelens-shape --band-csv, the same frequencies)
  is printed beside it, row by row, in the same columns.

Exit status 0 when every check holds, 1 otherwise.
"""

import csv
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import fullwave_runs  # noqa: E402

RESOLUTION = 30
BAND = "0.9:1.1:5"
SINGLE_FREQUENCIES = ("0.9", "1.1")
AGREEMENT_DB = 0.2
GAIN_COLUMN = "designed_gain_dbi"


def read_rows(path):
    """The rows of a band table, keyed by their relative frequency."""
    with open(path, newline="") as table:
        return {float(row["relative_frequency"]): row for row in csv.DictReader(table)}


def main():
    arguments = fullwave_runs.check_arguments(__doc__)

    work, shape = fullwave_runs.design_small_lens(arguments)
    script = fullwave_runs.write_script(shape, work, "small", "designer")
    band = fullwave_runs.ScriptRun(work, script, "small-band", RESOLUTION,
                                   options=["--band", BAND])
    singles = {frequency: fullwave_runs.ScriptRun(work, script, "small-at-" + frequency,
                                                  RESOLUTION, options=["--frequency", frequency])
               for frequency in SINGLE_FREQUENCIES}
    fullwave_runs.run_program([shape, "small.tor", "--report", "small.txt", "--feed", "dipole",
                               "--band", BAND, "--band-csv", "small-predicted-band.csv"], work)

    failures = []
    single_gains = {frequency: run.figures()["gain"] for frequency, run in singles.items()}
    band.output()
    full_wave = read_rows(os.path.join(work, band.csv))
    predicted = read_rows(os.path.join(work, "small-predicted-band.csv"))
    print("relative frequency, full-wave gain (dBi), prediction (dBi)")
    for frequency, row in sorted(full_wave.items()):
        print("%.5f  %.2f  %.2f" % (frequency, float(row[GAIN_COLUMN]),
                                    float(predicted[frequency][GAIN_COLUMN])))
    for frequency, gain in single_gains.items():
        broadband = float(full_wave[float(frequency)][GAIN_COLUMN])
        print("at %s: broadband %.2f dBi, single frequency %.2f dBi (%+.2f, +- %.1f)"
              % (frequency, broadband, gain, broadband - gain, AGREEMENT_DB))
        if abs(broadband - gain) > AGREEMENT_DB:
            failures.append("at %s the broadband run gives %.2f dBi, a single-frequency run "
                            "%.2f dBi" % (frequency, broadband, gain))
    print("time: broadband %.0f s, single frequencies %s s"
          % (band.wall_time(), ", ".join("%.0f" % run.wall_time() for run in singles.values())))
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    fullwave_runs.run_main(main)
