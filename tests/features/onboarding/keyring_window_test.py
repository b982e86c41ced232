#!/usr/bin/python3
"""A keyring that cannot be reached when Kivo starts, through the real `kivo` window read from
the accessibility bus: signed in once (the sign-in's secrets in the keyring), Kivo is started
again while no keyring runs. The connect screen says why it cannot open the saved sign-in and
offers "Try again"; once the keyring runs again, "Try again" opens the saved session, and the
server sees no second sign-in of this device."""
import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "shell"))
from sign_in_window_test import Kivo, LocalServer, Screen, wait_for  # noqa: E402
from accessibility_window_test import AccessibleDesktop  # noqa: E402


class LockedKeyringAtStart(unittest.TestCase):
    def setUp(self):
        self.server = LocalServer()
        self.addCleanup(self.server.close)
        self.screen = Screen()
        self.addCleanup(self.screen.close)
        self.desktop = AccessibleDesktop(self.screen)
        self.addCleanup(self.desktop.close)
        self.kivo = None
        self.addCleanup(lambda: self.kivo and self.kivo.close())

    def find(self, roles, name, timeout=30):
        found, seen = self.desktop.steady(roles, name, timeout=timeout)
        if not found:
            self.fail(f"no {roles} named {name!r} on the accessibility bus; it holds:\n  "
                      + self.desktop.listing(seen) + "\n" + (self.kivo.output()[-3000:] if self.kivo else ""))
        return found[0]

    def click(self, node):
        x, y, w, h = node["rect"]
        self.screen.xdotool("mousemove", str(x + w // 2), str(y + h // 2), "click", "1")

    def stop_keyring(self):
        pid = self.desktop.owner_pid("org.freedesktop.secrets")
        self.assertTrue(pid, "no keyring runs")
        os.kill(pid, 15)
        self.assertTrue(wait_for(lambda: not self.desktop.owned("org.freedesktop.secrets")), "the keyring did not stop")

    def start_keyring(self):
        # The same keyring file, unlocked with the same password: the sign-in's secrets are there.
        subprocess.run(["gnome-keyring-daemon", "--unlock", "--components=secrets"], input="kivo-test", text=True,
                       env=self.desktop.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        self.assertTrue(wait_for(lambda: self.desktop.owned("org.freedesktop.secrets")), "the keyring did not start")
        self.desktop.keyring_pid = self.desktop.owner_pid("org.freedesktop.secrets")

    def test_try_again_once_the_keyring_runs(self):
        self.kivo = Kivo(self.screen, self.desktop.env)
        self.click(self.find("text", "Kivo server"))
        self.kivo.type(self.server.address)
        self.click(self.find("text", "Connection code"))
        self.kivo.type(self.server.code)
        self.kivo.key("Return")
        self.find("text", "Enter a number")  # the home shell's dial field
        self.assertEqual(self.kivo.quit_with_ctrl_q(), 0, "Ctrl+Q did not end Kivo:\n" + self.kivo.output())
        self.kivo.close()
        self.server.clear()

        self.stop_keyring()
        self.kivo = Kivo(self.screen, self.desktop.env)
        self.find("alert", "No Secret Service is running*")
        retry = self.find("push button", "Try again")
        self.click(retry)
        self.find("alert", "No Secret Service is running*")  # still none

        self.start_keyring()
        self.click(self.find("push button", "Try again"))
        self.find("text", "Enter a number")
        self.assertTrue(self.server.asked("GET", "/api/phone/me"), "the saved session was not opened")
        self.assertFalse(self.server.asked("POST", "/api/phone/provision"), "the device signed in again")
        self.assertFalse(self.server.asked("POST", "/api/phone/login"), "the device signed in again")


if __name__ == "__main__":
    unittest.main(verbosity=2)
