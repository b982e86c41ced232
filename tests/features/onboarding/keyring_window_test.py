#!/usr/bin/python3
"""A keyring that will not hand over the saved sign-in when Kivo starts, through the real `kivo`
window read from the accessibility bus: signed in once (the sign-in's secrets in the keyring),
Kivo is started again while no keyring runs, or while the login collection is locked and the
user dismisses the keyring's own unlock prompt. The connect screen says why it cannot open the
saved sign-in, keeps the server and offers "Try again"; once the keyring hands the secrets over,
"Try again" opens the saved session, and the server sees no second sign-in of this device."""
import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "shell"))
from sign_in_window_test import Kivo, LocalServer, Screen, wait_for  # noqa: E402
from accessibility_window_test import AccessibleDesktop  # noqa: E402
from harness import Process  # noqa: E402

PROMPTER = "/usr/libexec/gcr-prompter"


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

    def sign_in_and_quit(self):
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

    def assert_opened_without_a_new_device(self):
        self.find("text", "Enter a number")
        self.assertTrue(self.server.asked("GET", "/api/phone/me"), "the saved session was not opened")
        self.assertFalse(self.server.asked("POST", "/api/phone/provision"), "the device signed in again")
        self.assertFalse(self.server.asked("POST", "/api/phone/login"), "the device signed in again")

    def lock_login_collection(self):
        done = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.secrets",
                               "/org/freedesktop/secrets", "org.freedesktop.Secret.Service.Lock",
                               "array:objpath:/org/freedesktop/secrets/collection/login"],
                              env=self.desktop.env, capture_output=True, text=True, timeout=30)
        self.assertEqual(done.returncode, 0, done.stderr)

    def start_prompter(self):
        """The desktop's own unlock prompt (gcr), which the keyring asks on the session bus."""
        self.assertTrue(os.access(PROMPTER, os.X_OK), f"{PROMPTER} is missing (gcr; scripts/setup installs it)")
        prompter = Process([PROMPTER], env=self.desktop.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(prompter.end)
        self.assertTrue(wait_for(lambda: self.desktop.owned("org.gnome.keyring.SystemPrompter")),
                        "the unlock prompt did not take its bus name")

    def unlock_prompt(self):
        """The keyring's unlock prompt once it shows, raised and focused: keys go to it as real
        key events (the prompt ignores ones sent to its window)."""
        found = wait_for(lambda: self.visible_window("Unlock Login Keyring"), timeout=60)
        self.assertTrue(found, "the keyring showed no unlock prompt:\n" + self.kivo.output()[-3000:])
        self.screen.xdotool("windowactivate", "--sync", found)
        return found

    def visible_window(self, name):
        try:
            return self.screen.xdotool("search", "--onlyvisible", "--name", f"^{name}$").split()[0]
        except (AssertionError, IndexError):
            return None

    def test_a_dismissed_unlock_prompt_keeps_the_saved_sign_in(self):
        self.sign_in_and_quit()
        self.lock_login_collection()
        self.start_prompter()

        self.kivo = Kivo(self.screen, self.desktop.env)
        self.unlock_prompt()
        self.screen.xdotool("key", "Escape")
        self.find("alert", "Kivo could not open your saved sign-in.")
        server = self.find("text", "Kivo server")
        self.assertEqual(server.get("text"), self.server.address, "the saved server is not in the field")
        self.assertFalse(self.server.asked("GET", "/api/phone/me"), "Kivo went to the server without its saved sign-in")

        # Try again asks the keyring again: its prompt is back, and unlocking opens the session.
        self.click(self.find("push button", "Try again"))
        self.unlock_prompt()
        self.screen.xdotool("type", "--delay", "30", "kivo-test")
        self.screen.xdotool("key", "Return")
        self.assert_opened_without_a_new_device()

    def test_try_again_once_the_keyring_runs(self):
        self.sign_in_and_quit()
        self.stop_keyring()
        self.kivo = Kivo(self.screen, self.desktop.env)
        self.find("alert", "No Secret Service is running*")
        retry = self.find("push button", "Try again")
        self.click(retry)
        self.find("alert", "No Secret Service is running*")  # still none

        self.start_keyring()
        self.click(self.find("push button", "Try again"))
        self.assert_opened_without_a_new_device()


if __name__ == "__main__":
    unittest.main(verbosity=2)
