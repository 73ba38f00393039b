"""The include rules of the source tree: each folder states one rule, and
includes point down only. Reads every #include line of the C++ files under
the folders below and names each file and line that breaks a rule.

    include_rules_check.py SOURCE_DIR

Exits 1 when any include breaks a rule, 0 otherwise.
"""

import pathlib
import re
import sys

# What a file of each folder may include, beside the standard library and
# its own folder; a folder not listed here (tests, benchmarks, fuzz
# targets) may include anything.
ALLOWED = {
    "textio/format": [],
    "textio/runtime": ["textio/format"],
    "formats": ["textio/format"],
    "zones": ["textio/format", "formats"],
    "dialogue": ["textio/format", "textio/runtime", "formats"],
    "design": ["textio/format", "textio/runtime", "formats", "zones", "dialogue"],
    "driver": ["textio/format", "textio/runtime", "formats", "dialogue", "design"],
    "optics": [],
    "feed_position": ["optics"],
    "band": ["optics"],
    "tolerance": ["optics"],
    "shape/text": [],
    "shape/read": ["textio/format", "formats", "optics", "shape/text"],
    "shape/lens": [
        "textio/format", "formats", "optics", "feed_position", "band", "tolerance", "shape/text",
        "shape/read",
    ],
    "shape/write": [
        "textio/format", "formats", "optics", "feed_position", "band", "tolerance", "shape/text",
        "shape/read", "shape/lens",
    ],
    "shape/files": [],
    "shape/fullwave": [
        "formats", "optics", "shape/text", "shape/read", "shape/lens", "shape/write", "shape/files",
    ],
    "shape": [
        "textio/format", "formats", "optics", "feed_position", "band", "tolerance", "shape/text",
        "shape/read", "shape/lens", "shape/write", "shape/files", "shape/fullwave",
    ],
    # The explorer shares zonelens-shape's lens, readers, text and files,
    # never its program.
    "explore": [
        "textio/format", "formats", "zones", "optics", "band", "shape/text", "shape/read",
        "shape/lens", "shape/write", "shape/files",
    ],
}

# What no file of a folder includes, its tests among them: a test may
# reach past its folder's own rule (the formatting core's tests run it on
# the programs' record formats), never across these lines.
NEVER = [
    (("shape", "optics", "feed_position", "band", "tolerance", "formats", "zones", "explore"),
     "textio/runtime"),
    (("shape", "optics", "feed_position", "band", "tolerance", "explore"), "design"),
    (("shape", "optics", "feed_position", "band", "tolerance", "explore"), "dialogue"),
    (("shape", "optics", "feed_position", "band", "tolerance", "explore"), "driver"),
    (("shape/write", "shape/lens", "shape/read", "shape/text"), "shape/command_line.h"),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
# A command-line flag such as --corrected-steps, in a string or a comment
# (in code, --name is a decrement): optics knows nothing of the programs'
# command lines.
FLAG = re.compile(r"(?<![\w-])--[a-z][a-z0-9]*(?:-[a-z0-9]+)*")
WORDS = re.compile(r'"(?:[^"\\]|\\.)*"|//.*$|/\*.*?(?:\*/|$)')


def folder_of(path):
    """The folder of ALLOWED whose rule `path` (relative, with /) obeys:
    the deepest one that holds it."""
    parts = path.split("/")[:-1]
    for depth in range(len(parts), 0, -1):
        folder = "/".join(parts[:depth])
        if folder in ALLOWED:
            return folder
    return None


def within(path, folder):
    return path == folder or path.startswith(folder + "/")


def include_folder(include):
    """The folder of ALLOWED that an included path lies in, or None."""
    return folder_of(include)


def is_test(path):
    name = path.rsplit("/", 1)[-1]
    return name.endswith("_test.cpp")


def check_file(path, text):
    """The broken rules of one file: a list of 'path:line: message'."""
    problems = []
    folder = folder_of(path)
    for number, line in enumerate(text.splitlines(), start=1):
        where = f"{path}:{number}"
        match = INCLUDE.match(line)
        if match:
            included = match.group(1)
            never = [(sources, target) for sources, target in NEVER
                     if any(within(path, s) for s in sources) and within(included, target)]
            for sources, target in never[:1]:
                problems.append(f"{where}: includes {included}: no file of "
                                f"{'/'.join(sources)} includes {target}")
            target_folder = include_folder(included)
            if (not never and folder is not None and not is_test(path) and
                    target_folder is not None):
                allowed = [folder] + ALLOWED[folder]
                # A folder's own subfolders lie above it (shape/ is the
                # program over shape/write, shape/lens, ...), so only the
                # exact folders listed count.
                if target_folder not in allowed:
                    problems.append(f"{where}: includes {included}: {folder}/ may include only "
                                    + (", ".join(a + "/" for a in allowed[1:]) or
                                       "the standard library and itself"))
        if within(path, "optics"):
            flag = next((f for w in WORDS.finditer(line) for f in FLAG.finditer(w.group(0))), None)
            if flag:
                problems.append(f"{where}: names the command-line flag {flag.group(0)}: "
                                "optics knows no program's command line")
    return problems


def check_tree(root):
    problems = []
    root = pathlib.Path(root)
    for file in sorted(root.rglob("*")):
        if file.suffix not in (".h", ".cpp", ".c") or not file.is_file():
            continue
        path = file.relative_to(root).as_posix()
        if path.split("/")[0].startswith("build"):
            continue
        problems += check_file(path, file.read_text(encoding="utf-8"))
    return problems


def main(argv):
    if len(argv) != 2:
        print("usage: include_rules_check.py SOURCE_DIR", file=sys.stderr)
        return 2
    problems = check_tree(argv[1])
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) break the folders' rules")
        return 1
    print("every include follows the folders' rules")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
