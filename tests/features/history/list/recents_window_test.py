#!/usr/bin/python3
"""The Calls section in the real `kivo` window, signed in to the local Kivo server, its line
registered at the test registrar, with a `kivoctl phone` peer registered as 102: the call-back
button of the row of a call with 102 rings the peer on the user's line; a click on the row opens
the caller in the side pane of the wide layout, and as a page over the window in the narrow one.
Once in English and once in Persian, with pictures of both forms.

Rows and buttons are found where a screen reader finds them (the accessibility bus of a session
bus of the test's own, with a throwaway keyring for the session's secrets); what the app did is
read from its debug lines (kivo.history: where a caller opened; kivo.shell: the layout). The app
speaks a tone instead of the microphone and offers loopback ICE candidates (KIVO_TEST_MEDIA), so
the test runs in the loopback-only namespace of the media tests. Pictures go to KIVO_SHOTS_DIR
when set."""
import json
import os
import re
import shutil
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
for part in ("onboarding", "shell"):
    sys.path.insert(0, os.path.join(HERE, "..", "..", part))
from sign_in_window_test import BIN, SOURCE, Kivo, LocalServer, Screen  # noqa: E402
from harness import sample_data_for_registrar, Peer, Process, Registrar, free_port, sip_password, wait_for, window_picture  # noqa: E402
from accessibility_window_test import AccessibleDesktop  # noqa: E402

# The internal call from 102 (Reza Karimi) in the server's sample history.
REZA_CALL = "1765000004.14"


