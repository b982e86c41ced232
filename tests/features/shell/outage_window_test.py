#!/usr/bin/python3
"""An outage of the Kivo server through the real `kivo` window, read from the accessibility bus
as a screen reader reads it: signed in to the local server, the server is stopped. Refresh
(Ctrl+R) then says what is wrong over the Calls list, which stays as it was, with "Try again";
the Connection page says the server cannot be reached. The server is started again on the same
address without this device's session (a restarted server forgets its tokens): the connect
screen comes back with the server's address in its field and says that the session ended."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "onboarding"))
sys.path.insert(0, HERE)
from sign_in_window_test import Kivo, LocalServer, Screen, wait_for  # noqa: E402
from accessibility_window_test import AccessibleDesktop  # noqa: E402
from harness import free_port  # noqa: E402


class OutageThroughTheWindow(unittest.TestCase):
    def setUp(self):
        self.port = free_port()
        self.server = LocalServer(port=self.port)
        self.addCleanup(lambda: self.server.close())
        self.screen = Screen()
        self.addCleanup(self.screen.close)
        self.desktop = AccessibleDesktop(self.screen)
        self.addCleanup(self.desktop.close)
        self.kivo = Kivo(self.screen, self.desktop.env)
        self.addCleanup(self.kivo.close)

    def find(self, roles, name, timeout=30):
        """The showing controls of one of `roles` named `name` (a name ending in "*" matches its
        start), once the tree holds them where it held them a moment before."""
        found, seen = self.desktop.steady(roles, name, timeout=timeout)
        if not found:
            self.fail(f"no {roles} named {name!r} on the accessibility bus; it holds:\n  "
                      + self.desktop.listing(seen) + "\n" + self.kivo.output()[-3000:])
        return found[0]

    def absent(self, roles, name):
        return not any(self.desktop.matches(n, roles, name) for n in self.desktop.tree())

    def click(self, node):
        x, y, w, h = node["rect"]
        self.screen.xdotool("mousemove", str(x + w // 2), str(y + h // 2), "click", "1")

    def test_the_server_stopped_and_started_again(self):
        address = self.server.address
        self.click(self.find("text", "Kivo server"))
        self.kivo.type(address)
        self.click(self.find("text", "Connection code"))
        self.kivo.type(self.server.code)
        self.kivo.key("Return")
        self.assertTrue(wait_for(lambda: self.server.asked("GET", "/api/phone/events")),
                        "the app did not sign in:\n" + self.kivo.output())

        # The Calls list as the server gave it: among its rows, calls with Reza (102).
        row = self.find("push button", "Reza Karimi, *")
        self.assertTrue(self.absent("alert", "*"), "a notice shows while all is well")

        # The server stops; Refresh says why the list cannot be had, and keeps the list.
        self.server.close()
        self.screen.xdotool("windowactivate", "--sync", self.kivo.win)
        self.kivo.key("ctrl+r")
        refused = f"Could not reach {address} (*"
        self.find("alert", refused)
        self.find("push button", "Try again")
        self.find("push button", row["name"])

        # The Connection page says so as well.
        self.click(self.find("push button", "Settings"))
        self.click(self.find("push button", "Connection"))
        self.find("label", "Not connected")
        self.find("label", refused)

        # Started again, the server does not know this device's session any more: the connect
        # screen names the server again and says that the session ended.
        self.server = LocalServer(port=self.port)
        self.find("alert", "Your session has ended. Sign in again.", timeout=90)
        field = self.find("text", "Kivo server")
        self.assertEqual(field.get("text"), address)


if __name__ == "__main__":
    unittest.main(verbosity=2)
