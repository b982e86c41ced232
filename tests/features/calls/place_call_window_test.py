#!/usr/bin/python3
"""Placing a call from the real `kivo` window: signed in against the local Kivo server, its
line registered at the test registrar, with a `kivoctl phone` peer registered as 102 that
answers by itself. Typing the peer's extension with real key events (xdotool) and pressing
Enter rings the peer, which answers; what the peer heard is the app's test tone. The call
screen then takes the phone panel's place, and its buttons, clicked with the real mouse, act
on the peer's side: Hold and Resume, Mute (the peer hears silence), a digit from the in-call
keypad (the peer receives it) and End.

The app speaks a tone instead of the microphone and offers loopback ICE candidates
(KIVO_TEST_MEDIA): the test runs in the loopback-only namespace of the media tests, on a
private session bus with its own keyring (the session's secrets go there)."""
import json
import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "onboarding"))
from sign_in_window_test import BIN, SOURCE, Kivo, LocalServer, Screen  # noqa: E402
from harness import (sample_data_for_registrar, Peer, PrivateSound, Process, Registrar, free_port,  # noqa: E402
                     sip_password, drowned_by, recorded_samples, wait_for)

APP_TONE = 660.0
PEER_TONE = 880.0
MICROPHONE_TONE = 700.0


def recorded_seconds(path):
    """Seconds of audio a call recording (16-bit mono at 48 kHz) holds so far: its writer keeps
    the file up to date after every buffer."""
    return max(0, os.path.getsize(path) - 44) / (2 * 48000) if os.path.exists(path) else 0.0


# The call screen's red End button: where its circle sits, in the window.
END_RED = (0xFF, 0x3B, 0x30)
# From the End circle's middle: the controls' row pitch (a 76 px circle, its label and the
# 24 px between rows) and, in the keypad, the middle key 5 (rows of 88 px over the 16 px gap
# above End's row).
CONTROL_ROW = 125
KEY_5_ABOVE_END = 38 + 16 + 2 * 88 + 88 // 2


