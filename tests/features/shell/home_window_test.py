#!/usr/bin/python3
"""The home shell in the real `kivo` window, signed in against the local Kivo server, driven
with real mouse events (xdotool) on an Xvfb screen with a window manager: the window shows the
wide layout, a click on Contacts in the sidebar shows that section, and resizing the window
across 900 pixels switches between the narrow and the wide layout without losing it. Then the
same in Persian with the plain look, after a restart.

Which layout and which section the window shows is told by comparing it with kivo-gallery's
pictures of the shell at the same size: the layouts differ almost everywhere, the sections in
their header's title. With KIVO_SHOTS_DIR set, the window's pictures are kept there."""
import json
import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "onboarding"))
from sign_in_window_test import BIN, Kivo, LocalServer, Screen, change_preferences, png_region, wait_for  # noqa: E402

FIXTURES = os.path.join(HERE, "window")
SIGN_IN = os.path.join(HERE, "..", "onboarding", "window", "code-mode.json")
SCALE = 8  # whole-window comparisons at an eighth of the size


def gallery(fixture, size, out, language="en", form="glass"):
    name = f"{os.path.basename(fixture)[:-5]}-{size[0]}-{language}-{form}"
    png, items = os.path.join(out, name + ".png"), os.path.join(out, name + ".json")
    subprocess.run([f"{BIN}/kivo-gallery", "--view", fixture, "--size", f"{size[0]}x{size[1]}", "--theme", "light",
                    "--language", language, "--form", form, "--png", png, "--items", items],
                   check=True, capture_output=True)
    with open(items) as f:
        return png, json.load(f)


def small(png):
    return subprocess.run(["convert", png, "-alpha", "off", "-scale", f"{100 / SCALE}%", "-depth", "8", "rgb:-"],
                          check=True, capture_output=True).stdout


def distance(a, b):
    """The mean difference per channel of two RGB pictures, cut to the shorter one."""
    n = min(len(a), len(b))
    return sum(abs(a[i] - b[i]) for i in range(n)) / max(1, n)


class Window:
    """The signed-in window and what it shows."""

    def __init__(self, test, kivo):
        self.test, self.kivo, self.screen = test, kivo, kivo.screen

    def shot(self, name):
        png = os.path.join(self.test.shots, name + ".png")
        self.screen.xdotool("windowactivate", "--sync", self.kivo.win)
        subprocess.run(["import", "-window", self.kivo.win, png], env=self.screen.env, check=True,
                       capture_output=True)
        keep = os.environ.get("KIVO_SHOTS_DIR")
        if keep:
            os.makedirs(keep, exist_ok=True)
            subprocess.run(["cp", png, os.path.join(keep, f"window-{name}.png")], check=True)
        return png

    def size(self):
        geometry = self.screen.xdotool("getwindowgeometry", "--shell", self.kivo.win)
        sizes = dict(line.split("=") for line in geometry.splitlines())
        return int(sizes["WIDTH"]), int(sizes["HEIGHT"])

    def resize(self, width):
        height = self.size()[1]
        self.screen.xdotool("windowsize", self.kivo.win, str(width), str(height))
        self.test.assertTrue(wait_for(lambda: self.size() == (width, height), timeout=10),
                             f"the window did not take the width {width}: {self.size()}")
        # The X window's size comes first; the pictures mean something once the shell took it.
        self.test.assertTrue(self.kivo.wait_for_layout(width),
                             f"the shell did not lay itself out at {width}: {self.kivo.layout()}")

    def closest(self, candidates, region=None, timeout=15):
        """The name of the gallery picture the window comes closest to, once that has held for
        two pictures in a row (the window may still be moving)."""
        seen = []

        def settled():
            png = self.shot("now")
            if region:
                live = png_region(png, region)
                scores = {n: distance(live, png_region(p, region)) for n, p in candidates.items()}
            else:
                live = small(png)
                scores = {n: distance(live, small(p)) for n, p in candidates.items()}
            best = min(scores, key=scores.get)
            seen.append(best)
            return len(seen) > 1 and seen[-1] == seen[-2] and best

        return wait_for(settled, timeout=timeout, step=0.3) or (seen[-1] if seen else None)