class SignedInWindow(unittest.TestCase):
    """The real `kivo` signed in on a desktop of the test's own, its line at the test registrar,
    a `kivoctl phone` peer registered as 102; `adjust(data)` may change the server's sample data
    before the server starts. Other window tests build on it."""

    def adjust(self, data):
        pass

    def setUp(self):
        for program in ("xdotool", "openbox", "Xvfb", "kamailio", "import"):
            self.assertTrue(shutil.which(program), f"{program} is not installed (scripts/setup installs it)")
        self.screen = Screen()
        self.addCleanup(self.screen.close)
        folder = self.screen.tmp
        # The sample data with the lines registering at this test's own registrar.
        ws_port = free_port()
        self.ws_url = f"ws://127.0.0.1:{ws_port}"
        data, users = sample_data_for_registrar(folder, self.ws_url)
        with open(data) as f:
            sample = json.load(f)
        self.adjust(sample)
        with open(data, "w") as f:
            json.dump(sample, f)
        self.peer_password = sip_password(users, "102")
        self.registrar = Registrar(data, folder, ws_port)
        self.addCleanup(self.registrar.close)

        server = LocalServer.__new__(LocalServer)
        server.proc = Process(["/usr/bin/python3", f"{SOURCE}/tools/kivo-server/kivo_server.py", "--port", "0",
                               "--data", data], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.addCleanup(server.close)
        line = server.proc.stdout.readline()
        m = re.search(r"at (\S+)\s+user: (\S+)\s+password: (\S+)\s+code: (\S+)", line)
        self.assertTrue(m, f"the local server said: {line!r}")
        server.address, server.user, server.password, server.code = m.groups()
        self.server = server

        self.desktop = AccessibleDesktop(self.screen)
        self.addCleanup(self.desktop.close)
        self.env = dict(self.desktop.env,
                        QT_LOGGING_RULES="kivo.history.debug=true;kivo.shell.debug=true;kivo.navigation.debug=true;"
                                         "kivo.dial.debug=true;kivo.inbox.debug=true",
                        KIVO_TEST_DIAL_LOG="1",
                        KIVO_TEST_MEDIA=f"tone:660,loopback-ice,record:{folder}/app-heard.wav")
        signed = subprocess.run([f"{BIN}/kivoctl", "sign-in", "--server", server.address, "--code", server.code],
                                env=self.env, capture_output=True, text=True)
        self.assertEqual(signed.returncode, 0, signed.stdout + signed.stderr)

        self.peer = Peer(self.env, self.ws_url, self.peer_password, os.path.join(folder, "peer-heard.wav"))
        self.addCleanup(self.peer.close)
        self.assertTrue(wait_for(self.peer.registered), "the peer did not register:\n" + self.registrar.output())
        self.kivo = None

    def start(self, language):
        if language == "fa":
            prefs = os.path.join(self.screen.tmp, "data", "Kivo", "Kivo")
            os.makedirs(prefs, exist_ok=True)
            with open(os.path.join(prefs, "language.json"), "w") as f:
                json.dump({"language": "fa", "languageChosen": True}, f)
        self.kivo = Kivo(self.screen, self.env)
        self.addCleanup(self.kivo.close)
        self.screen.xdotool("windowactivate", "--sync", self.kivo.win)

    def find(self, role, name, within=None, timeout=30):
        """The showing control of that role whose name is `name` (or starts with it, for a name
        ending in "*"), inside the box `within` when given."""
        seen = []

        def inside(node):
            if not within:
                return True
            x, y, w, h = node["rect"]
            wx, wy, ww, wh = within
            return wx <= x + w / 2 <= wx + ww and wy <= y + h / 2 <= wy + wh

        def present():
            seen[:] = self.desktop.tree()
            for node in seen:
                if node["role"] == role and inside(node) and (
                        node["name"] == name or name.endswith("*") and node["name"].startswith(name[:-1])):
                    return node
            return None
        found = wait_for(present, timeout=timeout, step=0.3)
        if not found:
            named = sorted({f'{n["role"]}: {n["name"]!r}' for n in seen if n["role"] not in ("filler", "panel")})
            self.fail(f"no {role} named {name!r}; the window holds:\n  " + "\n  ".join(named) + "\n"
                      + self.kivo.output()[-3000:])
        return found

    def click(self, x, y):
        self.screen.xdotool("mousemove", str(int(x)), str(int(y)), "click", "1")

    def said(self, text, timeout=15):
        return wait_for(lambda: text in self.kivo.output(), timeout=timeout)

    def shot(self, name):
        return window_picture(self.screen, self.kivo.win, name, "recents-window")

    def resize(self, width):
        self.screen.xdotool("windowsize", self.kivo.win, str(width), str(self.kivo.size[1]))
        self.assertTrue(self.kivo.wait_for_layout(width), f"the shell did not lay itself out at {width}")
        self.kivo.size = (width, self.kivo.size[1])



class CallsInTheWindow(SignedInWindow):
    def reza_row(self):
        """Reza's row of the list, and its call-back button."""
        row = self.find("push button", "Reza Karimi, *")
        button = self.find("push button", self.call_back, within=row["rect"])
        return row, button

    def check(self, language):
        self.call_back = "Call back" if language == "en" else "تماس دوباره"
        self.start(language)
        kivo = self.kivo
        self.assertTrue(self.said("kivo.shell: layout wide"), "the shell did not come up wide:\n" + kivo.output())
        kivo.key("ctrl+1")
        self.assertTrue(self.said("show AppSection.recents"), "Ctrl+1 did not show the Calls:\n" + kivo.output())
        self.assertTrue(wait_for(lambda: re.search(r"REGISTERED 101 expires \d+", self.registrar.output()), timeout=30),
                        "the app's line did not register:\n" + self.registrar.output())

        # The call-back button rings the peer, from the user's own line.
        row, button = self.reza_row()
        x, y, w, h = button["rect"]
        self.click(x + w / 2, y + h / 2)
        ringing = wait_for(lambda: self.peer.call("incoming", "ringing") or self.peer.call("incoming", "active"),
                           timeout=30)
        self.assertTrue(ringing, f"the peer never rang (the window: {self.shot(language + '-call-back')}):\n"
                        + json.dumps(self.peer.lines[-10:]) + kivo.output()[-3000:])
        self.assertEqual(ringing.get("remoteNumber", ringing.get("number")), "101")
        self.assertTrue(wait_for(lambda: self.peer.call("incoming", "active"), timeout=20), "the peer did not answer")
        self.peer.send(f"hangup {ringing['id']}")
        self.assertTrue(wait_for(lambda: self.peer.call("incoming", "ended"), timeout=20), "the call did not end")

        # Wide: a click on the row opens the caller in the side pane, beside the list. The pane
        # comes once the ended call's screen has left the side pane (the shell logs it going).
        row, _ = self.reza_row()
        x, y, w, h = row["rect"]
        self.click(x + w * 0.35, y + h / 2)
        self.assertTrue(self.said("kivo.shell: call gone", timeout=30),
                        "the ended call's screen stayed in the side pane:\n" + kivo.output()[-3000:])
        self.assertTrue(self.said(f'caller in the pane "pane/null/102/{REZA_CALL}"'),
                        "the row did not open the caller in the pane:\n" + kivo.output()[-3000:])
        self.shot(f"{language}-wide-pane")
        kivo.key("Escape")

        # Narrow: the same click pushes the caller's page over the window; its back leaves it.
        self.resize(720)
        row, _ = self.reza_row()
        x, y, w, h = row["rect"]
        self.click(x + w * 0.35, y + h / 2)
        self.assertTrue(self.said(f'caller as a page "pane/null/102/{REZA_CALL}"'),
                        "the row did not open the caller as a page:\n" + kivo.output()[-3000:])
        self.shot(f"{language}-narrow-page")
        kivo.key("ctrl+2")
        self.assertTrue(self.said("show AppSection.contacts"), "Ctrl+2 did not work over the caller's page")

    def test_a_caller_without_a_number_has_no_call_back(self):
        """The sample history's call from a caller who withheld the number: its row offers no
        call back, and a click where the button would be opens the caller, calling no one."""
        self.start("en")
        kivo = self.kivo
        self.assertTrue(self.said("kivo.shell: layout wide"), "the shell did not come up wide:\n" + kivo.output())
        kivo.key("ctrl+1")
        self.assertTrue(self.said("show AppSection.recents"), "Ctrl+1 did not show the Calls:\n" + kivo.output())
        self.call_back = "Call back"
        self.reza_row()  # a row with a number has its button
        row = self.find("push button", "Anonymous*")
        x, y, w, h = row["rect"]
        inside = [n for n in self.desktop.tree() if n["role"] == "push button" and n["name"] == self.call_back
                  and x <= n["rect"][0] + n["rect"][2] / 2 <= x + w and y <= n["rect"][1] + n["rect"][3] / 2 <= y + h]
        self.assertEqual(inside, [], f"the row of a caller without a number offers a call back ({self.shot('anonymous')})")
        self.click(x + w - 30, y + h / 2)
        self.assertTrue(self.said("caller in the pane"), "the click did not open the caller:\n" + kivo.output()[-3000:])
        self.assertNotIn("sip:Anonymous@", self.registrar.output(), "the app called the caller without a number")

    def test_a_number_to_edit_comes_out_from_under_the_caller_pane(self):
        """Wide: the caller pane lies over the phone panel. A phone link holding "*" (which only
        ever waits on the dial pad, as "Edit before calling" does) puts its number in the dial
        field and slides the pane away, so the user sees it."""
        self.start("en")
        kivo = self.kivo
        self.assertTrue(self.said("kivo.shell: layout wide"), "the shell did not come up wide:\n" + kivo.output())
        kivo.key("ctrl+1")
        self.call_back = "Call back"
        row, _ = self.reza_row()
        x, y, w, h = row["rect"]
        self.click(x + w * 0.35, y + h / 2)
        self.assertTrue(self.said(f'caller in the pane "pane/null/102/{REZA_CALL}"'),
                        "the row did not open the caller in the pane:\n" + kivo.output()[-3000:])

        def pane_shown():
            return any(n["role"] == "push button" and n["name"] == "Extension 102" for n in self.desktop.tree())
        self.assertTrue(wait_for(pane_shown, timeout=30), f"no caller in the pane ({self.shot('edit-pane')})")
        # A second start hands its link to the running Kivo.
        subprocess.run([f"{BIN}/kivo", "tel:*12#34"], env=self.env, capture_output=True, timeout=30)
        self.assertTrue(self.said("kivo.dial: number *12#34"), "the dial field did not get the number:\n"
                        + kivo.output()[-3000:])
        self.assertTrue(wait_for(lambda: not pane_shown(), timeout=20),
                        f"the caller pane stayed over the dial pad ({self.shot('edit-covered')})")

    def test_calls_in_english(self):
        self.check("en")

    def test_calls_in_persian(self):
        self.check("fa")


if __name__ == "__main__":
    unittest.main(verbosity=2)
