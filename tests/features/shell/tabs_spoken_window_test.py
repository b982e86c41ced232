#!/usr/bin/python3
"""A screen reader hears the narrow window's bottom bar and the Inbox's segments the same in
the glass and the plain look: each tab a page tab with its name and, where it has one, its count
("Voicemail, 1"), and the one shown selected. Read from the real `kivo` window on the
accessibility bus of a session bus of the test's own, signed in to the local Kivo server with
its sample data (a new voicemail and a new feedback recording), once with each look."""
import os
import shutil
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "onboarding"))
from sign_in_window_test import BIN, Kivo, LocalServer, Screen, change_preferences, wait_for  # noqa: E402
from accessibility_window_test import AccessibleDesktop  # noqa: E402

WIDTH = 700  # narrow: the sections sit in the bottom bar


class TabsSpokenTheSameInBothLooks(unittest.TestCase):
    def setUp(self):
        for program in ("xdotool", "openbox", "Xvfb"):
            self.assertTrue(shutil.which(program), f"{program} is not installed (scripts/setup installs it)")
        self.server = LocalServer()
        self.addCleanup(self.server.close)
        self.screen = Screen()
        self.addCleanup(self.screen.close)
        self.desktop = AccessibleDesktop(self.screen)
        self.addCleanup(self.desktop.close)
        self.env = dict(self.desktop.env, QT_LOGGING_RULES="kivo.shell.debug=true")
        signed = subprocess.run([f"{BIN}/kivoctl", "sign-in", "--server", self.server.address, "--code",
                                 self.server.code], env=self.env, capture_output=True, text=True)
        self.assertEqual(signed.returncode, 0, signed.stdout + signed.stderr)

    def tabs(self, kivo, within, names):
        """The page tabs inside `within` once every one of `names` (a name ending in "*" matches
        its start) is among them and they hold still; fails with what the window holds."""
        found, tree = self.desktop.steady("page tab", names, within)

        def complete():
            nonlocal found, tree
            found, tree = self.desktop.steady("page tab", names, within, timeout=5)
            return found and all(any(AccessibleDesktop.matches(n, "page tab", name) for n in found) for name in names)
        ok = wait_for(complete, timeout=30, step=0.5)
        self.assertTrue(ok, f"no page tabs named {names}; the window holds:\n  " + self.desktop.listing(tree)
                        + "\n" + kivo.output()[-2000:])
        return sorted(found, key=lambda n: n["rect"][0])

    def read(self, glass):
        change_preferences(self.screen, liquidGlass=glass)
        kivo = Kivo(self.screen, self.env)
        try:
            kivo.screen.xdotool("windowsize", kivo.win, str(WIDTH), "760")
            self.assertTrue(kivo.wait_for_layout(WIDTH), f"the shell did not lay itself out at {WIDTH}:\n"
                            + kivo.output()[-2000:])
            shape = kivo.screen.xdotool("getwindowgeometry", "--shell", kivo.win)
            place = dict(line.split("=") for line in shape.splitlines())
            x, y = int(place["X"]), int(place["Y"])
            bottom = (x, y + 760 - 130, WIDTH, 130)
            bar = self.tabs(kivo, bottom, ("Calls*", "Contacts*", "Inbox*"))
            inbox = next(n for n in bar if n["name"].startswith("Inbox"))
            x0, y0, w0, h0 = inbox["rect"]
            self.screen.xdotool("mousemove", str(x0 + w0 // 2), str(y0 + h0 // 2), "click", "1")
            segments = self.tabs(kivo, (x, y, WIDTH, 760 - 130), ("Chats*", "Voicemail, 1", "Feedback, 1"))
            bar = self.tabs(kivo, bottom, ("Calls*", "Contacts*", "Inbox*"))
            return ([(n["name"], n["selected"]) for n in bar],
                    [(n["name"], n["selected"]) for n in segments])
        finally:
            kivo.close()

    def test_bottom_bar_and_segments_are_page_tabs_with_counts_in_both_looks(self):
        heard = {look: self.read(look == "glass") for look in ("glass", "plain")}
        for look, (bar, segments) in heard.items():
            with self.subTest(look=look):
                self.assertEqual([name for name, selected in bar if selected], [n for n, _ in bar if n.startswith("Inbox")],
                                 f"the shown section is the one selected: {bar}")
                self.assertEqual([name for name, selected in segments if selected], [segments[0][0]],
                                 f"the first segment shown is the one selected: {segments}")
        self.assertEqual(heard["glass"], heard["plain"], "the same tabs, names, counts and selection in both looks")


if __name__ == "__main__":
    unittest.main(verbosity=2)
