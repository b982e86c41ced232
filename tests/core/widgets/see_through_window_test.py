#!/usr/bin/python3
"""Sheets, dialogs and the search drawn in the plain look by Qt Quick's software renderer (which
blurs nothing) over a full list hide that list: what lies behind them cannot be read. Each
surface is drawn by kivo-gallery in a window of an Xvfb screen of the test's own, twice, over two
different backgrounds (the window a little taller, so the list lies elsewhere under a sheet that
keeps to the bottom, or another section under the full-window search page). Where the surface
hides what is behind, the two pictures of it are the same: the share of it that clearly changes
with the background must stay far below the share the list itself inks in that place. Light and dark, English and
Persian."""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import unittest

BIN = os.environ["KIVO_BIN_DIR"]
SOURCE = os.environ["KIVO_SOURCE_DIR"]
FIXTURES = os.path.join(SOURCE, "tools", "kivo-gallery", "fixtures")
sys.path.insert(0, os.path.join(SOURCE, "tests", "support"))
from harness import start_xvfb  # noqa: E402


def opening(dialog):
    """A step that opens one of the kit's dialogs over the view, as a screen would."""
    return ("Qt.createQmlObject('import QtQuick; import Kivo.Widgets; Item { Component.onCompleted: "
            + dialog + " }', view)")


# name, fixture, the steps that open the surface (None: the fixture's own), the named item the
# surface is (or the part of it the test looks at), how far in from its edges the test looks
# (past its rounded corners), the window's size, and what changes behind it: a taller window
# ("taller") or a step that puts something else behind it.
CASES = [
    ("recording sheet", "recents-recording-sheet", None, "sheetCard", 12, (420, 780), "taller"),
    ("call-again sheet", "recents-call-again", None, "sheetCard", 12, (420, 780), "taller"),
    ("confirmation", "recents-list",
     [opening("KivoKit.confirmAction(parent, \"Delete this call?\", \"It goes from every device.\", \"Delete\")")],
     "plainAlert", 6, (420, 600), "taller"),
    ("choice", "recents-list",
     [opening("KivoKit.showChoice(parent, [{ label: \"Line 1\", value: 1 }, { label: \"Line 2\", value: 2 }], \"Send from\")")],
     "plainChoiceGroup", 6, (420, 600), "taller"),
    # The results, below the search field, whose caret blinks on its own time.
    ("search dialog", "search-colleague", ["view.busy = true"], "searchResults", 0, (1200, 780), "taller"),
    ("search page", "search-colleague", None, "searchResults", 0, (420, 780), "view.busy = true"),
]
THEMES = ("light", "dark")
LANGUAGES = ("en", "fa")


CLEAR = 40  # a difference in brightness that reads, where antialiasing alone makes less


def share(flags):
    flags = list(flags)
    return sum(flags) / max(1, len(flags))


def ink(region):
    """The share of a region that stands clearly off its ground (its middle brightness): text,
    lines and icons."""
    ground = statistics.median(region)
    return share(abs(p - ground) > CLEAR for p in region)


def luma(data):
    return [0.2126 * data[i] + 0.7152 * data[i + 1] + 0.0722 * data[i + 2] for i in range(0, len(data), 3)]


class PlainSurfacesHideWhatIsBehind(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="kivo-see-through-")
        cls.xvfb, cls.display = start_xvfb(1400, 1000)

    @classmethod
    def tearDownClass(cls):
        cls.xvfb.end()
        cls.tmp.cleanup()

    def render(self, name, fixture, size, theme, language):
        path = os.path.join(self.tmp.name, f"{name}.json")
        with open(path, "w") as f:
            json.dump(fixture, f)
        png, items = (os.path.join(self.tmp.name, f"{name}-{theme}-{language}.{ext}") for ext in ("png", "json"))
        env = dict(os.environ, DISPLAY=self.display, QT_QUICK_BACKEND="software")
        env.pop("QT_QPA_PLATFORM", None)
        done = subprocess.run([f"{BIN}/kivo-gallery", "--view", path, "--size", f"{size[0]}x{size[1]}",
                               "--theme", theme, "--language", language, "--form", "plain", "--png", png,
                               "--items", items], env=env, capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        with open(items) as f:
            return png, json.load(f)

    def region(self, png, rect):
        x, y, w, h = rect
        return luma(subprocess.run(["convert", png, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-alpha", "off",
                                    "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout)

    def test_nothing_behind_a_plain_surface_can_be_read(self):
        for name, base, steps, item, inset, size, behind in CASES:
            with open(os.path.join(FIXTURES, base + ".json")) as f:
                fixture = json.load(f)
            if steps is not None:
                fixture["steps"] = fixture.get("steps", []) + steps
            if "directory" in fixture.get("home", {}):
                # A full list of colleagues behind the search, none of whom it finds.
                fixture["home"]["directory"] += [{"displayName": f"Colleague {i}", "extension": str(200 + i),
                                                  "username": f"colleague{i}"} for i in range(40)]
            # The sheets slide in: pictures are taken once they rest.
            fixture["settleMs"] = max(fixture.get("settleMs", 0), 700)
            other, other_size = json.loads(json.dumps(fixture)), size
            if behind == "taller":
                # By whole pixels, also where the surface moves by a share of it (centred: half;
                # the search dialog: 0.3), so that its own text lands on the same pixels.
                other_size = (size[0], size[1] + 40)
            else:
                other["steps"] = [behind] + other["steps"]
            # What lies behind alone: the fixture without the steps that open the surface.
            bare = dict(fixture, steps=[s for s in (steps or []) + ([behind] if behind != "taller" else [])
                                        if "createQmlObject" not in s])
            for theme in THEMES:
                for language in LANGUAGES:
                    with self.subTest(surface=name, theme=theme, language=language):
                        key = name.replace(" ", "-")
                        shown, items = self.render(key, fixture, size, theme, language)
                        moved, moved_items = self.render(key + "-other", other, other_size, theme, language)
                        listed, _ = self.render(key + "-bare", bare, size, theme, language)
                        self.assertIn(item, items, f"no {item} on the screen: {sorted(items)}")
                        x, y, w, h = (int(round(v)) for v in items[item])
                        rect = (x + inset, y + inset, w - 2 * inset, h - 2 * inset)
                        mx, my, _, _ = (int(round(v)) for v in moved_items[item])
                        moved_rect = (mx + inset, my + inset, rect[2], rect[3])
                        if behind == "taller":
                            self.assertNotEqual(my, y, "the surface kept its place: nothing moved behind it")
                        under = self.region(listed, rect)
                        list_ink = ink(under)
                        self.assertGreater(list_ink, 0.01, f"the background leaves {rect} of {listed} blank")
                        a, b = self.region(shown, rect), self.region(moved, moved_rect)
                        self.assertEqual(len(a), len(b))
                        through = share(abs(p - q) > CLEAR for p, q in zip(a, b))
                        self.assertLess(through, 0.1 * list_ink,
                                        f"what lies behind the {name} shows through it ({through:.2%} of it changes "
                                        f"with the background, where the list inks {list_ink:.2%}): {shown} {moved}")

if __name__ == "__main__":
    unittest.main(verbosity=2)
