"""The printed gain uncertainty against the full-wave corpus, without meep:
every corpus lens is designed afresh, predicted by zonelens-shape --info
under both step rules, with the dipole feed and with the tapered feed as
measured at each grid placement, and each prediction of the gain (for the
tapered feed the mean of both placements', as the corpus compares them)
must lie within the uncertainty printed for that lens of the stored
full-wave gain.

    corpus_uncertainty_test.py ZONELENS ZONELENS-SHAPE
"""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import corpus  # noqa: E402
import fullwave_runs  # noqa: E402

PROGRAMS = {}


class CorpusGainUncertainty(unittest.TestCase):
    def test_every_corpus_gain_lies_within_its_printed_uncertainty(self):
        with tempfile.TemporaryDirectory() as work:
            rows, unfinished = corpus.compared_rows(PROGRAMS["designer"], PROGRAMS["shape"],
                                                    work)
        # The whole corpus: every lens under both rules with both feeds.
        self.assertEqual(unfinished, 0)
        self.assertEqual(len(rows), len(corpus.LENSES) * len(fullwave_runs.STEP_RULES) *
                         len(corpus.FEEDS))
        outside = []
        for name, rule, feed, predicted, measured in rows:
            error = predicted["gain"] - measured["gain"]
            # A printed uncertainty is positive: no lens is certain.
            self.assertGreater(predicted["gain uncertainty"], 0, name)
            if abs(error) > predicted["gain uncertainty"]:
                outside.append("%s %s %s: optics %.2f, full-wave %.2f, off by %+.2f, uncertainty "
                               "%.2f" % (name, rule, feed, predicted["gain"], measured["gain"],
                                         error, predicted["gain uncertainty"]))
        self.assertEqual(outside, [], "\n".join(outside))


if __name__ == "__main__":
    PROGRAMS["designer"], PROGRAMS["shape"] = map(os.path.abspath, sys.argv[1:3])
    unittest.main(argv=sys.argv[:1])
