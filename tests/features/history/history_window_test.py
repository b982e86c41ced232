#!/usr/bin/python3
"""The call history in the real `kivo` window, signed in to the local Kivo server with a
history of several hundred calls: the Calls list narrowed to missed calls is scrolled with the
mouse wheel to its end, in the wide window and in a narrow one, where every missed call is listed
and the loading row is gone, the rows in view never going back up as pages come in; and a right
click on a recorded call of the caller page opens the recording sheet.

Controls are found where a screen reader finds them (the accessibility bus of a session bus of
the test's own, with a throwaway keyring for the session's secrets); what the list holds is read
from the app's debug lines (kivo.history: the rows of the list, whether more pages come and its first row in view).
Pictures go to KIVO_SHOTS_DIR when set."""
import json
import os
import re
import shutil
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
for part in ("onboarding", "shell"):
    sys.path.insert(0, os.path.join(HERE, "..", part))
from sign_in_window_test import BIN, SOURCE, Kivo, LocalServer, Screen  # noqa: E402
from harness import wait_for, window_picture  # noqa: E402
from accessibility_window_test import AccessibleDesktop  # noqa: E402

CALLS = 400
MISSED_EVERY = 5  # every fifth of the calls after the newest was missed
RECORDED_CALL = "1765009999.1"
RECORDED_NUMBER = "09121234567"


def history():
    """The newest call is recorded; then calls from numbers of their own, a minute apart."""
    calls = [{"id": RECORDED_CALL, "startedAt": "now-30", "duration": 95, "direction": "inbound",
              "callerNumber": RECORDED_NUMBER, "destinationNumber": "101", "rungExtensions": ["101"],
              "answeredBy": [{"extension": "101", "name": "Sara Ahmadi"}], "disposition": "ANSWERED",
              "outcome": "ANSWERED", "recordings": ["mixed", "in", "out"], "recordingSeconds": 5}]
    for i in range(CALLS - 1):
        missed = i % MISSED_EVERY == MISSED_EVERY - 1
        call = {"id": f"17650{10000 + i}.{i}", "startedAt": f"now-{60 * (i + 1)}", "duration": 0 if missed else 40,
                "direction": "inbound", "callerNumber": f"0935{1000000 + i}", "destinationNumber": "101",
                "rungExtensions": ["101"], "disposition": "NO ANSWER" if missed else "ANSWERED"}
        if not missed:
            call["answeredBy"] = [{"extension": "101", "name": "Sara Ahmadi"}]
        calls.append(call)
    return calls


