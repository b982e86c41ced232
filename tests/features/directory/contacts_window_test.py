#!/usr/bin/python3
"""The Contacts section in the real `kivo` window, signed in to the local Kivo server, driven
with the real mouse and keyboard (xdotool) where the accessibility bus says each control is:

- A first load that failed shows "Try again", and a click on it loads the colleagues; the
  header's Refresh asks the server again.
- A click into the search field focuses it, and what is typed then filters the list: in the
  wide window it does not land in the dial field, in an 800 px window digits do not jump to the
  Keypad. A search that matches nobody says so.

The rows are found where a screen reader finds them (tests/features/shell/
accessibility_window_test.py); what the shell did is read from its debug lines (kivo.shell: the
layout; kivo.navigation: the sections shown and each key that went to the dial pad). Pictures of
the window go to KIVO_SHOTS_DIR when it is set."""
import json
import os
import re
import shutil
import subprocess
import sys
import unittest
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "onboarding"))
sys.path.insert(0, os.path.join(HERE, "..", "shell"))
from sign_in_window_test import BIN, Kivo, LocalServer, Screen, wait_for  # noqa: E402
from accessibility_window_test import AccessibleDesktop  # noqa: E402
from harness import free_port, sample_data_for_registrar  # noqa: E402

SEARCH = "Search by name or extension"
# Sara, the user, is never listed (a button of her name is the sidebar's account chip).
COLLEAGUES = {"Ali Rezaei", "Maryam Hosseini", "Neda Moradi", "Reza Karimi"}
TEXT = ("label", "static")


