#!/usr/bin/python3
"""The loupe dragged against either end of the bar, drawn with its glass (kivo-gallery on an Xvfb
screen of the test's own, Mesa's GL): where the lifted loupe reaches past the bar's rounded end
it shows what lies under it, never a dark crescent. Each picture is compared with the same bar
resting elsewhere, pixel by pixel over the bar's end."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

BIN = os.environ["KIVO_BIN_DIR"]
SOURCE = os.environ["KIVO_SOURCE_DIR"]
sys.path.insert(0, os.path.join(SOURCE, "tests", "support"))
from harness import start_xvfb  # noqa: E402

STAGE = "qrc:/qt/qml/LiquidTabsStage.qml"
SIZE = (420, 780)


def luma(data, i):
    return 0.2126 * data[i] + 0.7152 * data[i + 1] + 0.0722 * data[i + 2]


class LoupeAtTheBarsEnd(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="kivo-loupe-end-")
        cls.xvfb, cls.display = start_xvfb(1400, 1000)

    @classmethod
    def tearDownClass(cls):
        cls.xvfb.end()
        cls.tmp.cleanup()

    def render(self, name, steps, theme):
        fixture = os.path.join(self.tmp.name, f"{name}.json")
        with open(fixture, "w") as f:
            json.dump({"view": STAGE, "steps": steps}, f)
        png, items = (os.path.join(self.tmp.name, f"{name}-{theme}.{ext}") for ext in ("png", "json"))
        env = dict(os.environ, DISPLAY=self.display)
        for var in ("QT_QPA_PLATFORM", "QT_QUICK_BACKEND"):
            env.pop(var, None)
        done = subprocess.run([f"{BIN}/kivo-gallery", "--view", fixture, "--size", f"{SIZE[0]}x{SIZE[1]}",
                               "--theme", theme, "--language", "en", "--form", "glass", "--png", png, "--items", items],
                              env=env, capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertNotIn("software", done.stderr.lower(), "the glass was not drawn:\n" + done.stderr)
        with open(items) as f:
            return png, json.load(f)

    def region(self, png, rect):
        x, y, w, h = rect
        return subprocess.run(["convert", png, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-alpha", "off", "-depth", "8",
                               "rgb:-"], check=True, capture_output=True).stdout

    def test_the_loupe_past_the_bars_end_is_never_dark(self):
        for theme in ("light", "dark"):
            resting, items = self.render("resting", ["view.pose()"], theme)
            x, y, w, h = (int(round(v)) for v in items["looseBar"])
            for side, start in (("end", False), ("start", True)):
                with self.subTest(theme=theme, side=side):
                    pressed, _ = self.render(f"pressed-{side}", [f"view.poseAtEnd({str(start).lower()})"], theme)
                    # The bar's rounded end and what lies beyond it, above and below as far as the
                    # lifted loupe reaches.
                    left = max(0, x - 14) if start else x + w - 14
                    area = (left, y - 10, 28, h + 20)
                    now, before = self.region(pressed, area), self.region(resting, area)
                    darkened = sum(1 for i in range(0, len(now), 3) if luma(now, i) < 0.4 * luma(before, i))
                    self.assertLessEqual(darkened, len(now) // 3 // 100,
                                         f"{darkened} pixels at the bar's {side} turned dark under the loupe "
                                         f"({pressed} against {resting})")


if __name__ == "__main__":
    unittest.main(verbosity=2)
