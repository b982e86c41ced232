#!/usr/bin/python3
"""The menus' shortcuts, type-to-dial and the global search in the real `kivo` window, signed in
to the local Kivo server, with real key events (xdotool) on an Xvfb screen with a window
manager: Ctrl+2 shows Contacts, a digit typed with nothing focused goes to the dial pad, Ctrl+K
opens the search, a colleague's name finds them first under "Contacts", Enter opens them and
Escape closes the search.

What the shell did is read from its debug lines (category kivo.shell), which say the sections
shown, the dial characters, the search's results and the row chosen."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "onboarding"))
from sign_in_window_test import Kivo, LocalServer, Screen, gallery, wait_for  # noqa: E402


class ShortcutsInTheWindow(unittest.TestCase):
    def setUp(self):
        self.server = LocalServer()
        self.screen = Screen()
        self.screen.env["QT_LOGGING_RULES"] = "kivo.shell.debug=true"
        self.shots = os.path.join(self.screen.tmp, "gallery")
        os.mkdir(self.shots)
        self.kivo = None

    def tearDown(self):
        if self.kivo:
            self.kivo.close()
        self.screen.close()
        self.server.close()

    def sign_in(self):
        kivo = self.kivo = Kivo(self.screen)
        self.assertTrue(wait_for(kivo.brand_colour), "the connect screen did not appear:\n" + kivo.output())
        _, items = gallery("code-mode", kivo.size, self.shots)
        kivo.click(items["serverField"])
        kivo.type(self.server.address)
        kivo.click(items["codeField"])
        kivo.type(self.server.code)
        kivo.key("Return")
        self.assertTrue(wait_for(lambda: not kivo.brand_colour()), "still on the connect screen")
        self.assertTrue(wait_for(lambda: self.server.asked("GET", "/api/phone/events")),
                        "the signed-in app did not follow the server's events:\n" + kivo.output())
        return kivo

    def lines(self, kivo, since=0):
        return [line.split("kivo.shell: ", 1)[-1] for line in kivo.output().splitlines()[since:]
                if "kivo.shell" in line or line.startswith(("show ", "dial ", "search"))]

    def said(self, kivo, text, timeout=10):
        return wait_for(lambda: any(text in line for line in self.lines(kivo)), timeout=timeout)

    def count(self, kivo, text):
        return sum(1 for line in self.lines(kivo) if line.startswith(text))

    def test_shortcuts_type_to_dial_and_search(self):
        kivo = self.sign_in()
        self.screen.xdotool("windowactivate", "--sync", kivo.win)
        log = lambda: "\n".join(self.lines(kivo))  # noqa: E731

        kivo.key("ctrl+2")
        self.assertTrue(self.said(kivo, "show AppSection.contacts"), "Ctrl+2 did not show Contacts:\n" + log())

        kivo.key("5")
        self.assertTrue(self.said(kivo, "dial 5"), "the 5 did not reach the dial pad:\n" + log())

        kivo.key("ctrl+k")
        self.assertTrue(self.said(kivo, "search opened"), "Ctrl+K did not open the search:\n" + log())
        kivo.type("Reza")
        self.assertTrue(self.said(kivo, "search Reza -> Contacts: Reza Karimi"),
                        "the colleague is not first under Contacts:\n" + log())
        kivo.key("Return")
        self.assertTrue(self.said(kivo, "search choose Reza Karimi"), "Enter did not open the colleague:\n" + log())

        # Escape closes the search (opened again if choosing the colleague closed it).
        if self.count(kivo, "search closed") == self.count(kivo, "search opened"):
            kivo.key("ctrl+k")
            self.assertTrue(wait_for(lambda: self.count(kivo, "search opened") == 2), "the search did not open again")
        closed = self.count(kivo, "search closed")
        kivo.key("Escape")
        self.assertTrue(wait_for(lambda: self.count(kivo, "search closed") > closed),
                        "Escape did not close the search:\n" + log())


if __name__ == "__main__":
    unittest.main(verbosity=2)
