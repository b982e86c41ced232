#!/usr/bin/python3
"""The settings in the real `kivo` window, signed in to the local Kivo server, clicked with the
real mouse (xdotool) where the accessibility bus says each control is, as a screen reader user
would find them (the bus and its reading come from accessibility_window_test.py):

- Display and language: picking Persian rebuilds the whole window right to left (the app's
  own debug line, and the sidebar's account chip moves to the right edge) with Persian texts,
  and a device's details give its sign-in date as a Jalali date in Persian digits; picking
  English brings it all back.
- About: "Open at login" writes the autostart entry into the test's XDG_CONFIG_HOME and
  removes it again.
- Connection: with the line registered at the test registrar, the log unfolds with the
  engine's registration lines.
- Account: a click on the photo opens the file picker (Qt's own where the desktop has none); a
  picture chosen in it is uploaded, and the picker opens again after that.

Pictures of the window go to KIVO_SHOTS_DIR when it is set."""
import datetime
import json
import os
import re
import shutil
import subprocess
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "onboarding"))
sys.path.insert(0, os.path.join(HERE, "..", "shell"))
from sign_in_window_test import BIN, SOURCE, Kivo, LocalServer, Screen, wait_for  # noqa: E402
from accessibility_window_test import AccessibleDesktop  # noqa: E402
from harness import Registrar, sample_data_for_registrar, free_port  # noqa: E402

with open(os.path.join(SOURCE, "app", "core", "l10n", "fa_table.json"), encoding="utf-8") as f:
    PERSIAN = dict(json.load(f))

JALALI_MONTHS = ["فروردین", "اردیبهشت", "خرداد", "تیر", "مرداد", "شهریور", "مهر", "آبان", "آذر", "دی", "بهمن",
                 "اسفند"]
PERSIAN_DIGITS = str.maketrans("0123456789", "۰۱۲۳۴۵۶۷۸۹")


def fa(text):
    return PERSIAN.get(text, text)


