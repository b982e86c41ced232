#!/usr/bin/python3
"""Messaging from the screens in the real `kivo` window, signed in to the local Kivo server
(which starts SMS conversations on one channel, "Office SMS"): each of the screens that texts
through the one texting hook the root binds starts its conversation on the server and opens the
Inbox on it:
- a Calls row's menu, "Send SMS", for an outside number;
- the caller pane's "Message" for an outside number;
- a directory row's menu, "Message", for a colleague (a chat).

Controls are found where a screen reader finds them (the accessibility bus, as in
tests/features/shell/accessibility_window_test.py); what the app opened is read from its debug
lines (kivo.navigation: the sections shown), what it started from the server's requests.
Pictures go to KIVO_SHOTS_DIR when set."""
import json
import os
import shutil
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
for part in ("onboarding", "shell"):
    sys.path.insert(0, os.path.join(HERE, "..", "features", part))
from sign_in_window_test import BIN, Kivo, LocalServer, Screen  # noqa: E402
from harness import wait_for, window_picture  # noqa: E402
from accessibility_window_test import AccessibleDesktop  # noqa: E402

OUTSIDE = "09121234567"  # the sample history's newest call
SMS = {"channel": "sms-1", "external": OUTSIDE}
CHAT = {"usernames": ["reza"]}
INBOX = "kivo.navigation: show AppSection.voicemail"


class TextingInTheWindow(unittest.TestCase):
    def setUp(self):
        for program in ("xdotool", "openbox", "Xvfb", "import"):
            self.assertTrue(shutil.which(program), f"{program} is not installed (scripts/setup installs it)")
        self.screen = Screen()
        self.addCleanup(self.screen.close)
        self.server = LocalServer()
        self.addCleanup(self.server.close)
        self.desktop = AccessibleDesktop(self.screen)
        self.addCleanup(self.desktop.close)
        self.env = dict(self.desktop.env, QT_LOGGING_RULES="kivo.navigation.debug=true;kivo.shell.debug=true")
        signed = subprocess.run([f"{BIN}/kivoctl", "sign-in", "--server", self.server.address, "--code", self.server.code],
                                env=self.env, capture_output=True, text=True, timeout=60)
        self.assertEqual(signed.returncode, 0, signed.stdout + signed.stderr)
        self.kivo = Kivo(self.screen, self.env)
        self.addCleanup(self.kivo.close)
        self.screen.xdotool("windowactivate", "--sync", self.kivo.win)
        self.assertTrue(wait_for(lambda: "kivo.shell: layout wide" in self.kivo.output(), timeout=30),
                        "the shell did not come up wide:\n" + self.kivo.output()[-3000:])

    def shot(self, name):
        return window_picture(self.screen, self.kivo.win, name, "texting-window")

    def find(self, roles, name, within=None, timeout=30):
        found, seen = self.desktop.steady(roles, name, within, timeout=timeout)
        if not found:
            self.fail(f"no {roles} named {name!r} (the window: {self.shot('missing')}); it holds:\n  "
                      + AccessibleDesktop.listing(seen) + "\n" + self.kivo.output()[-3000:])
        # The widest: a list's row rather than the phone panel's smaller match of the same name.
        return max(found, key=lambda n: n["rect"][2])

    def click(self, node, button="1", at=0.5):
        x, y, w, h = node["rect"]
        self.screen.xdotool("mousemove", str(int(x + w * at)), str(int(y + h / 2)), "click", button)

    def started(self):
        """The bodies of the conversations the app asked the server to start."""
        return [json.loads(r.get("body") or "{}") for r in self.server.requests()
                if r["method"] == "POST" and r["path"] == "/api/phone/inbox/conversations"]

    def starts(self, what, wanted, act):
        """`act` starts `wanted` on the server and the Inbox opens on it."""
        self.server.clear()
        shown = self.kivo.output().count(INBOX)
        act()
        self.assertTrue(wait_for(lambda: wanted in self.started(), timeout=20),
                        f"{what} started nothing like {wanted} (the window: {self.shot(what + '-nothing')}): "
                        f"{self.started()}\n" + self.kivo.output()[-3000:])
        self.assertEqual(self.started(), [wanted], what)
        self.assertTrue(wait_for(lambda: self.kivo.output().count(INBOX) > shown, timeout=20),
                        f"{what} did not open the Inbox (the window: {self.shot(what + '-no-inbox')}):\n"
                        + self.kivo.output()[-3000:])
        self.shot(what)

    def test_each_screen_texts_and_opens_the_inbox(self):
        def row_menu_sms():
            self.kivo.key("ctrl+1")
            self.click(self.find("push button", OUTSIDE + ", *"), button="3", at=0.35)
            self.click(self.find(("menu item", "push button", "list item"), "Send SMS"))
        self.starts("calls-row", SMS, row_menu_sms)

        def caller_pane_message():
            self.kivo.key("ctrl+1")
            self.click(self.find("push button", OUTSIDE + ", *"), at=0.35)
            pane = (self.kivo.size[0] * 0.6, 0, self.kivo.size[0] * 0.4, self.kivo.size[1])
            self.click(self.find("push button", "Message", within=pane))
        self.starts("caller-pane", SMS, caller_pane_message)

        def directory_message():
            self.kivo.key("ctrl+2")
            self.click(self.find("push button", "Reza Karimi"), button="3")
            self.click(self.find(("menu item", "push button", "list item"), "Message"))
        self.starts("directory-row", CHAT, directory_message)


if __name__ == "__main__":
    unittest.main(verbosity=2)
