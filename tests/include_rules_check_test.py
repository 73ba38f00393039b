"""The include-rule check on small trees: each broken rule is named with its
file and line, and a tree that keeps the rules passes."""

import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).parent))
import include_rules_check  # noqa: E402


def problems_of(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            file = pathlib.Path(root, path)
            file.parent.mkdir(parents=True, exist_ok=True)
            file.write_text(text)
        return include_rules_check.check_tree(root)


class IncludeRules(unittest.TestCase):
    def test_broken_rules_name_file_and_line(self):
        cases = [
            # (file, its text, what the one problem starts with)
            ("textio/format/a.cpp", '#include "textio/runtime/failure.h"\n',
             "textio/format/a.cpp:1: includes textio/runtime/failure.h"),
            ("formats/a.h", '\n#include "textio/runtime/channel_table.h"\n',
             "formats/a.h:2: includes textio/runtime/channel_table.h"),
            ("optics/a.cpp", '#include "shape/text/number_text.h"\n',
             "optics/a.cpp:1: includes shape/text/number_text.h"),
            ("optics/a.cpp", "// --corrected-steps makes the steps\n",
             "optics/a.cpp:1: names the command-line flag --corrected-steps"),
            ("shape/write/a.cpp", '#include "shape/output_set.h"\n',
             "shape/write/a.cpp:1: includes shape/output_set.h"),
            ("shape/read/a.cpp", '#include "shape/lens/profile.h"\n',
             "shape/read/a.cpp:1: includes shape/lens/profile.h"),
            ("feed_position/a.cpp", '#include "shape/lens/profile.h"\n',
             "feed_position/a.cpp:1: includes shape/lens/profile.h: feed_position/ may include "
             "only optics/"),
            ("design/a.cpp", '#include "driver/driver.h"\n',
             "design/a.cpp:1: includes driver/driver.h"),
            ("zones/a.cpp", '#include "textio/runtime/failure.h"\n',
             "zones/a.cpp:1: includes textio/runtime/failure.h: no file of"),
            ("zones/a.h", '#include "design/lens_design.h"\n',
             "zones/a.h:1: includes design/lens_design.h: zones/ may include only"),
            ("tolerance/a.cpp", '#include "shape/text/number_text.h"\n',
             "tolerance/a.cpp:1: includes shape/text/number_text.h: tolerance/ may include only "
             "optics/"),
        ]
        for path, text, expected in cases:
            with self.subTest(path=path, text=text):
                problems = problems_of({path: text})
                self.assertEqual(len(problems), 1, problems)
                self.assertTrue(problems[0].startswith(expected), problems[0])

    def test_tests_may_reach_past_their_folder_but_not_across_the_never_lines(self):
        self.assertEqual(problems_of({"textio/format/a_test.cpp":
                                      '#include "textio/runtime/failure.h"\n'
                                      '#include "formats/report_formats.h"\n'}), [])
        problems = problems_of({"shape/lens/a_test.cpp": '#include "shape/command_line.h"\n'})
        self.assertEqual(len(problems), 1, problems)
        self.assertIn("no file of shape/write/shape/lens/shape/read/shape/text includes "
                      "shape/command_line.h", problems[0])
        problems = problems_of({"optics/a_test.cpp": '#include "design/lens_design.h"\n'})
        self.assertEqual(len(problems), 1, problems)

    def test_a_tree_that_keeps_the_rules(self):
        self.assertEqual(problems_of({
            "shape/shape_program.cpp": '#include "shape/write/svg_writer.h"\n'
                                       '#include "shape/command_line.h"\n',
            "shape/write/svg_writer.cpp": '#include "shape/lens/profile.h"\n'
                                          '#include <vector>\n',
            "driver/main.cpp": '#include "design/lensdsn.h"\n#include "textio/runtime/runtime.h"\n',
            "design/zone_geometry.cpp": '#include "zones/zone_geometry.h"\n',
            "zones/zone_geometry.h": '#include "formats/zone_formula.h"\n',
            "optics/a.cpp": "int f(int i) { return --i; }\n",
            "tests/a_test.cpp": '#include "shape/command_line.h"\n',
            "build-x/shape/write/a.cpp": '#include "shape/command_line.h"\n',
        }), [])


if __name__ == "__main__":
    unittest.main()