def jalali(day):
    """A Gregorian date as its Jalali (year, month, day)."""
    g_days = [0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334]
    gy, gm, gd = day.year, day.month, day.day
    gy2 = gy + 1 if gm > 2 else gy
    days = 355666 + 365 * gy + (gy2 + 3) // 4 - (gy2 + 99) // 100 + (gy2 + 399) // 400 + gd + g_days[gm - 1]
    jy = -1595 + 33 * (days // 12053)
    days %= 12053
    jy += 4 * (days // 1461)
    days %= 1461
    if days > 365:
        jy += (days - 1) // 365
        days = (days - 1) % 365
    jm = 1 + days // 31 if days < 186 else 7 + (days - 186) // 30
    jd = 1 + (days % 31 if days < 186 else (days - 186) % 30)
    return jy, jm, jd


class SettingsInTheWindow(unittest.TestCase):
    def setUp(self):
        for program in ("xdotool", "openbox", "Xvfb", "kamailio", "import"):
            self.assertTrue(shutil.which(program), f"{program} is not installed (scripts/setup installs it)")
        self.started = time.time()
        self.screen = Screen()
        self.addCleanup(self.screen.close)
        # The sample data with the lines registering at this test's own registrar port.
        self.ws_port = free_port()
        self.data, _ = sample_data_for_registrar(self.screen.tmp, f"ws://127.0.0.1:{self.ws_port}")
        self.server = LocalServer(self.data)
        self.addCleanup(self.server.close)
        self.desktop = AccessibleDesktop(self.screen)
        self.addCleanup(self.desktop.close)
        self.desktop.env["QT_LOGGING_RULES"] = "kivo.root.debug=true;kivo.navigation.debug=true;kivo.shell.debug=true"
        signed = subprocess.run([f"{BIN}/kivoctl", "sign-in", "--server", self.server.address,
                                 "--code", self.server.code], env=self.desktop.env, capture_output=True, text=True)
        self.assertEqual(signed.returncode, 0, signed.stdout + signed.stderr)
        self.kivo = None

    def start(self):
        self.kivo = Kivo(self.screen, self.desktop.env)
        self.addCleanup(self.kivo.close)
        self.assertTrue(wait_for(lambda: self.server.asked("GET", "/api/phone/events"), timeout=30),
                        "the restored session did not follow the server's events:\n" + self.output())
        # The session can be restored before the window is laid out: read before the shell is,
        # the accessibility tree holds only the bare window.
        self.assertTrue(self.said("kivo.shell: layout", timeout=90), "the shell was never laid out:\n" + self.output())
        return self.kivo

    def output(self):
        return self.kivo.output()[-4000:]

    def said(self, text, timeout=30):
        return wait_for(lambda: text in self.kivo.output(), timeout=timeout)

    def shot(self, name):
        keep = os.environ.get("KIVO_SHOTS_DIR")
        path = os.path.join(keep or self.screen.tmp, f"settings-window-{name}.png")
        if keep:
            os.makedirs(keep, exist_ok=True)
        subprocess.run(["import", "-window", self.kivo.win, path], env=self.screen.env, capture_output=True)
        return path

    def find_all(self, roles, name, timeout=30):
        """The showing controls of one of `roles` named `name`, once the tree holds one where it
        held it a moment before; fails with what the tree held instead."""
        found, seen = self.desktop.steady(roles, name, timeout=timeout)
        if not found:
            self.fail(f"no {roles} named {name!r} on the accessibility bus (the window: {self.shot('missing')}); "
                      "it holds:\n  " + self.desktop.listing(seen) + "\n" + self.output())
        return found

    def find(self, roles, name, timeout=30):
        return self.find_all(roles, name, timeout)[0]

    def click(self, node):
        x, y, w, h = node["rect"]
        self.screen.xdotool("mousemove", str(x + w // 2), str(y + h // 2), "click", "1")

    def texts(self):
        return [n["name"] for n in self.desktop.tree() if n["name"]]

    def window_middle(self):
        geometry = self.screen.xdotool("getwindowgeometry", "--shell", self.kivo.win)
        g = dict(line.split("=") for line in geometry.splitlines())
        return int(g["X"]) + int(g["WIDTH"]) / 2

    def window_bottom(self):
        geometry = self.screen.xdotool("getwindowgeometry", "--shell", self.kivo.win)
        g = dict(line.split("=") for line in geometry.splitlines())
        return int(g["Y"]) + int(g["HEIGHT"])

    def chip_side(self, name):
        """Where the sidebar's account chip (the lowest control named after the user) sits."""
        chip = max(self.find_all("push button", name), key=lambda n: n["rect"][1])
        return "left" if chip["rect"][0] + chip["rect"][2] / 2 < self.window_middle() else "right"

    def open_settings_page(self, page, persian=False):
        tr = fa if persian else (lambda t: t)
        self.click(self.find("push button", tr("Settings")))
        self.click(self.find("push button", tr(page)))

    def pick_language(self, wanted, persian):
        """Opens the Language row's pane and clicks the language named `wanted` (each under its
        own name, in either language)."""
        tr = fa if persian else (lambda t: t)
        self.click(self.find("push button", tr("Language")))
        self.click(self.find(("list item", "push button", "menu item", "label", "static"), wanted))

    def test_persian_turns_the_window_right_to_left_and_back(self):
        self.start()
        user = "Sara Ahmadi"
        self.assertEqual(self.chip_side(user), "left")

        self.open_settings_page("Display and language")
        self.pick_language("فارسی", persian=False)
        self.assertTrue(self.said("interface fa all right to left"),
                        "picking Persian did not rebuild the interface right to left:\n" + self.output())
        # The whole window: the sidebar's foot is now at the right, its items read in Persian.
        self.assertTrue(wait_for(lambda: self.chip_side(user) == "right", timeout=20),
                        f"the account chip stays at the left in Persian (the window: {self.shot('persian')})")
        self.find("push button", fa("Settings"))
        self.shot("persian")

        # A device's details: its sign-in day 30 days ago, in the Jalali calendar and Persian digits.
        self.click(min(self.find_all("push button", user), key=lambda n: n["rect"][1]))
        # The other devices lie below the fold: the page scrolls them into the window first.
        device = self.find("push button", "Sara's desk phone")
        for _ in range(20):
            if device["rect"][1] + device["rect"][3] < self.window_bottom() - 80:
                break
            self.screen.xdotool("mousemove", str(device["rect"][0] + 40), str(self.window_bottom() - 200),
                                "click", "5")
            device = self.find("push button", "Sara's desk phone")
        self.click(device)
        days = {(datetime.datetime.fromtimestamp(t - 2592000)).date() for t in (self.started, time.time())}
        expected = [f"{str(d).translate(PERSIAN_DIGITS)} {JALALI_MONTHS[m - 1]}" for _, m, d in map(jalali, days)]
        def signed_in():
            for text in self.texts():
                for line in text.split("\n"):
                    if line.startswith(fa("Signed in") + " "):
                        return line
            return None
        line = wait_for(signed_in, timeout=20)
        self.assertTrue(line and any(e in line for e in expected),
                        f"the details do not give the sign-in day as {expected} (the window: {self.shot('details')}):"
                        f" {line!r}")
        self.assertFalse(re.search(r"[0-9]", line), f"Latin digits in the Persian date: {line!r}")
        self.shot("persian-details")
        self.click(self.find("push button", fa("OK")))
        self.click(self.find("push button", fa("Back")))

        # And back to English.
        self.open_settings_page("Display and language", persian=True)
        self.pick_language("English", persian=True)
        self.assertTrue(self.said("interface en all left to right"),
                        "picking English did not rebuild the interface left to right:\n" + self.output())
        self.assertTrue(wait_for(lambda: self.chip_side(user) == "left", timeout=20),
                        f"the account chip stays at the right in English (the window: {self.shot('english')})")
        self.find("push button", "Settings")
        self.shot("english")

    def test_outside_names_are_shown_as_they_are_in_persian(self):
        """A device and a phone code whose names equal one of the app's sentences, or match one of
        their patterns, keep their own names in Persian: neither translated nor given Persian digits."""
        with open(self.data, encoding="utf-8") as f:
            data = json.load(f)
        data["devices"]["sara"][0]["name"] = "Work mobile"
        for code in data["phoneCodes"]:
            if code["code"] == "*71":
                code["name"] = "Call 204"
        with open(self.data, "w", encoding="utf-8") as f:
            json.dump(data, f, ensure_ascii=False)
        # A server of those names in place of the one set up, and a sign-in to it.
        self.server.close()
        self.server = LocalServer(self.data)
        self.addCleanup(self.server.close)
        signed = subprocess.run([f"{BIN}/kivoctl", "sign-in", "--server", self.server.address,
                                 "--code", self.server.code], env=self.desktop.env, capture_output=True, text=True)
        self.assertEqual(signed.returncode, 0, signed.stdout + signed.stderr)
        self.start()
        self.open_settings_page("Display and language")
        self.pick_language("فارسی", persian=False)
        self.assertTrue(self.said("interface fa all right to left"),
                        "picking Persian did not rebuild the interface right to left:\n" + self.output())

        user = "Sara Ahmadi"
        self.click(min(self.find_all("push button", user), key=lambda n: n["rect"][1]))
        self.find(("label", "static"), "Work mobile")
        self.assertNotIn(fa("Work mobile"), self.texts(),
                         f"the device's name was translated (the window: {self.shot('device')})")

        self.click(self.find("push button", fa("Back")))
        self.click(self.find("push button", fa("Phone codes")))
        self.find(("label", "static"), "Call 204")
        self.assertNotIn("تماس با ۲۰۴", self.texts(), f"the code's name was translated (the window: {self.shot('codes')})")
        self.shot("persian-codes")

    def test_open_at_login_writes_and_removes_the_autostart_entry(self):
        entry = os.path.join(self.screen.env["XDG_CONFIG_HOME"], "autostart", "kivo.desktop")
        self.start()
        self.open_settings_page("About")
        # The row holds the switch; a click on the row turns it over as one on the switch does.
        row = self.find("push button", "Open at login")
        self.assertFalse(os.path.exists(entry))

        self.click(row)
        self.assertTrue(wait_for(lambda: os.path.exists(entry), timeout=20),
                        f"no autostart entry at {entry} (the window: {self.shot('login-on')}):\n" + self.output())
        with open(entry) as f:
            desktop_entry = f.read()
        self.assertIn("[Desktop Entry]", desktop_entry)
        self.assertRegex(desktop_entry, r"(?m)^Exec=.*kivo")

        self.click(self.find("push button", "Open at login"))
        self.assertTrue(wait_for(lambda: not os.path.exists(entry), timeout=20),
                        f"the autostart entry stays (the window: {self.shot('login-off')}):\n" + self.output())

    def test_the_connection_log_shows_the_registration(self):
        registrar = Registrar(self.data, self.screen.tmp, self.ws_port)
        self.addCleanup(registrar.close)
        self.start()
        self.assertTrue(wait_for(lambda: "REGISTERED 101" in registrar.output(), timeout=30),
                        "the line did not register:\n" + registrar.output())
        self.open_settings_page("Connection")
        self.find("push button", "Connection log")
        self.find(("label", "static"), "Connected", timeout=30)
        self.click(self.find("push button", "Connection log"))
        lines = wait_for(lambda: [t for t in self.texts() if re.match(r"\d\d:\d\d:\d\d  Registration \(101\): ", t)],
                         timeout=20)
        self.assertTrue(lines, f"the log shows no registration line (the window: {self.shot('log')}):\n"
                        + "\n".join(self.texts()))
        self.assertTrue(any(line.endswith(": REGISTERED") for line in lines), lines)
        self.shot("connection-log")

    def test_a_photo_is_chosen_in_the_file_picker(self):
        pictures = os.path.join(self.screen.tmp, "pictures")
        os.makedirs(pictures)
        subprocess.run(["convert", "-size", "320x200", "xc:orange", os.path.join(pictures, "holiday.png")], check=True)
        self.start()
        self.click(self.find("push button", "Settings"))
        self.click(min(self.find_all("push button", "Sara Ahmadi"), key=lambda n: n["rect"][1]))
        self.click(self.find("push button", "Add photo"))
        # The picker, inside the window: to the folder by its path, then the picture.
        self.find("push button", "Open")
        self.assertIsNone(self.kivo.proc.poll(), "Kivo ended when the picker opened:\n" + self.output())
        self.kivo.key("ctrl+l")
        self.kivo.type(pictures)
        self.kivo.key("Return")
        self.click(self.find(("list item", "push button", "label"), "holiday.png"))
        self.click(self.find("push button", "Open"))
        self.assertTrue(wait_for(lambda: self.server.asked("POST", "/api/phone/profile/avatar"), timeout=30),
                        f"no photo reached the server (the window: {self.shot('photo')}):\n" + self.output())
        self.find("push button", "Change photo")
        self.shot("photo")


if __name__ == "__main__":
    unittest.main(verbosity=2)