class ContactsInTheWindow(unittest.TestCase):
    def setUp(self):
        for program in ("xdotool", "openbox", "Xvfb", "import"):
            self.assertTrue(shutil.which(program), f"{program} is not installed (scripts/setup installs it)")
        self.screen = Screen()
        self.addCleanup(self.screen.close)
        # The lines register nowhere: a port of the test's own where nothing listens, so they
        # never reach a registrar another run started.
        data, _ = sample_data_for_registrar(self.screen.tmp, f"ws://127.0.0.1:{free_port()}")
        self.server = LocalServer(data)
        self.addCleanup(self.server.close)
        self.desktop = AccessibleDesktop(self.screen)
        self.addCleanup(self.desktop.close)
        self.desktop.env["QT_LOGGING_RULES"] = "kivo.shell.debug=true;kivo.navigation.debug=true"
        signed = subprocess.run([f"{BIN}/kivoctl", "sign-in", "--server", self.server.address,
                                 "--code", self.server.code], env=self.desktop.env, capture_output=True, text=True)
        self.assertEqual(signed.returncode, 0, signed.stdout + signed.stderr)
        self.kivo = None

    def start(self):
        self.kivo = Kivo(self.screen, self.desktop.env)
        self.addCleanup(self.kivo.close)
        self.assertTrue(self.said("kivo.shell: layout", timeout=90), "the shell was never laid out:\n" + self.output())

    def output(self):
        return self.kivo.output()[-4000:]

    def said(self, text, timeout=30):
        return wait_for(lambda: text in self.kivo.output(), timeout=timeout)

    def show_contacts(self):
        self.screen.xdotool("windowactivate", "--sync", self.kivo.win)
        self.kivo.key("ctrl+2")
        self.assertTrue(self.said("kivo.navigation: show AppSection.contacts"),
                        "Ctrl+2 did not show the Contacts:\n" + self.output())

    def find(self, roles, name, timeout=30):
        found, seen = self.desktop.steady(roles, name, timeout=timeout)
        if not found:
            self.fail(f"no {roles} named {name!r} on the accessibility bus (the window: "
                      f"{self.kivo.shot('contacts-window-missing')}); it holds:\n  "
                      + self.desktop.listing(seen) + "\n" + self.output())
        return found[0]

    def click(self, node):
        x, y, w, h = node["rect"]
        self.screen.xdotool("mousemove", str(x + w // 2), str(y + h // 2), "click", "1")

    def rows(self):
        """The names of the colleagues' rows on screen: buttons of their names as wide and as tall
        as a row (the phone panel may name the same people in smaller ones)."""
        return sorted({n["name"] for n in self.desktop.tree() if n["role"] == "push button" and n["name"] in COLLEAGUES
                       and n["rect"] and n["rect"][2] > 200 and 48 <= n["rect"][3] <= 72})

    def wait_for_rows(self, wanted, why):
        shown = []

        def settled():
            shown[:] = self.rows()
            return shown == sorted(wanted)
        if not wait_for(settled, timeout=30, step=0.3):
            self.fail(f"{why}: the rows are {shown}, not {sorted(wanted)} (the window: "
                      f"{self.kivo.shot('contacts-window-rows')}):\n" + self.output())

    def directory_requests(self):
        return [r for r in self.server.requests() if r["method"] == "GET" and r["path"] == "/api/phone/directory"]

    def script(self, reply):
        request = urllib.request.Request(f"{self.server.address}/_control/script", data=json.dumps(reply).encode(),
                                         headers={"Content-Type": "application/json"}, method="POST")
        urllib.request.urlopen(request).close()

    def directory_as_served(self):
        """The directory the server gives Sara, read with a sign-in of the test's own."""
        login = urllib.request.Request(
            f"{self.server.address}/api/phone/login", method="POST", headers={"Content-Type": "application/json"},
            data=json.dumps({"username": self.server.user, "password": self.server.password,
                             "deviceName": "contacts test", "platform": "linux"}).encode())
        with urllib.request.urlopen(login) as r:
            token = json.load(r)["token"]
        fetch = urllib.request.Request(f"{self.server.address}/api/phone/directory",
                                       headers={"Authorization": f"Bearer {token}"})
        with urllib.request.urlopen(fetch) as r:
            return json.load(r)

    def test_a_failed_first_load_is_tried_again_by_hand_and_refreshed(self):
        served = self.directory_as_served()
        self.script({"path": "/api/phone/directory", "status": 500, "json": {"error": "The directory is down."}})
        self.start()
        self.show_contacts()
        retry = self.find("push button", "Try again")
        self.find(TEXT, "The directory is down.")
        # The reload every connection of the event stream brings has come and failed too, so
        # nothing but the click loads the list from here on.
        def reloaded_after_the_stream():
            log = self.server.requests()
            stream = next((i for i, r in enumerate(log) if r["path"] == "/api/phone/events"), None)
            return stream is not None and any(r["path"] == "/api/phone/directory" for r in log[stream + 1:])
        self.assertTrue(wait_for(reloaded_after_the_stream, timeout=30),
                        "the event stream's connection did not reload the directory:\n" + self.output())
        self.script({"path": "/api/phone/directory", "json": served})
        self.kivo.shot("contacts-window-failed")
        self.click(retry)
        self.wait_for_rows(["Ali Rezaei", "Maryam Hosseini", "Neda Moradi", "Reza Karimi"], "Try again")

        asked = len(self.directory_requests())
        self.click(self.find("push button", "Refresh"))
        self.assertTrue(wait_for(lambda: len(self.directory_requests()) > asked, timeout=20),
                        "Refresh did not ask the server for the directory:\n" + self.output())
        self.kivo.shot("contacts-window-refreshed")

    def type_into_the_search(self, text, shot):
        field = self.find("text", SEARCH)
        self.click(field)
        if not wait_for(lambda: any(n["role"] == "text" and n["name"] == SEARCH and n["focused"]
                                    for n in self.desktop.tree()), timeout=20, step=0.3):
            self.fail(f"a click did not focus the search field (the window: {self.kivo.shot(shot + '-unfocused')})")
        self.kivo.key("ctrl+a", "BackSpace")
        dial_keys = self.kivo.output().count("kivo.navigation: dial key")
        keypads = self.kivo.output().count("kivo.navigation: show AppSection.keypad")
        self.kivo.type(text)
        return dial_keys, keypads

    def test_the_search_field_takes_a_click_and_filters(self):
        self.start()
        self.show_contacts()
        everyone = ["Ali Rezaei", "Maryam Hosseini", "Neda Moradi", "Reza Karimi"]
        self.wait_for_rows(everyone, "the first load")

        # Wide: letters stay in the field, and the list follows them.
        self.assertEqual(self.kivo.layout()[0], "wide", self.output())
        dial_keys, _ = self.type_into_the_search("rez", "wide")
        self.wait_for_rows(["Ali Rezaei", "Reza Karimi"], "typing rez")
        self.assertEqual(self.kivo.output().count("kivo.navigation: dial key"), dial_keys,
                         "the letters went to the dial field")
        self.kivo.shot("contacts-window-wide-search")
        self.type_into_the_search("zzz", "nobody")
        self.find(TEXT, "No matches")
        self.wait_for_rows([], "typing zzz")

        # 800 px: digits stay in the field too, and the Keypad does not come up.
        self.screen.xdotool("windowsize", self.kivo.win, "800", str(self.kivo.size[1]))
        self.assertTrue(self.kivo.wait_for_layout(800), "the window did not lay out at 800 px:\n" + self.output())
        dial_keys, keypads = self.type_into_the_search("104", "narrow")
        self.wait_for_rows(["Ali Rezaei"], "typing 104")
        self.assertEqual(self.kivo.output().count("kivo.navigation: dial key"), dial_keys,
                         "the digits went to the dial pad")
        self.assertEqual(self.kivo.output().count("kivo.navigation: show AppSection.keypad"), keypads,
                         "the digits brought up the Keypad")
        self.kivo.shot("contacts-window-narrow-search")


if __name__ == "__main__":
    unittest.main(verbosity=2)
