#!/usr/bin/python3
"""The incoming banner in the real `kivo` with the real App, signed in to the local Kivo server
with its line at the test registrar, and a second phone (`kivoctl phone`): a call that rings
while another window has the focus shows the banner, and its Answer button, clicked with the
real mouse, answers the call on the other phone's side.
The world around Kivo (desktop, keyring, registrar, server, phones) is the desktop call test's."""
import os
import sys
import unittest

SOURCE = os.environ["KIVO_SOURCE_DIR"]
sys.path.insert(0, os.path.join(SOURCE, "tests", "core", "call_ui"))
sys.path.insert(0, os.path.join(SOURCE, "tests", "host"))
from desktop_calls_test import World, a_call, wait_for  # noqa: E402
import desktop_calls_test  # noqa: E402

# Where the ringing call's Answer button sits in the banner's 380 x 72 main row (English),
# inside the window's clear margin of 16 all round (the banner's shadow).
ANSWER = (16 + 348, 16 + 36)


class BannerWindow(unittest.TestCase):
    def setUp(self):
        self.world = World()
        self.addCleanup(self.world.close)
        self.world.sign_in()
        self.kivo = self.world.kivo()
        self.reza = self.world.phone("sip:102@kivo.test", "sip-102-secret", "Reza Karimi")
        self.d = self.world.desktop
        self.calls = desktop_calls_test.DesktopCalls("ring")
        self.calls.world, self.calls.kivo, self.calls.reza, self.calls.d = self.world, self.kivo, self.reza, self.d

    def click(self, at):
        x, y, _, _ = self.kivo.frame()
        self.calls.d_xdotool("mousemove", str(x + at[0]), str(y + at[1]), "click", "1")

    def click_until(self, at, done, attempts=4):
        """Clicks until `done` holds: the first click can come before the banner's first frame."""
        for _ in range(attempts):
            self.click(at)
            if wait_for(done, 5):
                return True
        return False

    def phase(self, call):
        return (self.calls.call_state(self.reza, call) or {}).get("phase")

    def test_the_banner_answers_a_call_that_rings_elsewhere(self):
        self.d.other_window()
        self.assertTrue(wait_for(self.kivo.unfocused), "Kivo did not learn that it lost the focus")
        call = self.calls.ring()
        self.assertTrue(wait_for(lambda: self.kivo.frame() == self.calls.banner_frame()),
                        f"no banner: {self.kivo.frame()}\n" + self.kivo.output())
        self.assertTrue(self.click_until(ANSWER, lambda: self.phase(call) == "active"),
                        "the banner's Answer did not answer:\n" + self.kivo.output())

        self.reza.send(f"hangup {call}")
        self.assertTrue(wait_for(lambda: self.phase(call) == "ended", 20))


if __name__ == "__main__":
    desktop_calls_test.own_network()
    unittest.main()
