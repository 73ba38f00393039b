"""The corpus runner without meep: every lens of its table is one the
designer designs (a lens it refuses would stop the corpus at its start),
and corpus.csv as it is rebuilt from stored runs, a partial corpus
included.

    corpus_test.py ZONELENS ZONELENS-SHAPE
"""

import csv
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import corpus  # noqa: E402

PROGRAMS = {}


class EndedRun:
    """What store() takes of a meep run that ended: its figures, its
    pattern file and its times."""

    def __init__(self, directory, figures):
        self.log_path = os.path.join(directory, "run.log")
        self.csv = "run.csv"
        with open(os.path.join(directory, self.csv), "w") as pattern:
            pattern.write("angle_deg,lens_e_plane_dbi,lens_h_plane_dbi\n0.00,20.000,20.000\n")
        self._figures = figures
        self.machine_seconds = 12.34

    def figures(self):
        return self._figures

    def wall_time(self):
        return 15.0


def figures(gain, e_width=2.0, h_sidelobe=-17.0):
    return {"gain": gain, "E width": e_width, "H width": 2.1, "E sidelobe": -18.0,
            "H sidelobe": h_sidelobe}


class CorpusTable(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.results = os.path.join(self.folder.name, "corpus")
        self.runs = {(run.name, run.rule, run.feed, run.offset, run.alone): run
                     for run in corpus.corpus_runs(self.results)}
        self.lens = corpus.lens_name(corpus.LENSES[0])

    def tearDown(self):
        self.folder.cleanup()

    def keep(self, rule, feed, offset, run_figures, alone=False):
        run = self.runs[(self.lens, rule, feed, offset, alone)]
        corpus.store(run, EndedRun(self.folder.name, run_figures), "1.25.0")
        return run

    def rows(self):
        corpus.write_table(self.results)
        with open(os.path.join(self.folder.name, "corpus.csv")) as table:
            return list(csv.DictReader(table))

    def test_every_run_has_files_of_its_own(self):
        runs = list(self.runs.values())
        # Six runs per lens and step rule, the oblique rule's on its lenses alone.
        self.assertEqual(len(runs), 12 * len(corpus.LENSES) + 6 * len(corpus.OBLIQUE_LENSES))
        self.assertEqual(len([run for run in runs if run.rule == "oblique"]),
                         6 * len(corpus.OBLIQUE_LENSES))
        self.assertEqual(len({run.result_path for run in runs}), len(runs))
        self.assertEqual(len({run.pattern_path for run in runs}), len(runs))

    def test_a_partial_corpus_is_a_partial_table(self):
        self.assertEqual(self.rows(), [])
        run = self.keep("designer", "dipole", 0, figures(21.5))
        self.assertTrue(run.finished())
        # One placement: its figures, no mean yet.
        (row,) = self.rows()
        self.assertEqual((row["lens"], row["rule"], row["feed"]),
                         (self.lens, "designer", "dipole"))
        self.assertEqual((row["permittivity"], row["radius"], row["feed_distance"],
                          row["wavelength"], row["phase_steps"], row["feed_share"],
                          row["min_thickness"], row["f_over_d"]),
                         ("2.7", "8", "16", "1", "4", "0.5", "0.5", "1.0"))
        self.assertEqual(row["gain_dbi_grid0"], "21.500")
        self.assertEqual(row["gain_dbi_grid0.5"], "")
        self.assertEqual(row["gain_dbi_mean"], "")
        self.assertEqual(row["machine_s_grid0"], "12.3")
        # Both placements: their mean, and none where a cut shows no sidelobe.
        self.keep("designer", "dipole", 0.5, figures(22.0, e_width=2.2, h_sidelobe=None))
        (row,) = self.rows()
        self.assertEqual(row["gain_dbi_mean"], "21.750")
        self.assertEqual(row["e_width_deg_mean"], "2.100")
        self.assertEqual(row["h_sidelobe_db_grid0.5"], "")
        self.assertEqual(row["h_sidelobe_db_mean"], "")
        # The tapered feed alone leaves its feed table, not a row.
        run = self.keep("exact", "tapered", 0, figures(16.4), alone=True)
        self.assertTrue(os.path.exists(run.pattern_path))
        self.assertEqual(os.path.dirname(run.pattern_path), os.path.join(self.results, "feeds"))
        self.assertEqual(len(self.rows()), 1)

    def test_a_stopped_run_does_not_count_as_done(self):
        run = self.runs[(self.lens, "exact", "tapered", 0.5, False)]
        os.makedirs(os.path.dirname(run.result_path))
        with open(run.result_path + ".partial", "w") as partial:
            partial.write(json.dumps({"figures": figures(30.0)})[:20])
        self.assertFalse(run.finished())
        self.assertEqual(self.rows(), [])


    def test_an_oblique_run_is_a_row_of_its_own(self):
        self.keep("designer", "dipole", 0, figures(21.5))
        self.keep("oblique", "dipole", 0, figures(21.9))
        rows = self.rows()
        self.assertEqual([(row["rule"], row["gain_dbi_grid0"]) for row in rows],
                         [("designer", "21.500"), ("oblique", "21.900")])


class CorpusLenses(unittest.TestCase):
    def test_the_oblique_lenses_are_corpus_lenses(self):
        self.assertTrue(corpus.OBLIQUE_LENSES)
        for lens in corpus.OBLIQUE_LENSES:
            self.assertIn(lens, corpus.LENSES)
        self.assertEqual(len(set(corpus.OBLIQUE_LENSES)), len(corpus.OBLIQUE_LENSES))

    def test_the_designer_designs_every_lens(self):
        names = [corpus.lens_name(lens) for lens in corpus.LENSES]
        self.assertEqual(len(set(names)), len(names))
        with tempfile.TemporaryDirectory() as work:
            corpus.prepare_designs(PROGRAMS["designer"], PROGRAMS["shape"], work,
                                   corpus.LENSES)
            for name in names:
                for rule in ("designer", "exact"):
                    self.assertTrue(os.path.exists(os.path.join(work, name, "%s-%s.py"
                                                                % (name, rule))), name)
            for lens in corpus.OBLIQUE_LENSES:
                name = corpus.lens_name(lens)
                self.assertTrue(os.path.exists(os.path.join(work, name, "%s-oblique.py" % name)),
                                name)


if __name__ == "__main__":
    PROGRAMS["designer"], PROGRAMS["shape"] = map(os.path.abspath, sys.argv[1:3])
    unittest.main(argv=sys.argv[:1])
