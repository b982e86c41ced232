#!/usr/bin/python3
"""Switching sections in the real `kivo` window draws the section whole: after the Inbox, a
chat and the Settings, Ctrl+1 shows the Calls list with its first row below the Calls header,
not under it. Signed in to the local Kivo server with the sample data; where the header and
the rows lie is read where a screen reader reads it (the accessibility bus of a session bus of
the test's own), once the list holds still; what the shell shows is read from its debug lines.
Pictures go to KIVO_SHOTS_DIR when set."""
import json
import os
import shutil
import subprocess
import sys
import unittest
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "onboarding"))
from sign_in_window_test import BIN, Kivo, LocalServer, Screen, wait_for  # noqa: E402
from accessibility_window_test import AccessibleDesktop  # noqa: E402
from harness import window_picture  # noqa: E402


class SectionSwitches(unittest.TestCase):
    def setUp(self):
        for program in ("xdotool", "openbox", "Xvfb", "import"):
            self.assertTrue(shutil.which(program), f"{program} is not installed (scripts/setup installs it)")
        self.server = LocalServer()
        self.addCleanup(self.server.close)
        # A history of many pages, as a user who has worked with Kivo a while has, and no call on
        # another device.
        for i in range(300):
            self.control("history", {"callerNumber": f"0912{i:07d}", "startedAt": f"now-{60 * (i + 1)}",
                                     "direction": "inbound", "destinationNumber": "101", "rungExtensions": ["101"]})
        self.control("script", {"path": "/api/phone/calls", "method": "GET", "json": {"calls": []}})
        self.screen = Screen()
        self.addCleanup(self.screen.close)
        self.desktop = AccessibleDesktop(self.screen)
        self.addCleanup(self.desktop.close)
        self.env = dict(self.desktop.env, QT_LOGGING_RULES="kivo.shell.debug=true;kivo.navigation.debug=true;kivo.inbox.debug=true")
        signed = subprocess.run([f"{BIN}/kivoctl", "sign-in", "--server", self.server.address, "--code",
                                 self.server.code], env=self.env, capture_output=True, text=True)
        self.assertEqual(signed.returncode, 0, signed.stdout + signed.stderr)
        self.kivo = Kivo(self.screen, self.env)
        self.addCleanup(self.kivo.close)
        self.screen.xdotool("windowactivate", "--sync", self.kivo.win)

    def control(self, path, body):
        request = urllib.request.Request(f"{self.server.address}/_control/{path}", data=json.dumps(body).encode(),
                                         method="POST", headers={"Content-Type": "application/json"})
        urllib.request.urlopen(request).close()

    def shot(self, name):
        return window_picture(self.screen, self.kivo.win, name, "section-switch")

    def show(self, key, section):
        shown = self.kivo.output().count(f"show AppSection.{section}")
        self.kivo.key(key)
        self.assertTrue(wait_for(lambda: self.kivo.output().count(f"show AppSection.{section}") > shown, timeout=15),
                        f"{key} did not show the {section}:\n" + self.kivo.output()[-3000:])

    def steady(self, role, name, within=None):
        found, tree = self.desktop.steady(role, name, within)
        self.assertTrue(found, f"no {role} named {name!r}; the window holds:\n  " + self.desktop.listing(tree)
                        + f"\n(the window: {self.shot('missing')})\n" + self.kivo.output()[-3000:])
        return found

    def open_chat(self):
        """Reza's chat in the Inbox, opened with a click on its row unless the Inbox shows it."""
        composer, _ = self.desktop.steady("text", "Message", within=(240, 0, 10000, 10000), timeout=3)
        if composer:
            return
        chat = self.steady("push button", "Reza Karimi")[0]
        x, y, w, h = chat["rect"]
        self.screen.xdotool("mousemove", str(int(x + w / 2)), str(int(y + h / 2)), "click", "1")
        self.steady("text", "Message", within=(240, 0, 10000, 10000))

    def rows_below(self, top):
        """The Calls list's rows (a name, then what the call was), top first, once they hold still."""
        def rows():
            tree = self.desktop.tree()
            return sorted((n for n in tree if n["role"] == "push button" and ", " in n["name"] and n["rect"]
                           and n["rect"][0] > 240 and n["rect"][1] + n["rect"][3] > top), key=lambda n: n["rect"][1])
        seen = []

        def still():
            now = [n["rect"] for n in rows()]
            settled = now and now == seen
            seen[:] = now
            return settled
        self.assertTrue(wait_for(still, timeout=30, step=0.3), "the Calls list shows no rows:\n" + self.kivo.output()[-3000:])
        return rows()

    def test_the_calls_list_starts_below_its_header_after_a_chat_and_the_settings(self):
        self.assertTrue(wait_for(lambda: "kivo.shell: layout wide" in self.kivo.output(), timeout=30),
                        "the shell did not come up wide:\n" + self.kivo.output()[-3000:])
        for attempt in range(3):
            with self.subTest(attempt=attempt):
                self.show("ctrl+3", "voicemail")
                self.open_chat()
                self.show("ctrl+4", "settings")
                self.show("ctrl+1", "recents")
                # The section's title, right of the sidebar (which has a "Calls" of its own).
                heading = self.steady("label", "Calls", within=(240, 0, 10000, 10000))[0]
                heading_bottom = heading["rect"][1] + heading["rect"][3]
                first = self.rows_below(heading["rect"][1])[0]
                self.assertGreaterEqual(first["rect"][1], heading_bottom,
                                        f"the first row ({first['name']!r} at {first['rect']}) lies under the Calls "
                                        f"header (its title at {heading['rect']}); the window: "
                                        f"{self.shot(f'calls-{attempt}')}")
                self.shot(f"calls-{attempt}")


if __name__ == "__main__":
    unittest.main(verbosity=2)
