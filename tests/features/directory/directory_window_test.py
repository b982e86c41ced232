#!/usr/bin/python3
"""The Contacts section in the real `kivo` window, signed in to the local Kivo server with its
line registered at the test registrar, and a `kivoctl phone` registered as the colleague Reza
Karimi (extension 102): a double click on his row rings that phone and does not open his caller
page or pane; a single click on another colleague afterwards does open hers, so the caller
requests of the double click would have come before it. In English, then in Persian after a
restart.

The rows are found where a screen reader finds them (the accessibility bus, as in
tests/features/shell/accessibility_window_test.py); what the app opened is read from its debug
lines (kivo.history: the caller in the pane or as a page; kivo.navigation: the sections shown).
The app offers loopback ICE candidates (KIVO_TEST_MEDIA), so the test runs in the loopback-only
namespace of the media tests. Pictures of the window go to KIVO_SHOTS_DIR when it is set."""
import os
import re
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "onboarding"))
sys.path.insert(0, os.path.join(HERE, "..", "shell"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "core", "call_ui"))
from sign_in_window_test import BIN, SOURCE, Kivo, Screen, change_preferences  # noqa: E402
from accessibility_window_test import AccessibleDesktop  # noqa: E402
from desktop_calls_test import Lines  # noqa: E402
from harness import sample_data_for_registrar, Process, Registrar, free_port, sip_password, wait_for  # noqa: E402

CALLEE = ("Reza Karimi", "102")
MARKER = ("Maryam Hosseini", "103")