class HistoryInTheWindow(unittest.TestCase):
    def setUp(self):
        for program in ("xdotool", "openbox", "Xvfb", "import"):
            self.assertTrue(shutil.which(program), f"{program} is not installed (scripts/setup installs it)")
        self.screen = Screen()
        self.addCleanup(self.screen.close)
        with open(os.path.join(SOURCE, "tools", "kivo-server", "sample_data.json")) as f:
            data = json.load(f)
        data["history"] = history()
        data["historyPageSize"] = 20
        path = os.path.join(self.screen.tmp, "history.json")
        with open(path, "w") as f:
            json.dump(data, f)
        self.server = LocalServer(path)
        self.addCleanup(self.server.close)

        self.desktop = AccessibleDesktop(self.screen)
        self.addCleanup(self.desktop.close)
        self.env = dict(self.desktop.env, QT_LOGGING_RULES="kivo.history.debug=true;kivo.shell.debug=true")
        signed = subprocess.run([f"{BIN}/kivoctl", "sign-in", "--server", self.server.address, "--code", self.server.code],
                                env=self.env, capture_output=True, text=True)
        self.assertEqual(signed.returncode, 0, signed.stdout + signed.stderr)
        self.kivo = Kivo(self.screen, self.env)
        self.addCleanup(self.kivo.close)
        self.screen.xdotool("windowactivate", "--sync", self.kivo.win)
        self.assertTrue(self.said("kivo.shell: layout wide"), "the shell did not come up wide:\n" + self.kivo.output())
        self.kivo.key("ctrl+1")

    def said(self, text, timeout=30):
        return wait_for(lambda: text in self.kivo.output(), timeout=timeout)

    def find(self, role, name, within=None, timeout=30):
        found, seen = self.desktop.steady(role, name, within, timeout=timeout)
        if not found:
            named = sorted({f'{n["role"]}: {n["name"]!r}' for n in seen if n["role"] not in ("filler", "panel")})
            self.fail(f"no {role} named {name!r} (the window: {self.shot('missing')}); it holds:\n  "
                      + "\n  ".join(named) + "\n" + self.kivo.output()[-3000:])
        return found[0]

    def click(self, node, button="1", at=0.5):
        x, y, w, h = node["rect"]
        self.screen.xdotool("mousemove", str(int(x + w * at)), str(int(y + h / 2)), "click", button)

    def shot(self, name):
        return window_picture(self.screen, self.kivo.win, name, "history-window")

    def list_said(self):
        """The last line the Calls list logged of its rows: (rows, calls loaded, whether more come)."""
        found = re.findall(r"kivo\.history: calls list (\d+) rows of (\d+) calls, (more to load|the end)", self.kivo.output())
        return (int(found[-1][0]), int(found[-1][1]), found[-1][2] == "more to load") if found else None

    def top_rows(self, since):
        """The first rows the Calls list showed, in order, from the output's offset `since`."""
        return [int(n) for n in re.findall(r"kivo\.history: calls list top row (\d+)", self.kivo.output()[since:])]

    def scroll_narrowed_list_to_its_end(self, form):
        missed = [i for i in range(CALLS - 1) if i % MISSED_EVERY == MISSED_EVERY - 1]
        self.click(self.find("push button", "Filter"))
        self.click(self.find("push button", "Missed"))
        self.assertTrue(self.said('calls filter "Missed"'), "the menu did not narrow the list:\n" + self.kivo.output()[-3000:])
        since = self.kivo.output().index('calls filter "Missed"')
        # The narrowed list fills itself with its first matches...
        self.assertTrue(wait_for(lambda: (self.list_said() or (0,))[0] >= 30), "the list did not fill itself: "
                        + repr(self.list_said()))
        first = self.find("push button", "09351000004, *")  # the newest missed call
        x, y, w, h = first["rect"]
        # ...and scrolling brings the older ones, page after page, to the end of the history;
        # the rows in view stay where they are while each page comes in.
        for _ in range(120):
            said = self.list_said()
            if said and not said[2]:
                break
            self.screen.xdotool("mousemove", str(int(x + w / 2)), str(int(y + h / 2)), "click", "--repeat", "10",
                                "--delay", "30", "5")
            wait_for(lambda: self.list_said() != said, timeout=2)
            tops = self.top_rows(since)
            back = [(a, b) for a, b in zip(tops, tops[1:]) if b < a]
            self.assertFalse(back, f"the list went back up while it was scrolled down (top rows {tops}; the window: "
                                   f"{self.shot(form + '-went-back')})")
        self.assertEqual(self.list_said(), (len(missed), CALLS, False),
                         f"the narrowed list did not reach the end (the window: {self.shot(form + '-end')}):\n"
                         + self.kivo.output()[-3000:])
        # The oldest missed call is the last row, once the list is scrolled to its very end.
        oldest = f"0935{1000000 + missed[-1]}, "
        for _ in range(30):
            if any(n["name"] == oldest for n in self.desktop.tree()):
                break
            self.screen.xdotool("mousemove", str(int(x + w / 2)), str(int(y + h / 2)), "click", "--repeat", "10",
                                "--delay", "30", "5")
        self.find("push button", oldest)
        self.assertFalse([n for n in self.desktop.tree() if n["name"] == "Loading older calls"],
                         "the loading row stayed at the end of the list")
        tops = self.top_rows(since)
        self.assertEqual(sorted(tops), tops, f"the list went back up while it was scrolled down: {tops}")
        self.shot(form + "-end")

    def test_a_narrowed_list_scrolls_to_the_end_of_the_history(self):
        self.scroll_narrowed_list_to_its_end("narrowed")

    def test_a_narrowed_list_in_a_narrow_window_keeps_its_place_while_pages_come(self):
        self.screen.xdotool("windowsize", self.kivo.win, "420", "780")
        self.assertTrue(self.said("kivo.shell: layout narrow"), "the shell did not turn narrow:\n" + self.kivo.output()[-3000:])
        self.scroll_narrowed_list_to_its_end("narrow")

    def test_a_right_click_on_a_recorded_call_opens_the_recording_sheet(self):
        row = self.find("push button", RECORDED_NUMBER + ", *")
        self.click(row, at=0.35)
        self.assertTrue(self.said(f'caller in the pane "pane/null/{RECORDED_NUMBER}/{RECORDED_CALL}"'),
                        "the row did not open its caller in the pane:\n" + self.kivo.output()[-3000:])
        pane = (self.kivo.size[0] * 0.6, 0, self.kivo.size[0] * 0.4, self.kivo.size[1])
        entry = self.find("push button", "Incoming, *", within=pane)
        self.click(entry, button="3")
        # The sheet's full player: its rate button, and the call's ID offered for copying.
        self.find("push button", "1×")
        self.find("push button", RECORDED_CALL)
        self.shot("recording-sheet")


if __name__ == "__main__":
    unittest.main(verbosity=2)
