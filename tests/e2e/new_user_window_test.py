#!/usr/bin/python3
"""A new user's first run of the real `kivo`, driven only with real mouse and key events
(xdotool) on a desktop of the test's own: Xvfb with openbox, a private session bus with a
throwaway keyring, a notification server (fake_notifications.py) and the accessibility bus, a
sound server whose speaker plays into nothing, the local Kivo server with its sample data, the
test registrar with its media relay (rtpengine), and a `kivoctl phone` on Reza's line (102).

From no session at all: sign in with the code the server printed; see the sample history under
Calls; call the peer, which hears the app, and hold, resume and hang up from the call screen;
with another window focused, answer a call from the banner and end it; miss a call, then call
back from its notification; play the new voicemail; send a chat message; switch the window to
Persian and back; sign out; quit.

Controls are found where a screen reader finds them (the accessibility bus); what the app did is
read from its own debug lines, the server's requests, the registrar's log and the peer's lines.
A picture of the whole screen is taken at every step, numbered, into KIVO_E2E_SHOTS (the build's
e2e-shots folder under ctest). The app speaks a tone instead of the microphone and offers
loopback ICE candidates (KIVO_TEST_MEDIA), so the test runs in the loopback-only namespace of
the media tests."""
import json
import os
import re
import shutil
import subprocess
import sys
import unittest
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
TESTS = os.path.dirname(HERE)
for part in (("features", "onboarding"), ("features", "shell"), ("core", "call_ui"), ("support",)):
    sys.path.insert(0, os.path.join(TESTS, *part))
from sign_in_window_test import BIN, SOURCE, Kivo, LocalServer, Screen  # noqa: E402
from accessibility_window_test import AccessibleDesktop  # noqa: E402
from desktop_calls_test import Lines  # noqa: E402
from harness import (Peer, PrivateSound, Registrar, RtpEngine, focus_other_window, free_port,  # noqa: E402
                     drowned_by, recorded_samples, sample_data_for_registrar, sip_password, wait_for)

APP_TONE = 660.0
PEER_TONE = 880.0
USER = "Sara Ahmadi"
CHAT = "Hello from the first run"
# The ringing call's banner: a 380 x 72 row in a clear margin of 16 all round (its shadow).
BANNER_SIZE = (380 + 32, 72 + 32)

with open(os.path.join(SOURCE, "app", "core", "l10n", "fa_table.json"), encoding="utf-8") as f:
    PERSIAN = dict(json.load(f))


