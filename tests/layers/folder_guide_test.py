#!/usr/bin/python3
"""The developer's guide names every folder a newcomer may look for, and only folders that exist.

docs/developing.md has a section "Which folder holds what" with one line a folder (`- `path`: ...`).
Each area of the layering table (include_edges_test.py), each folder of app/core, app/features
and tools, and the host must have its line; a line that names a folder not on disk fails too."""
import os
import re
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import include_edges_test  # noqa: E402  (the layering table lives there)

SOURCE = os.environ.get("KIVO_SOURCE_DIR", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
GUIDE = "docs/developing.md"
SECTION = "## Which folder holds what"
# The folders whose every sub-folder is a place of its own.
PARENTS = ("app/core", "app/features", "tools")
LINE = re.compile(r"^- `([^`]+)`:", re.M)


def named_folders(guide_text):
    """The folders the guide's section gives a line, in its order."""
    start = guide_text.find(SECTION)
    if start < 0:
        return []
    body = guide_text[start + len(SECTION):]
    end = body.find("\n## ")
    return LINE.findall(body if end < 0 else body[:end])


def problems_of(root, guide_text, folders):
    """Every folder that lacks a line, and every line whose folder is not on disk."""
    expected = set(folders)
    for parent in PARENTS:
        path = os.path.join(root, parent)
        if os.path.isdir(path):
            expected |= {f"{parent}/{n}" for n in os.listdir(path) if os.path.isdir(os.path.join(path, n))}
    named = named_folders(guide_text)
    problems = [f"{GUIDE}: no line for {folder}" for folder in sorted(expected - set(named))]
    problems += [f"{GUIDE}: {folder} is not a folder" for folder in named
                 if not os.path.isdir(os.path.join(root, folder))]
    problems += [f"{GUIDE}: {folder} has two lines" for folder in sorted(set(named)) if named.count(folder) > 1]
    return problems


class FolderGuide(unittest.TestCase):
    def test_the_guide_names_every_folder(self):
        with open(os.path.join(SOURCE, GUIDE), encoding="utf-8") as f:
            text = f.read()
        self.assertTrue(named_folders(text), f"{GUIDE} has no section \"{SECTION}\" with folder lines")
        problems = problems_of(SOURCE, text, include_edges_test.FOLDERS)
        self.assertEqual(problems, [], "\n" + "\n".join(problems))

    def test_each_kind_of_gap_is_found(self):
        disk = ["app/core/state", "app/core/sip/ua", "app/features/calls", "app/root", "host", "tools/bench"]
        table = {"app/core/state": "core/state", "app/core/sip/ua": "core/sip/ua",
                 "app/features/calls": "features/calls", "app/root": "root", "host": "host"}
        full = ["app/core/state", "app/core/sip", "app/core/sip/ua", "app/features/calls", "app/root", "host", "tools/bench"]

        def guide(folders, extra=""):
            lines = "".join(f"- `{f}`: what it holds.\n" for f in folders)
            return f"# Developing\n\n{SECTION}\nIntro with `app/core/none`: not a line.\n{lines}\n## Next\n- `app/gone`: later.\n{extra}"

        rows = [
            ("every folder has its line", guide(full), [], []),
            ("an area of the table without a line", guide([f for f in full if f != "app/core/sip/ua"]), [],
             [f"{GUIDE}: no line for app/core/sip/ua"]),
            ("a folder on disk without a line", guide(full), ["app/features/inbox"],
             [f"{GUIDE}: no line for app/features/inbox"]),
            ("a tool without a line", guide(full), ["tools/lint"], [f"{GUIDE}: no line for tools/lint"]),
            ("a line for a folder that is gone", guide(full + ["app/features/history"]), [],
             [f"{GUIDE}: app/features/history is not a folder"]),
            ("a folder named twice", guide(full + ["host"]), [], [f"{GUIDE}: host has two lines"]),
            ("no section at all", "# Developing\n- `host`: the program.\n", [],
             [f"{GUIDE}: no line for {f}" for f in sorted(full)]),
        ]
        for what, text, more, expected in rows:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                for folder in disk + more:
                    os.makedirs(os.path.join(root, folder))
                self.assertEqual(problems_of(root, text, table), expected)


if __name__ == "__main__":
    unittest.main()
