#!/usr/bin/python3
"""The full-wave check of the lens material's loss, about a minute and a
half: the corpus's printed-PLA lens (permittivity 2.7, radius 8, F/D 1,
P 4, share 0.5, minimum thickness 0.5 wavelengths) with the designer's
steps and the dipole feed, its meep script written by zonelens-shape
--loss-tangent 0.01, at 30 cells per wavelength at both grid offsets of the
corpus, each in a process of its own side by side.

- What the loss takes from the forward gain full-wave, the mean over the
  two offsets of the corpus's stored lossless gain less the lossy run's,
  must lie within 0.15 dB of what it takes from the
  prediction for the same feed (zonelens-shape --info --feed dipole, with
  and without --loss-tangent).
- Each lossy run must give the forward gain stored here within 0.3 dB: a
  regression check of the script's lossy material.

Exit status 0 when every check holds, 1 otherwise.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import corpus  # noqa: E402
import fullwave_runs  # noqa: E402

LOSS_TANGENT = 0.01
RULE = "designer"
# The corpus lens, and the forward gains of its lossy runs measured
# full-wave with meep 1.25 at each grid offset.
LENS = corpus.Lens(2.7, 8, 16, 4, 0.5, 0.5)
STORED_GAIN_DBI = {0: 21.11, 0.5: 21.23}
STORED_TOLERANCE_DB = 0.3
LOSS_TOLERANCE_DB = 0.15


def main():
    arguments = fullwave_runs.check_arguments(__doc__)

    work = os.path.abspath(arguments.work)
    shape = os.path.abspath(arguments.shape)
    corpus.prepare_designs(os.path.abspath(arguments.designer), shape, work, [LENS])
    name = corpus.lens_name(LENS)
    directory = os.path.join(work, name)
    loss = ("--loss-tangent", str(LOSS_TANGENT))
    script = fullwave_runs.write_script(shape, directory, name, RULE, loss)
    runs = {offset: fullwave_runs.ScriptRun(directory, script, "lossy-%s" %
                                            corpus.offset_name(offset),
                                            corpus.RESOLUTION, grid_offset=offset)
            for offset in corpus.GRID_OFFSETS}

    dipole = ("--feed", "dipole")
    lossless_optics = fullwave_runs.physical_optics(shape, directory, name, dipole)[RULE]["gain"]
    lossy_optics = fullwave_runs.physical_optics(shape, directory, name,
                                                 dipole + loss)[RULE]["gain"]
    predicted = lossless_optics - lossy_optics

    failures = []
    measured = []
    for offset, run in runs.items():
        figures = run.figures()
        stored = corpus.Run(LENS, RULE, "dipole", offset)
        with open(stored.result_path) as file:
            lossless = json.load(file)["figures"]["gain"]
        measured.append(lossless - figures["gain"])
        print("grid offset %g: %.2f dBi lossless (stored), %.2f dBi with loss tangent %g "
              "(stored %.2f +- %.2f), %.2f %% of the feed's power absorbed, %.0f s"
              % (offset, lossless, figures["gain"], LOSS_TANGENT, STORED_GAIN_DBI[offset],
                 STORED_TOLERANCE_DB, figures["absorbed"], run.wall_time()))
        if abs(figures["gain"] - STORED_GAIN_DBI[offset]) > STORED_TOLERANCE_DB:
            failures.append("the lossy lens at grid offset %g gives %.2f dBi, not %.2f"
                            % (offset, figures["gain"], STORED_GAIN_DBI[offset]))
    full_wave = sum(measured) / len(measured)
    print("loss of forward gain: %.3f dB full-wave, %.3f dB predicted "
          "(%.2f to %.2f dBi), %+.3f dB apart (+- %.2f)"
          % (full_wave, predicted, lossless_optics, lossy_optics, predicted - full_wave,
             LOSS_TOLERANCE_DB))
    if abs(predicted - full_wave) > LOSS_TOLERANCE_DB:
        failures.append("the prediction loses %.3f dB to the loss, full-wave %.3f dB"
                        % (predicted, full_wave))
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    fullwave_runs.run_main(main)