class NewUserRun(unittest.TestCase):
    def setUp(self):
        for program in ("xdotool", "openbox", "Xvfb", "kamailio", "rtpengine", "pulseaudio", "import",
                        "gnome-keyring-daemon"):
            self.assertTrue(shutil.which(program), f"{program} is not installed (scripts/setup installs it)")
        self.shots = os.environ.get("KIVO_E2E_SHOTS") or os.path.join(BIN, "..", "e2e-shots")
        shutil.rmtree(self.shots, ignore_errors=True)
        os.makedirs(self.shots)
        self.step_number = 0
        self.kivo = None

        self.screen = Screen()
        self.addCleanup(self.screen.close)
        folder = self.screen.tmp
        self.ws_url = f"ws://127.0.0.1:{free_port()}"
        data, users = sample_data_for_registrar(folder, self.ws_url)
        self.relay = RtpEngine(folder)
        self.addCleanup(self.relay.close)
        self.registrar = Registrar(data, folder, int(self.ws_url.rsplit(":", 1)[1]), relay=self.relay)
        self.addCleanup(self.registrar.close)
        self.server = LocalServer(data)
        self.addCleanup(self.server.close)

        self.desktop = AccessibleDesktop(self.screen)
        self.addCleanup(self.desktop.close)
        self.sound = PrivateSound(folder, self.desktop.env)
        self.addCleanup(self.sound.close)
        self.env = dict(self.sound.env,
                        QT_LOGGING_RULES=";".join(f"kivo.{c}.debug=true" for c in
                                                  ("shell", "navigation", "recents", "inbox", "root", "window")),
                        KIVO_TEST_MEDIA=f"tone:{APP_TONE:g},loopback-ice")
        self.notifications = Lines(["/usr/bin/python3", os.path.join(TESTS, "core", "call_ui", "fake_notifications.py")],
                                   self.env)
        self.addCleanup(self.notifications.stop)
        self.assertTrue(self.notifications.wait(lambda l: l.get("ready")), "the notification server did not start")

        self.heard = os.path.join(folder, "peer-heard.wav")
        self.peer = Peer(self.env, self.ws_url, sip_password(users, "102"), self.heard, tone=PEER_TONE)
        self.addCleanup(self.peer.close)
        self.assertTrue(wait_for(self.peer.registered, 30), "the peer did not register:\n" + self.registrar.output())

    # --- what the user sees and does ------------------------------------------------------------
    def step(self, name):
        """A numbered picture of the whole screen, as the user sees it after a step."""
        self.step_number += 1
        path = os.path.join(self.shots, f"{self.step_number:02d}-{name}.png")
        subprocess.run(["import", "-window", "root", path], env=self.screen.env, capture_output=True)
        return path

    def output(self):
        return self.kivo.output()[-4000:] if self.kivo else ""

    def keep_log(self):
        """The app's whole log beside the pictures."""
        with open(os.path.join(self.shots, "kivo.log"), "w") as f:
            f.write(self.kivo.output())

    def said(self, text, timeout=30, since=0):
        return wait_for(lambda: text in self.kivo.output()[since:], timeout=timeout)

    def mark(self):
        """Where the app's log stands now: `said(..., since=mark)` looks only at what follows."""
        return len(self.kivo.output())

    def find(self, roles, name, within=None, timeout=30):
        """The first showing control of one of `roles` named `name`, once it stands still."""
        found, seen = self.desktop.steady(roles, name, within, timeout)
        if not found:
            self.fail(f"no {roles} named {name!r} (the screen: {self.step('missing')}); the window holds:\n  "
                      + self.desktop.listing(seen) + "\n" + self.output())
        return found[0]

    def click(self, node):
        x, y, w, h = node["rect"]
        self.screen.xdotool("mousemove", str(x + w // 2), str(y + h // 2), "click", "1")

    def key(self, *keys):
        self.kivo.key(*keys)

    def type(self, text):
        self.kivo.type(text)

    def window_frame(self):
        """Where Kivo's window is, and its size. Qt may give it a new X window when its flags
        change on the way into or out of the banner: the old one gone, it is looked up again."""
        try:
            shape = self.screen.xdotool("getwindowgeometry", "--shell", self.kivo.win)
        except AssertionError:
            self.kivo.win = wait_for(self.kivo.find_window) or self.kivo.win
            shape = self.screen.xdotool("getwindowgeometry", "--shell", self.kivo.win)
        g = {k: int(v) for k, v in (line.split("=") for line in shape.splitlines()) if k != "SCREEN"}
        return g["X"], g["Y"], g["WIDTH"], g["HEIGHT"]

    def focus_kivo(self):
        """Brings Kivo's window forward with the keyboard's focus, as a click on it in a task
        bar would, once the app itself knows it has the focus."""
        # Qt may have given the window a new X window on its way out of the banner.
        self.kivo.win = wait_for(self.kivo.find_window) or self.kivo.win
        self.screen.xdotool("windowactivate", "--sync", self.kivo.win)
        if not wait_for(lambda: self.screen.xdotool("getactivewindow") == self.kivo.win and self.active_said(), 15):
            self.fail(f"Kivo did not get the focus (the screen: {self.step('unfocused')})")

    def active_said(self):
        said = re.findall(r"kivo\.window: active (true|false)", self.kivo.output())
        return said[-1] == "true" if said else None

    # --- the peer -----------------------------------------------------------------------------
    def peer_calls(self):
        return {c["id"] for line in list(self.peer.lines) if line.get("event") == "calls" for c in line["calls"]}

    def new_peer_call(self, known, direction, phases):
        def found():
            for line in reversed(list(self.peer.lines)):
                for c in line.get("calls", []) if line.get("event") == "calls" else []:
                    if c["id"] not in known and c["direction"] == direction and c["phase"] in phases:
                        return c
            return None
        return wait_for(found, 30)

    def phase(self, call_id):
        return (self.peer.state(call_id) or {}).get("phase")

    def ring_kivo(self):
        """The peer calls Sara (101); gives the call once it rings at Kivo."""
        known = self.peer_calls()
        self.peer.send("call 101")
        call = self.new_peer_call(known, "outgoing", ("ringing", "ended"))
        self.assertTrue(call and call["phase"] == "ringing", f"Kivo's line did not ring: {call}\n" + self.output())
        return call["id"]

    # --- the run ------------------------------------------------------------------------------
    def test_a_new_users_first_run(self):
        self.sign_in_with_the_printed_code()
        self.calls_show_the_sample_history()
        self.call_talk_hold_resume_hang_up()
        self.answer_from_the_banner_and_end()
        self.miss_a_call_and_call_back_from_its_notification()
        self.play_the_new_voicemail()
        self.send_a_chat_message()
        self.switch_to_persian_and_back()
        self.sign_out()
        self.quit()
        self.peer_heard_the_app()
        self.no_qml_warnings()

    def sign_in_with_the_printed_code(self):
        self.kivo = Kivo(self.screen, self.env)
        self.addCleanup(self.kivo.close)
        self.addCleanup(self.keep_log)
        server_field = self.find("text", "Kivo server")
        self.step("connect-screen")
        self.click(server_field)
        self.type(self.server.address)
        self.click(self.find("text", "Connection code"))
        self.type(self.server.code)
        self.step("code-typed")
        self.key("Return")
        self.assertTrue(wait_for(lambda: self.server.asked("POST", "/api/phone/provision")), "no code was sent")
        self.assertTrue(wait_for(lambda: self.server.asked("GET", "/api/phone/events"), 30),
                        "the signed-in app did not follow the server's events:\n" + self.output())
        self.assertTrue(self.said("kivo.shell: layout wide"), "the shell did not come up:\n" + self.output())

    def calls_show_the_sample_history(self):
        self.focus_kivo()
        self.key("ctrl+1")
        self.assertTrue(self.said("show AppSection.recents"), "Ctrl+1 did not show the Calls:\n" + self.output())
        # The sample history: Reza's internal call among them.
        self.find("push button", "Reza Karimi, *")
        self.step("calls")
        self.assertTrue(wait_for(lambda: self.registrar.registrations("101") > 0, 30),
                        "Kivo's line did not register:\n" + self.registrar.output())

    def call_talk_hold_resume_hang_up(self):
        known = self.peer_calls()
        self.click(self.find("text", "Enter a number"))
        self.type("102")
        self.key("Return")
        call = self.new_peer_call(known, "incoming", ("active",))
        self.assertTrue(call, "the peer did not answer a call from Kivo:\n" + json.dumps(self.peer.lines[-10:])
                        + self.output())
        self.assertEqual(call.get("remoteNumber"), "101")
        self.assertTrue(self.said("kivo.shell: call shown"), "the call screen did not show")

        # Talk: the peer hears the app's tone.
        self.assertTrue(wait_for(lambda: (self.peer.stats(call["id"]).get("remoteLevel") or 0) > 0.02, 30, 0.3),
                        "the peer heard nothing from the app")
        self.step("in-call")

        self.click(self.find("push button", "Hold"))
        self.assertTrue(wait_for(lambda: self.peer.held_by_far_end(call["id"]) is True, 20), "Hold did not hold the peer")
        self.step("on-hold")
        self.click(self.find("push button", "Resume"))
        self.assertTrue(wait_for(lambda: self.peer.held_by_far_end(call["id"]) is False, 20), "Resume did not resume")

        mark = self.mark()
        self.click(self.find("push button", "End"))
        self.assertTrue(wait_for(lambda: self.phase(call["id"]) == "ended", 20), "End did not end the peer's call")
        self.assertTrue(self.said("kivo.shell: call gone", since=mark), "the call screen stayed")
        self.step("hung-up")

    def answer_from_the_banner_and_end(self):
        before = self.window_frame()
        other = focus_other_window(self.screen.dpy)
        self.addCleanup(other.destroy)
        self.assertTrue(wait_for(lambda: self.active_said() is False), "Kivo did not learn that it lost the focus")
        call = self.ring_kivo()
        if not wait_for(lambda: self.window_frame()[2:] == BANNER_SIZE, 20):
            self.fail(f"no banner: the window is {self.window_frame()} (the screen: {self.step('no-banner')})")
        banner = self.window_frame()
        # The picture once the banner shows its call (its Answer button is there to be read).
        answer = self.find("push button", "Answer", within=banner)
        self.step("banner")
        # The first click may come before the banner's first frame: given again until it lands.
        for _ in range(4):
            self.click(answer)
            if wait_for(lambda: self.phase(call) == "active", 5):
                break
            answer = self.find("push button", "Answer", within=banner)
        self.assertEqual(self.phase(call), "active", "the banner's Answer did not answer:\n" + self.output())
        self.step("answered-in-banner")

        self.click(self.find("push button", "Hang up", within=self.window_frame()))
        self.assertTrue(wait_for(lambda: self.phase(call) == "ended", 20), "Hang up did not end the call")
        self.assertTrue(wait_for(lambda: self.window_frame() == before, 20),
                        f"the window did not come back from the banner: {self.window_frame()} != {before}")
        self.step("banner-gone")

    def miss_a_call_and_call_back_from_its_notification(self):
        call = self.ring_kivo()
        self.assertTrue(wait_for(lambda: self.window_frame()[2:] == BANNER_SIZE, 20), "no banner for the second call")
        self.peer.send(f"hangup {call}")
        self.assertTrue(wait_for(lambda: self.phase(call) == "ended", 20), "the peer could not give up its call")
        note = wait_for(lambda: next((n for n in list(self.notifications.lines) if n.get("summary") == "Missed call"),
                                     None), 15)
        self.assertTrue(note, "no missed-call notification:\n" + self.output())
        self.assertEqual(note["body"], "Reza Karimi · 102")
        self.assertIn("Call back", note["actions"])
        self.step("missed-call")

        # The notification's "Call back" button, as the notification server reports its press.
        known = self.peer_calls()
        self.notifications.send(f"invoke {note['id']} KIVO_CALL_BACK")
        back = self.new_peer_call(known, "incoming", ("active",))
        self.assertTrue(back, "the call back did not reach the peer:\n" + self.output())
        self.assertEqual(back.get("remoteNumber"), "101")
        self.step("called-back")
        # The call goes on in the banner, or in the window when that came forward.
        self.click(self.find("push button", ("End", "Hang up"), within=self.window_frame()))
        self.assertTrue(wait_for(lambda: self.phase(back["id"]) == "ended", 20), "the call back did not end")
        self.assertTrue(wait_for(lambda: self.window_frame()[2:] != BANNER_SIZE, 20), "the banner stayed")

    def play_the_new_voicemail(self):
        self.focus_kivo()
        self.key("ctrl+k")
        self.assertTrue(self.said("search opened"), "Ctrl+K did not open the search:\n" + self.output())
        self.type("7654321")
        self.assertTrue(self.said("search 7654321 -> Voicemail: 09127654321"),
                        "the search did not find the voicemail:\n" + self.output())
        mark = self.mark()
        self.key("Return")
        self.assertTrue(self.said("show AppSection.voicemail", since=mark), "the Inbox did not open:\n" + self.output())
        badge = re.findall(r"kivo\.shell: inbox badge (\d+)", self.kivo.output())
        self.assertTrue(badge, "the Inbox badge was never counted")
        plays, seen = self.desktop.steady("push button", "Play")
        self.assertTrue(plays, "no voicemail to play:\n  " + self.desktop.listing(seen))
        self.click(min(plays, key=lambda n: n["rect"][1]))

        def reported():
            return [json.loads(r.get("body") or "{}").get("action") for r in self.server.requests()
                    if r["method"] == "POST" and r["path"] == "/api/phone/voicemails"]
        self.assertTrue(wait_for(lambda: reported() == ["listened", "mark_read"], 20),
                        f"the voicemail was not reported heard: {reported()}\n" + self.output())
        self.assertTrue(self.said(f"inbox badge {int(badge[-1]) - 1}", since=mark), "the Inbox badge did not fall")
        self.step("voicemail-playing")

    def send_a_chat_message(self):
        mark = self.mark()
        self.key("ctrl+k")
        self.assertTrue(self.said("search opened", since=mark), "Ctrl+K did not open the search")
        self.type("sync")
        self.assertTrue(self.said("search sync -> Chats: Reza Karimi", since=mark),
                        "the search did not find the chat:\n" + self.output())
        self.key("Return")
        self.assertTrue(self.said("chat composer focused conv-1", since=mark), "the chat did not open:\n" + self.output())
        self.type(CHAT)
        self.key("Return")

        def sent():
            return [json.loads(r.get("body") or "{}") for r in self.server.requests()
                    if r["method"] == "POST" and r["path"] == "/api/phone/inbox/messages"]
        self.assertTrue(wait_for(sent, 20), "nothing was sent:\n" + self.output())
        self.assertEqual(sent(), [{"conversation": "conv-1", "body": CHAT}])
        self.step("chat-sent")

    def switch_to_persian_and_back(self):
        for language, tr, wanted, said in (("fa", lambda t: t, "فارسی", "interface fa all right to left"),
                                           ("en", lambda t: PERSIAN[t], "English", "interface en all left to right")):
            mark = self.mark()
            self.click(self.find("push button", tr("Settings")))
            self.click(self.find("push button", tr("Display and language")))
            self.click(self.find("push button", tr("Language")))
            self.click(self.find(("list item", "push button", "menu item", "label", "static"), wanted))
            self.assertTrue(self.said(said, since=mark), f"picking {wanted} did not rebuild the window:\n" + self.output())
            # The window is built anew in the language, on the settings.
            self.find("push button", PERSIAN["Display and language"] if language == "fa" else "Display and language")
            self.step(f"language-{language}")

    def sign_out(self):
        self.click(self.find("push button", "Settings"))
        # The account page opens from the account's row at the top of the settings (the
        # sidebar's account chip, named the same, lies below it).
        self.find("push button", USER)
        rows, _ = self.desktop.steady("push button", USER)
        self.click(min(rows, key=lambda n: n["rect"][1]))
        # "Sign Out" ends the page, below the fold: the wheel brings it into the window.
        x, y, w, h = self.window_frame()
        for _ in range(20):
            if any(self.desktop.matches(n, "push button", "Sign Out") for n in self.desktop.tree()):
                break
            # Over the page, on the content card between the sidebar and the phone pane.
            self.screen.xdotool("mousemove", str(x + w * 45 // 100), str(y + h // 2), "click", "5")
        self.click(self.find("push button", "Sign Out"))
        choice, _ = self.desktop.steady(("push button", "menu item", "list item"), "Sign Out of This Device", timeout=5)
        if choice:
            self.step("sign-out-choice")
            self.click(choice[0])
        confirm = self.find("push button", "Sign out")
        self.step("sign-out-confirm")
        self.click(confirm)
        self.find("text", "Kivo server")
        self.assertTrue(wait_for(lambda: self.server.asked("POST", "/api/phone/logout"), 20),
                        "the server was not told of the sign-out")
        self.step("signed-out")

    def quit(self):
        self.focus_kivo()
        self.key("ctrl+q")
        self.assertTrue(wait_for(lambda: self.kivo.proc.poll() is not None, 20), "Ctrl+Q did not end Kivo")
        self.assertEqual(self.kivo.proc.returncode, 0, self.output())

    def no_qml_warnings(self):
        """The whole run left no warning of the views in the app's log (binding loops, errors in
        bindings, items made outside the scene)."""
        warnings = [line for line in self.kivo.output().splitlines()
                    if re.match(r"(qrc:|file:)\S+: ", line) or line.startswith("QQmlComponent:")]
        self.assertEqual(warnings, [], "the views warned during the run")

    def peer_heard_the_app(self):
        """What the peer recorded of the first call: the app's tone above its own and others."""
        self.peer.send("quit")
        self.peer.proc.wait(timeout=20)
        samples, rate = recorded_samples(self.heard)
        self.assertGreater(len(samples), 2 * rate, "less than two seconds were recorded")
        louder = drowned_by(samples[rate // 2: rate // 2 + rate], rate, APP_TONE, (PEER_TONE, 440.0, 1000.0))
        self.assertIsNone(louder, f"the peer heard {louder} instead of the app's {APP_TONE:g} Hz tone")


if __name__ == "__main__":
    unittest.main(verbosity=2)
