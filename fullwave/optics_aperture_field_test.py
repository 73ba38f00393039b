"""optics_aperture_field against zonelens-shape --info, without meep: the
power that the tool's fields carry across the aperture plane, in units of
the feed's whole power, is the share that --info prints for the same lens
and feed. Across the feed's rows it is the feed's power on the lens (the
spillover line), and across the lens's rows that power times the share of
it whose rays reach the aperture faces and the share that crosses both
faces. Lenses stepped on both faces, on the aperture face alone and on the
feed face alone, under both step rules.

    optics_aperture_field_test.py ZONELENS ZONELENS-SHAPE OPTICS_APERTURE_FIELD
"""

import csv
import io
import os
import re
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import corpus  # noqa: E402
import fullwave_runs  # noqa: E402

PROGRAMS = {}

LENSES = [
    corpus.Lens(2.7, 8, 16, 2, 0.5, 0.5),
    corpus.Lens(3.5, 10, 15, 2, 0, 1.0),
    corpus.Lens(4.0, 8, 16, 4, 1, 0.5),
]


def carried_power(rows, field):
    """The share of the feed's power that the rows of `field` carry across
    the plane: |a0|^2 + |a2|^2 over the field without its Huygens factor,
    times the cosine of the ray's direction and the sample's area."""
    total = 0.0
    for row in rows:
        if row["field"] == field:
            cos = float(row["cos_theta"])
            huygens = 0.5 * (1 + cos)
            total += ((float(row["copolar_abs"]) ** 2 + float(row["crosspolar_abs"]) ** 2) /
                      huygens ** 2 * cos * float(row["area_wavelengths2"]))
    return total


def info_percent(text, label, lens):
    line = re.search(r"^  %s \(%s\):\s+([0-9.]+) +%%$" % (re.escape(label), re.escape(lens)),
                     text, re.M)
    return float(line.group(1))


class ApertureFieldPower(unittest.TestCase):
    def test_the_fields_carry_the_power_that_info_counts(self):
        with tempfile.TemporaryDirectory() as work:
            corpus.prepare_designs(PROGRAMS["designer"], PROGRAMS["shape"], work, LENSES)
            for lens in LENSES:
                name = corpus.lens_name(lens)
                directory = os.path.join(work, name)
                info = fullwave_runs.run_program(
                    [PROGRAMS["shape"], name + ".tor", "--report", name + ".txt", "--info",
                     "--feed", "dipole"], directory)
                for rule, options in fullwave_runs.STEP_RULES.items():
                    with self.subTest(lens=name, rule=rule):
                        rows = list(csv.DictReader(io.StringIO(fullwave_runs.run_program(
                            [PROGRAMS["tool"], name] + options, directory))))
                        label = fullwave_runs.INFO_NAMES[rule]
                        on_lens = info_percent(info, "spillover: feed power on the lens", label)
                        faces = info_percent(info, "rim side: rays not out the side", label)
                        crossing = info_percent(info, "transmission through both faces", label)
                        # Each printed share is rounded to 0.005 %.
                        self.assertAlmostEqual(100 * carried_power(rows, "feed"), on_lens,
                                               delta=0.006)
                        self.assertAlmostEqual(
                            1e6 * carried_power(rows, "lens") / (faces * crossing), on_lens,
                            delta=0.006 + on_lens * 0.005 * (1 / faces + 1 / crossing))
                        self.assertTrue(all(float(row["z_wavelengths"]) > 0 for row in rows))


if __name__ == "__main__":
    PROGRAMS["designer"], PROGRAMS["shape"], PROGRAMS["tool"] = map(os.path.abspath,
                                                                    sys.argv[1:4])
    unittest.main(argv=sys.argv[:1])