class HomeShellInTheWindow(unittest.TestCase):
    def setUp(self):
        self.server = LocalServer()
        self.screen = Screen()
        self.screen.env["QT_LOGGING_RULES"] = "kivo.shell.debug=true"
        self.shots = os.path.join(self.screen.tmp, "shots")
        os.mkdir(self.shots)
        self.kivo = None

    def tearDown(self):
        if self.kivo:
            self.kivo.close()
        self.screen.close()
        self.server.close()

    def sign_in(self):
        self.kivo = Kivo(self.screen)
        self.assertTrue(wait_for(self.kivo.brand_colour), "the connect screen did not appear:\n" + self.kivo.output())
        _, items = gallery(SIGN_IN, self.kivo.size, self.shots)
        self.kivo.click(items["serverField"])
        self.kivo.type(self.server.address)
        self.kivo.click(items["codeField"])
        self.kivo.type(self.server.code)
        self.kivo.key("Return")
        if not wait_for(lambda: self.server.asked("GET", "/api/phone/events")):
            Window(self, self.kivo).shot("sign-in")
            self.fail("the app did not sign in:\n" + self.kivo.output())

    def check_layouts(self, window, language, form, tag):
        start = window.size()
        self.assertTrue(self.kivo.wait_for_layout(start[0]),
                        f"the shell did not lay itself out at {start[0]}: {self.kivo.layout()}")
        pictures = {}

        def picture(section):
            """The gallery's picture of the shell on `section` at the window's size, and its items."""
            size = window.size()
            if (size, section) not in pictures:
                pictures[(size, section)] = gallery(os.path.join(FIXTURES, f"home-{section}.json"), size, self.shots,
                                                    language, form)
            return pictures[(size, section)]

        def layout_shown():
            # The other layout's picture: the same shell at 899 or at 900.
            width, height = window.size()
            other = (900 if width < 900 else 899, height)
            key = (other, "contacts")
            if key not in pictures:
                pictures[key] = gallery(os.path.join(FIXTURES, "home-contacts.json"), other, self.shots, language, form)
            here = "wide" if width >= 900 else "narrow"
            there = "narrow" if here == "wide" else "wide"
            # Compared at the window's size: the other picture is cut or padded to it.
            return window.closest({here: picture("contacts")[0], there: pictures[key][0]})

        def section_shown():
            # The section's own area: its title and its content differ between the two.
            items = picture("contacts")[1]
            area = items["sectionContent"] if "sectionContent" in items else items["tabs"]
            return window.closest({s: picture(s)[0] for s in ("recents", "contacts")}, region=area)

        self.assertEqual(layout_shown(), "wide", f"a {start[0]} wide window is not in the wide layout")
        self.assertEqual(section_shown(), "recents", "a new session opens on the calls")
        self.kivo.click(picture("contacts")[1]["sidebarItem2"])
        self.assertEqual(section_shown(), "contacts", "a click on Contacts in the sidebar does not show them")
        window.shot(f"{tag}-wide")

        window.resize(899)
        self.assertEqual(layout_shown(), "narrow", "899 wide is not the narrow layout")
        self.assertEqual(section_shown(), "contacts", "the section was lost going narrow")
        window.shot(f"{tag}-narrow")

        window.resize(900)
        self.assertEqual(layout_shown(), "wide", "900 wide is not the wide layout")
        self.assertEqual(section_shown(), "contacts", "the section was lost going wide again")
        window.resize(start[0])

    def test_resizing_across_900_switches_layouts_and_keeps_the_section(self):
        self.sign_in()
        window = Window(self, self.kivo)
        self.check_layouts(window, "en", "glass", "en-glass")

        # Persian with the plain look: the preferences are the app's own file, read at start.
        self.assertEqual(self.kivo.quit_with_ctrl_q(), 0, "Ctrl+Q did not end Kivo:\n" + self.kivo.output())
        self.kivo.close()
        change_preferences(self.screen, language="fa", languageChosen=True, liquidGlass=False)
        self.kivo = Kivo(self.screen)
        self.assertTrue(wait_for(lambda: self.server.asked("GET", "/api/phone/me")),
                        "the restored session did not start:\n" + self.kivo.output())
        window = Window(self, self.kivo)
        self.check_layouts(window, "fa", "plain", "fa-plain")


if __name__ == "__main__":
    unittest.main(verbosity=2)
