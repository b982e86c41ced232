#!/usr/bin/python3
"""A transfer from the real `kivo` window: signed in against the local Kivo server, its line at
the test registrar, in a call with a `kivoctl phone` peer (102). The call screen's Transfer
opens the transfer pad, whose number field has the keyboard; a colleague's name typed there
brings the colleague's suggestion, and Enter transfers to that colleague's number: the peer is
asked to call 103 (Maryam Hosseini in the sample directory) and does.

The world (registrar, server, peer, screen) is the one of the phone panel's call test."""
import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "calls"))
import place_call_window_test as placing  # noqa: E402
from harness import wait_for  # noqa: E402


class TransferFromTheWindow(placing.PlaceACallFromTheWindow):
    # Only this file's own test runs here.
    test_typing_an_extension_and_enter_rings_the_peer_and_it_hears_the_app = None

    def test_a_name_typed_in_the_transfer_pad_transfers_to_its_number(self):
        env = self.screen.env
        signed = subprocess.run([f"{placing.BIN}/kivoctl", "sign-in", "--server", self.server.address,
                                 "--code", self.server.code], env=env, capture_output=True, text=True)
        self.assertEqual(signed.returncode, 0, signed.stdout + signed.stderr)
        peer = placing.Peer(env, self.ws_url, self.peer_password, os.path.join(self.screen.tmp, "peer-heard.wav"))
        self.cleanups.insert(0, peer.close)
        self.assertTrue(wait_for(peer.registered), "the peer did not register:\n" + self.registrar.output())
        env["KIVO_TEST_MEDIA"] = "tone:660,loopback-ice"
        kivo = placing.Kivo(self.screen)
        self.cleanups.insert(0, kivo.close)

        self.dial_from_the_panel(kivo, "102")
        self.assertTrue(wait_for(lambda: peer.call("incoming", "active"), timeout=30),
                        "the peer never answered:\n" + kivo.output())

        end = wait_for(lambda: self.end_button(kivo), timeout=30, step=0.3)
        if not end:
            self.fail("the call screen never showed (the window: " + self.keep_shot(kivo) + "):\n" + kivo.output())
        ex, ey = end
        transfer = (ex - self.column_pitch(kivo), ey - placing.CONTROL_ROW)

        def refer_sent():
            return peer.find(lambda l: any(c.get("direction") == "outgoing" and c.get("remoteNumber") == "103"
                                           for c in (l.get("calls") or [])))
        # The pad's number field takes the keyboard as the pad opens.
        self.click_at(kivo, transfer)
        kivo.type("maryam")
        kivo.key("Return")
        wait_for(refer_sent, timeout=20)
        self.assertTrue(refer_sent(), "the peer was not asked to call 103 (the window: " + self.keep_shot(kivo) + "):\n"
                        + kivo.output())


if __name__ == "__main__":
    unittest.main(verbosity=2)