class DirectoryInTheWindow(unittest.TestCase):
    def setUp(self):
        for program in ("xdotool", "openbox", "Xvfb", "kamailio", "import"):
            self.assertTrue(subprocess.run(["which", program], capture_output=True).returncode == 0,
                            f"{program} is not installed (scripts/setup installs it)")
        self.screen = Screen()
        self.addCleanup(self.screen.close)
        folder = self.screen.tmp
        ws_port = free_port()
        self.ws_url = f"ws://127.0.0.1:{ws_port}"
        data, users = sample_data_for_registrar(folder, self.ws_url)
        self.peer_password = sip_password(users, CALLEE[1])

        self.registrar = Registrar(data, folder, ws_port)
        self.addCleanup(self.registrar.close)
        server = Process(["/usr/bin/python3", f"{SOURCE}/tools/kivo-server/kivo_server.py", "--port", "0",
                          "--data", data], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.addCleanup(server.end)
        found = re.search(r"at (\S+)\s+user: \S+\s+password: \S+\s+code: (\S+)", server.stdout.readline())
        self.assertTrue(found, "the local server did not start")
        self.address, self.code = found.groups()

        self.desktop = AccessibleDesktop(self.screen)
        self.addCleanup(self.desktop.close)
        self.env = dict(self.desktop.env, KIVO_TEST_MEDIA=f"tone:660,loopback-ice,record:{folder}/app-heard.wav",
                        QT_LOGGING_RULES="kivo.history.debug=true;kivo.navigation.debug=true")
        signed = subprocess.run([f"{BIN}/kivoctl", "sign-in", "--server", self.address, "--code", self.code],
                                env=self.env, capture_output=True, text=True, timeout=60)
        self.assertEqual(signed.returncode, 0, signed.stdout + signed.stderr)

        self.peer = Lines([f"{BIN}/kivoctl", "phone", "--sip-uri", f"sip:{CALLEE[1]}@kivo.test", "--ws-url",
                           self.ws_url, "--display-name", CALLEE[0], "--loopback-ice"],
                          dict(self.env, KIVO_SIP_PASSWORD=self.peer_password))
        self.addCleanup(self.peer.stop)
        self.assertTrue(self.peer.wait(lambda l: l.get("event") == "status" and l.get("registration") == "registered",
                                       30), "the peer did not register:\n" + self.registrar.output())
        self.kivo = None

    def start(self):
        """Kivo on its saved session, once its line has registered."""
        before = self.registrar.registrations("101")
        self.kivo = Kivo(self.screen, self.env)
        self.addCleanup(self.kivo.close)
        self.assertTrue(wait_for(lambda: self.registrar.registrations("101") > before, timeout=30),
                        "Kivo's line did not register:\n" + self.kivo.output()[-3000:])

    def shot(self, name):
        return self.kivo.shot("directory-window-" + name)

    def row(self, name):
        """The middle of a colleague's row, on the screen: the button of that name as wide and
        as tall as a row of the list (the phone panel may name the same person in a smaller one)."""
        def found():
            for node in self.desktop.tree():
                x, y, w, h = node["rect"] or (0, 0, 0, 0)
                if node["role"] == "push button" and node["name"] == name and w > 200 and 48 <= h <= 72:
                    return x + w // 2, y + h // 2
            return None
        where = wait_for(found, timeout=40, step=0.5)
        if not where:
            self.fail(f"no row of {name} in the Contacts (the window: {self.shot('no-row')}):\n"
                      + self.kivo.output()[-3000:])
        return where

    def caller_requests(self):
        return re.findall(r"kivo\.history: caller (?:in the pane|as a page) \"?pane/null/(\d+)/", self.kivo.output())

    def ringing(self):
        for line in list(self.peer.lines):
            for c in line.get("calls", []) if line.get("event") == "calls" else []:
                if c.get("direction") == "incoming" and c.get("phase") == "ringing":
                    return c
        return None

    def ended(self, call_id):
        return any(c.get("id") == call_id and c.get("phase") == "ended"
                   for line in list(self.peer.lines) if line.get("event") == "calls" for c in line.get("calls", []))

    def call_from_the_contacts(self, tag):
        self.screen.xdotool("windowactivate", "--sync", self.kivo.win)
        self.kivo.key("ctrl+2")
        self.assertTrue(wait_for(lambda: "kivo.navigation: show AppSection.contacts" in self.kivo.output()),
                        "Ctrl+2 did not show the Contacts:\n" + self.kivo.output()[-3000:])
        x, y = self.row(CALLEE[0])
        self.peer.lines.clear()
        self.screen.xdotool("mousemove", str(x), str(y), "click", "--repeat", "2", "--delay", "80", "1")

        call = wait_for(self.ringing, timeout=30)
        if not call:
            self.fail(f"a double click on {CALLEE[0]} did not ring his phone (the window: "
                      f"{self.shot(tag + '-no-call')}):\n" + self.kivo.output()[-3000:])
        self.assertEqual(call.get("remoteNumber", "101"), "101", call)
        self.shot(tag + "-ringing")
        self.peer.send(f"decline {call['id']}")
        self.assertTrue(wait_for(lambda: self.ended(call["id"]), timeout=20), "the declined call did not end")

        # A click on another colleague goes the same way as a click the double click might have
        # made; once hers has opened, his would have shown.
        x, y = self.row(MARKER[0])
        self.screen.xdotool("mousemove", str(x), str(y), "click", "1")
        self.assertTrue(wait_for(lambda: MARKER[1] in self.caller_requests(), timeout=20),
                        f"a click on {MARKER[0]} did not open her caller:\n" + self.kivo.output()[-3000:])
        self.assertNotIn(CALLEE[1], self.caller_requests(), "the double click also opened the caller")
        self.shot(tag + "-caller")

    def test_a_double_click_calls_the_colleague_without_opening_the_caller(self):
        self.start()
        self.call_from_the_contacts("en")

        # Persian, after a restart: the preferences are the app's own file, read at start.
        self.assertEqual(self.kivo.quit_with_ctrl_q(), 0, "Ctrl+Q did not end Kivo:\n" + self.kivo.output()[-3000:])
        change_preferences(self.screen, language="fa", languageChosen=True)
        self.start()
        self.call_from_the_contacts("fa")


if __name__ == "__main__":
    unittest.main(verbosity=2)