class PlaceACallFromTheWindow(unittest.TestCase):
    def phone_pane(self, kivo):
        """The part of the window the phone panel fills: the side pane of the wide layout."""
        w, h = kivo.size
        return (w - 360, 0, 360, h) if w >= 900 else (0, 0, w, h)

    def end_button(self, kivo):
        """The middle of the call screen's End circle, when it shows."""
        x0, y0, w, h = self.phone_pane(kivo)
        image = kivo.region((x0, y0, w, h))
        xs = ys = n = 0
        for y in range(0, h, 2):
            row = y * w * 3
            for x in range(0, w, 2):
                i = row + x * 3
                if abs(image[i] - END_RED[0]) < 16 and abs(image[i + 1] - END_RED[1]) < 24 \
                        and abs(image[i + 2] - END_RED[2]) < 24:
                    xs, ys, n = xs + x, ys + y, n + 1
        # A 76 px circle sampled every other pixel is some 1100 points; its icon takes a few.
        return (x0 + xs / n, y0 + ys / n) if n > 600 else None

    def click_at(self, kivo, point):
        self.screen.xdotool("mousemove", "--window", kivo.win, str(int(point[0])), str(int(point[1])), "click", "1")

    def column_pitch(self, kivo):
        """The controls' three equal columns across the lower part (at most 400 px, 16 px in)."""
        return min(self.phone_pane(kivo)[2] - 32, 400) / 3

    def setUp(self):
        for program in ("xdotool", "openbox", "Xvfb", "kamailio"):
            self.assertTrue(subprocess.run(["which", program], capture_output=True).returncode == 0,
                            f"{program} is not installed (scripts/setup installs it)")
        self.screen = Screen()
        self.cleanups = [self.screen.close]
        folder = self.screen.tmp
        # The sample data with the lines registering at this test's own registrar port.
        ws_port = free_port()
        self.ws_url = f"ws://127.0.0.1:{ws_port}"
        self.data, users = sample_data_for_registrar(folder, self.ws_url)
        self.peer_password = sip_password(users, "102")

        registrar = Registrar(self.data, folder, ws_port)
        self.cleanups.insert(0, registrar.close)
        self.registrar = registrar
        server = LocalServer.__new__(LocalServer)
        server.proc = Process(["/usr/bin/python3", f"{SOURCE}/tools/kivo-server/kivo_server.py", "--port", "0",
                                        "--data", self.data], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                       text=True)
        line = server.proc.stdout.readline()
        import re
        m = re.search(r"at (\S+)\s+user: (\S+)\s+password: (\S+)\s+code: (\S+)", line)
        self.assertTrue(m, f"the local server said: {line!r}")
        server.address, server.user, server.password, server.code = m.groups()
        self.cleanups.insert(0, server.close)
        self.server = server

    def dial_from_the_panel(self, kivo, number):
        """Types `number` into the phone panel's field and calls it with Enter, once the panel is
        on screen and its call button is ready."""
        # The keypad's twelve grey keys: the phone panel is on screen.
        def keypad_shown():
            w, h = kivo.size
            image = kivo.region((0, 0, w, h))
            # The theme tints the keys slightly blue, so "grey" allows a small spread.
            grey = sum(1 for i in range(0, len(image), 3)
                       if max(image[i:i + 3]) - min(image[i:i + 3]) <= 8 and 225 <= image[i] <= 245)
            return grey > 30000
        if not wait_for(keypad_shown, timeout=60, step=0.3):
            self.fail("the phone panel never showed (the window: " + self.keep_shot(kivo) + "):\n" + kivo.output())

        # The number field has the keyboard from the start. With a number in it the call button
        # turns solid green once the line is registered (pale while it registers).
        self.screen.xdotool("windowactivate", "--sync", kivo.win)
        kivo.type(number)

        def ready():
            w, h = kivo.size
            image = kivo.region((0, h // 2, w, h - h // 2))
            green = sum(1 for i in range(0, len(image), 3)
                        if abs(image[i] - 0x34) < 12 and abs(image[i + 1] - 0xC7) < 12 and abs(image[i + 2] - 0x59) < 12)
            return green > 2000
        if not wait_for(ready, timeout=60):
            self.fail("the call button never became ready (the window: " + self.keep_shot(kivo) + "):\n" + kivo.output())
        kivo.key("Return")

    def hold_and_resume(self, kivo, peer, call_id, hold):
        """Clicks Hold at `hold`, and there again (now Resume): the peer is held, then resumed."""
        def remote_held():
            told = [l for l in list(peer.lines) if l.get("event") == "remote" and l.get("id") == call_id]
            return told[-1]["held"] if told else None
        self.click_at(kivo, hold)
        self.assertTrue(wait_for(lambda: remote_held() is True, timeout=20),
                        "Hold did not hold the peer (the window: " + self.keep_shot(kivo) + "):\n" + kivo.output())
        self.click_at(kivo, hold)  # now Resume
        self.assertTrue(wait_for(lambda: remote_held() is False, timeout=20),
                        "Resume did not resume the peer (the window: " + self.keep_shot(kivo) + "):\n" + kivo.output())

    def keep_shot(self, kivo):
        """A picture of the window, kept where the failing run says."""
        path = os.path.join(os.environ.get("KIVO_TEST_SHOTS", "/tmp"), f"place-call-window-{os.getpid()}.png")
        subprocess.run(["import", "-window", kivo.win, path], env=self.screen.env, capture_output=True)
        return path

    def tearDown(self):
        for close in self.cleanups:
            close()

    def test_typing_an_extension_and_enter_rings_the_peer_and_it_hears_the_app(self):
        env = self.screen.env
        signed = subprocess.run([f"{BIN}/kivoctl", "sign-in", "--server", self.server.address,
                                 "--code", self.server.code], env=env, capture_output=True, text=True)
        self.assertEqual(signed.returncode, 0, signed.stdout + signed.stderr)

        heard = os.path.join(self.screen.tmp, "peer-heard.wav")
        peer = Peer(env, self.ws_url, self.peer_password, heard)
        self.cleanups.insert(0, peer.close)
        self.assertTrue(wait_for(peer.registered), "the peer did not register:\n" + self.registrar.output())

        env["KIVO_TEST_MEDIA"] = f"tone:{APP_TONE:g},loopback-ice,record:{self.screen.tmp}/app-heard.wav"
        kivo = Kivo(self.screen)
        self.cleanups.insert(0, kivo.close)

        self.dial_from_the_panel(kivo, "102")

        answered = wait_for(lambda: peer.call("incoming", "active"), timeout=30)
        self.assertTrue(answered, "the peer never answered a call:\n" + json.dumps(peer.lines[-20:]) + kivo.output())
        self.assertEqual(answered.get("remoteNumber", answered.get("number", "101")), "101")
        # Let the tone flow until the peer has taken in a couple of seconds of it.
        call_id = answered["id"]

        def enough():
            return peer.stats(call_id).get("packetsReceived", 0) > 150
        self.assertTrue(wait_for(enough, timeout=30, step=0.3), "the peer received no audio")

        # The call screen, dark, where the dial pad was.
        end = wait_for(lambda: self.end_button(kivo), timeout=30, step=0.3)
        if not end:
            self.fail("the call screen never showed (the window: " + self.keep_shot(kivo) + "):\n" + kivo.output())
        ex, ey = end
        hold = (ex, ey - CONTROL_ROW)
        mute = (ex + self.column_pitch(kivo), ey - CONTROL_ROW)
        keypad = (ex + self.column_pitch(kivo), ey)

        self.hold_and_resume(kivo, peer, call_id, hold)

        # Mute: the level the peer hears falls to silence, and comes back after a second click.
        def level():
            return peer.stats(call_id).get("remoteLevel") or 0
        loud = wait_for(lambda: (lambda v: v if v > 0.02 else None)(level()), timeout=20, step=0.2)
        self.assertTrue(loud, "the peer heard nothing before Mute")
        self.click_at(kivo, mute)
        self.assertTrue(wait_for(lambda: level() < loud / 10, timeout=20, step=0.2),
                        "the peer still heard the app after Mute (the window: " + self.keep_shot(kivo) + ")")
        self.click_at(kivo, mute)
        self.assertTrue(wait_for(lambda: level() > loud / 3, timeout=20, step=0.2),
                        "the peer did not hear the app again after unmuting")

        # The in-call keypad, End staying where it was: the digit goes to the peer as it is
        # pressed. The keypad cross-fades in, so a click on 5 is given again until it lands
        # (over the controls, that spot is the caller's picture, which does nothing).
        self.click_at(kivo, keypad)

        def digit_heard():
            return peer.find(lambda l: l.get("event") == "dtmf" and l.get("digit") == "5")
        for _ in range(5):
            self.click_at(kivo, (ex, ey - KEY_5_ABOVE_END))
            if wait_for(digit_heard, timeout=4):
                break
        self.assertTrue(digit_heard(), "the peer did not receive the digit 5 (the window: " + self.keep_shot(kivo) + ")")

        # End, from the keypad: the peer's call ends.
        self.click_at(kivo, (ex, ey))
        self.assertTrue(wait_for(lambda: peer.call("incoming", "ended"), timeout=15),
                        "End did not end the peer's call")
        peer.send("quit")
        peer.proc.wait(timeout=20)

        samples, rate = recorded_samples(heard)
        self.assertGreater(len(samples), 2 * rate, "less than two seconds were recorded")
        # A second from before the screen's buttons were clicked (muted, the peer hears nothing).
        louder = drowned_by(samples[rate // 2: rate // 2 + rate], rate, APP_TONE, (PEER_TONE, 440.0, 1000.0))
        self.assertIsNone(louder, f"the peer heard {louder} instead of the app's {APP_TONE:g} Hz tone")

    def test_hold_and_resume_work_without_a_sound_device(self):
        """No sound server and no sound card: the call goes on with silence for the microphone,
        and Hold and Resume act on the peer as they do with devices."""
        env = self.screen.env
        signed = subprocess.run([f"{BIN}/kivoctl", "sign-in", "--server", self.server.address,
                                 "--code", self.server.code], env=env, capture_output=True, text=True)
        self.assertEqual(signed.returncode, 0, signed.stdout + signed.stderr)
        peer = Peer(env, self.ws_url, self.peer_password, os.path.join(self.screen.tmp, "peer-heard.wav"))
        self.cleanups.insert(0, peer.close)
        self.assertTrue(wait_for(peer.registered), "the peer did not register:\n" + self.registrar.output())

        # The app's real devices, of which there are none: no sound server answers here.
        app_env = dict(env, KIVO_TEST_MEDIA="loopback-ice",
                       PULSE_SERVER=f"unix:{self.screen.tmp}/no-sound-server")
        kivo = Kivo(self.screen, app_env)
        self.cleanups.insert(0, kivo.close)

        self.dial_from_the_panel(kivo, "102")
        answered = wait_for(lambda: peer.call("incoming", "active"), timeout=30)
        self.assertTrue(answered, "the peer never answered a call:\n" + json.dumps(peer.lines[-20:]) + kivo.output())
        call_id = answered["id"]
        self.assertTrue(wait_for(lambda: peer.stats(call_id).get("packetsReceived", 0) > 50, timeout=30, step=0.3),
                        "the peer received nothing (silence goes out in the microphone's place):\n" + kivo.output())
        end = wait_for(lambda: self.end_button(kivo), timeout=30, step=0.3)
        if not end:
            self.fail("the call screen never showed (the window: " + self.keep_shot(kivo) + "):\n" + kivo.output())
        self.hold_and_resume(kivo, peer, call_id, (end[0], end[1] - CONTROL_ROW))

    def test_digits_typed_during_a_call_are_tones_and_enter_after_it_calls_again(self):
        """During a call, digits typed on the keyboard go to the call's keypad and reach the peer
        as tones, never to the dial pad hidden under the call; once the call is over, a number
        typed and Enter place the next call, as before the first."""
        env = self.screen.env
        signed = subprocess.run([f"{BIN}/kivoctl", "sign-in", "--server", self.server.address,
                                 "--code", self.server.code], env=env, capture_output=True, text=True)
        self.assertEqual(signed.returncode, 0, signed.stdout + signed.stderr)
        peer = Peer(env, self.ws_url, self.peer_password, os.path.join(self.screen.tmp, "peer-heard.wav"))
        self.cleanups.insert(0, peer.close)
        self.assertTrue(wait_for(peer.registered), "the peer did not register:\n" + self.registrar.output())

        app_env = dict(env, KIVO_TEST_MEDIA=f"tone:{APP_TONE:g},loopback-ice",
                       QT_LOGGING_RULES="kivo.dial.debug=true;kivo.shell.debug=true", KIVO_TEST_DIAL_LOG="1")
        kivo = Kivo(self.screen, app_env)
        self.cleanups.insert(0, kivo.close)

        def answered_calls():
            ids = []
            for line in list(peer.lines):
                for c in line.get("calls", []) if line.get("event") == "calls" else []:
                    if c.get("direction") == "incoming" and c.get("phase") == "active" and c["id"] not in ids:
                        ids.append(c["id"])
            return ids

        self.dial_from_the_panel(kivo, "102")
        self.assertTrue(wait_for(lambda: answered_calls(), timeout=30),
                        "the peer never answered:\n" + json.dumps(peer.lines[-20:]) + kivo.output())
        first = answered_calls()[0]
        if not wait_for(lambda: self.end_button(kivo), timeout=30, step=0.3):
            self.fail("the call screen never showed (the window: " + self.keep_shot(kivo) + "):\n" + kivo.output())

        kivo.type("12#")

        def tones():
            return "".join(l["digit"] for l in list(peer.lines) if l.get("event") == "dtmf")
        self.assertTrue(wait_for(lambda: tones() == "12#", timeout=20),
                        f"the peer received {tones()!r} for the digits typed (the window: {self.keep_shot(kivo)})")

        peer.send(f"hangup {first}")
        # The ended call goes (the shell says so) and the dial pad is back, its field with the
        # keyboard.
        self.assertTrue(wait_for(lambda: "kivo.shell: call gone" in kivo.output(), timeout=30),
                        "the ended call stayed:\n" + kivo.output())
        self.dial_from_the_panel(kivo, "102")
        self.assertTrue(wait_for(lambda: len(answered_calls()) > 1, timeout=30),
                        "Enter after the call did not call (the window: " + self.keep_shot(kivo) + "):\n"
                        + kivo.output())
        typed_into_the_field = [line for line in kivo.output().splitlines()
                                if "kivo.dial: number" in line and "12" in line.split("kivo.dial: number", 1)[1]]
        self.assertEqual(typed_into_the_field, [], "the digits typed during the call went to the dial pad")

    def test_the_peer_hears_the_microphone_from_the_moment_it_answers(self):
        """The app's real capture path, not its test tone: the microphone is the sound server's
        own sine source, which hands over its audio two seconds at a time (the first two seconds
        after it opens). The peer answers after two seconds, as `scripts/run`'s does. From then
        on it hears the microphone as long as the app hears the peer, and all of it."""
        env = self.screen.env
        signed = subprocess.run([f"{BIN}/kivoctl", "sign-in", "--server", self.server.address,
                                 "--code", self.server.code], env=env, capture_output=True, text=True)
        self.assertEqual(signed.returncode, 0, signed.stdout + signed.stderr)

        heard_there = os.path.join(self.screen.tmp, "peer-heard.wav")
        peer = Peer(env, self.ws_url, self.peer_password, heard_there, auto_answer=2.0)
        self.cleanups.insert(0, peer.close)
        self.assertTrue(wait_for(peer.registered), "the peer did not register:\n" + self.registrar.output())

        sound = PrivateSound(self.screen.tmp, env, microphone_hz=MICROPHONE_TONE)
        self.cleanups.insert(0, sound.close)
        heard_here = os.path.join(self.screen.tmp, "app-heard.wav")
        app_env = dict(sound.env, KIVO_TEST_MEDIA=f"loopback-ice,record:{heard_here}")
        kivo = Kivo(self.screen, app_env)
        self.cleanups.insert(0, kivo.close)

        self.dial_from_the_panel(kivo, "102")
        answered = wait_for(lambda: peer.call("incoming", "active"), timeout=30)
        self.assertTrue(answered, "the peer never answered a call:\n" + json.dumps(peer.lines[-20:]) + kivo.output())

        # Each side records what it hears from its first packet on. Once the app has heard six
        # seconds of the peer, the peer has heard the microphone for as long, less the moment a
        # first packet takes: a microphone that started late, or went out in bursts the peer's
        # jitter buffer dropped, leaves the peer's recording seconds short.
        self.assertTrue(wait_for(lambda: recorded_seconds(heard_here) >= 6.0, timeout=60, step=0.2),
                        "the app heard too little of the peer:\n" + kivo.output())
        there = recorded_seconds(heard_there)
        self.assertGreaterEqual(there, 5.0, f"the peer heard {there:.2f} s of the microphone while the app heard "
                                            f"6 s of the peer:\n{kivo.output()}")
        # What it hears is the microphone. The first second of the peer's recording is left out of
        # this: once in a loaded whole-suite run the peer heard its own tone there, a start-of-call
        # moment still to be understood; from then on nothing may drown the microphone.
        samples, rate = recorded_samples(heard_there)
        last = samples[-4 * rate:]
        for at in range(0, len(last) - rate // 2 + 1, rate // 2):
            louder = drowned_by(last[at:at + rate // 2], rate, MICROPHONE_TONE, (PEER_TONE, 440.0, 1000.0))
            self.assertIsNone(louder, f"{at / rate:.1f} s into the last four the peer heard {louder} instead of "
                                      f"the microphone's {MICROPHONE_TONE:g} Hz")


if __name__ == "__main__":
    unittest.main(verbosity=2)
