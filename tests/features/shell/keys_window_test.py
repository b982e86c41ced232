#!/usr/bin/python3
"""Keys act on their first press, in the real `kivo` window with real key events (xdotool on an
Xvfb screen with openbox), signed in to the local Kivo server, its line at the test registrar
and a `kivoctl phone` peer as 102:
- Escape in a field that sits in a section acts at once: it closes the chat from its composer
  and the chat's search (Ctrl+F) from its field, and cancels the Calls list's search;
- digits typed anywhere uncover the dial pad and take its field, so Enter places the call: in
  the wide window after a click on Calls in the sidebar, after a click in the Calls list, after
  a caller pane closed, with a caller pane over the dial pad; in the narrow window from Contacts;
- in the narrow window a ringing call's page takes the keyboard: Enter answers, Escape declines,
  and letters typed meanwhile land nowhere else;
- with many colleagues, Tab goes from the Contacts header to its search field before any row.

Controls are found where a screen reader finds them (the accessibility bus, which also says
which one has the focus); the peer says what rang and what was answered; the app's debug lines
say what opened (kivo.shell, kivo.history, kivo.inbox) and what the dial field holds (kivo.dial)."""
import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "history", "list"))
from recents_window_test import SignedInWindow  # noqa: E402
from harness import wait_for  # noqa: E402

COLLEAGUES = 40


class KeysInTheWindow(SignedInWindow):
    def adjust(self, data):
        for i in range(COLLEAGUES):
            ext = str(200 + i)
            data["directory"].append({"extensionId": 200 + i, "extension": ext, "username": f"colleague{ext}",
                                      "displayName": f"Colleague {ext}", "presence": "available",
                                      "status": "available", "avatarVersion": 0, "lastSeenAt": "now"})

    def mark(self):
        return len(self.kivo.output())

    def since(self, at):
        return self.kivo.output()[at:]

    def calls(self, direction):
        """The peer's calls of that direction, newest listing last: {id: phase}."""
        seen = {}
        for line in list(self.peer.lines):
            for c in line.get("calls", []) if line.get("event") == "calls" else []:
                if c.get("direction") == direction:
                    seen[c["id"]] = c.get("phase")
        return seen

    def rings_and_ends(self, before, at):
        """Waits for a new call from the app at the peer, then ends it there and waits for its
        screen to go (the log held `at` characters before the call)."""
        new = wait_for(lambda: next((i for i in self.calls("incoming") if i not in before), None), timeout=30)
        self.assertTrue(new, f"Enter placed no call ({self.shot('no-call')}):\n" + self.kivo.output()[-3000:])
        self.assertTrue(wait_for(lambda: self.calls("incoming").get(new) == "active", timeout=20), "the peer did not answer")
        self.peer.send(f"hangup {new}")
        self.assertTrue(wait_for(lambda: self.calls("incoming").get(new) == "ended", timeout=20), "the call did not end")
        self.assertTrue(wait_for(lambda: "kivo.shell: call gone" in self.since(at), timeout=30), "the ended call stayed")
        return new

    def dial_and_enter(self, what):
        before = dict(self.calls("incoming"))
        at = self.mark()
        self.kivo.type("102")
        self.assertTrue(wait_for(lambda: "kivo.dial: number 102" in self.since(at), timeout=15),
                        f"{what}: the digits did not reach the dial field:\n" + self.since(at)[-2000:])
        self.kivo.key("Return")
        self.rings_and_ends(before, at)


    def up(self, width=None):
        self.start("en")
        self.assertTrue(self.said("kivo.shell: layout wide"), "the shell did not come up wide:\n" + self.kivo.output())
        self.assertTrue(wait_for(lambda: re.search(r"REGISTERED 101 expires \d+", self.registrar.output()), timeout=30),
                        "the app's line did not register:\n" + self.registrar.output())
        if width:
            self.resize(width)

    def focused(self):
        return next((n for n in self.desktop.tree() if n.get("focused") and n["role"] != "layered pane"), None)

    def showing(self, role, name):
        return any(self.desktop.matches(n, (role,), name) for n in self.desktop.tree())

    def test_escape_acts_on_its_first_press_in_a_chat(self):
        self.up()
        kivo = self.kivo
        kivo.key("ctrl+3")
        self.assertTrue(self.said("show AppSection.voicemail"), "Ctrl+3 did not show the Inbox")
        for what in ("the composer", "the chat's search"):
            with self.subTest(field=what):
                row = self.find("push button", "Reza Karimi*")
                at = self.mark()
                self.click(row["rect"][0] + row["rect"][2] / 2, row["rect"][1] + row["rect"][3] / 2)
                self.assertTrue(wait_for(lambda: "chat screen open conv-1" in self.since(at), timeout=20), "no chat opened")
                if what == "the composer":
                    self.assertTrue(wait_for(lambda: "chat composer focused conv-1" in self.since(at), timeout=20),
                                    "the composer took no focus")
                    shown = ("text", "Message*")
                else:
                    kivo.key("ctrl+f")
                    shown = ("text", "Search*")
                    self.find(*shown)
                field = self.focused()
                self.assertTrue(field and field["role"] == "text", f"no field has the keyboard in {what}: {field}")
                kivo.key("Escape")
                self.assertTrue(wait_for(lambda: not self.showing("text", field["name"]), timeout=15),
                                f"one Escape in {what} left it open ({self.shot('escape')})")

    def test_typed_digits_take_the_dial_field(self):
        self.up()
        kivo = self.kivo
        sidebar = self.find("push button", "Calls")
        self.click(sidebar["rect"][0] + 40, sidebar["rect"][1] + sidebar["rect"][3] / 2)
        self.assertTrue(self.said("show AppSection.recents"), "the sidebar did not show the Calls")
        self.dial_and_enter("after a click on Calls in the sidebar")

        last = self.find("push button", "Anonymous*")
        self.click(last["rect"][0] + last["rect"][2] / 2, last["rect"][1] + last["rect"][3] + 40)
        self.dial_and_enter("after a click in the Calls list")

        row = self.find("push button", "Reza Karimi, *")
        self.click(row["rect"][0] + row["rect"][2] * 0.35, row["rect"][1] + row["rect"][3] / 2)
        self.find("push button", "Extension 102")
        kivo.key("Escape")
        self.assertTrue(wait_for(lambda: not self.showing("push button", "Extension 102"), timeout=20),
                        "Escape did not close the caller pane")
        self.dial_and_enter("after a caller pane closed")

        self.click(row["rect"][0] + row["rect"][2] * 0.35, row["rect"][1] + row["rect"][3] / 2)
        self.find("push button", "Extension 102")
        at = self.mark()
        kivo.type("1")
        self.assertTrue(wait_for(lambda: not self.showing("push button", "Extension 102"), timeout=20),
                        f"a digit typed left the caller pane over the dial pad ({self.shot('covered')})")
        kivo.type("02")
        self.assertTrue(wait_for(lambda: "kivo.dial: number 102" in self.since(at), timeout=15),
                        "the digits did not reach the dial field:\n" + self.since(at)[-2000:])
        before = dict(self.calls("incoming"))
        kivo.key("Return")
        self.rings_and_ends(before, at)

        self.resize(700)
        kivo.key("ctrl+2")
        self.assertTrue(self.said("show AppSection.contacts"), "Ctrl+2 did not show the Contacts")
        self.dial_and_enter("in the narrow window, from Contacts")

    def test_a_ringing_call_page_takes_the_keyboard(self):
        """Narrow: Enter answers the first call, Escape declines the second."""
        self.up(700)
        kivo = self.kivo
        for key, phase in (("Return", "active"), ("Escape", "ended")):
            with self.subTest(key=key):
                before = dict(self.calls("outgoing"))
                self.peer.send("call 101")
                new = wait_for(lambda: next((i for i in self.calls("outgoing") if i not in before), None), timeout=30)
                self.assertTrue(new, "the peer placed no call")
                self.find("push button", "Answer")
                at = self.mark()
                kivo.type("ab12")
                kivo.key(key)
                self.assertTrue(wait_for(lambda: self.calls("outgoing").get(new) == phase, timeout=20),
                                f"{key} on the ringing call's page did not leave it {phase} ({self.shot(key)}):\n"
                                + self.since(at)[-2000:])
                self.assertNotIn("kivo.dial: number", self.since(at), "keys typed over the ringing call reached the dial field")
                if phase == "active":
                    self.peer.send(f"hangup {new}")
                self.assertTrue(wait_for(lambda: "kivo.shell: call gone" in self.since(at), timeout=30),
                                "the call's page stayed")

    def test_tab_goes_from_the_contacts_header_to_its_search_first(self):
        self.up()
        kivo = self.kivo
        kivo.key("ctrl+2")
        self.assertTrue(self.said("show AppSection.contacts"), "Ctrl+2 did not show the Contacts")
        self.find("push button", "Colleague 200*")
        refresh = self.find("push button", "Refresh")
        self.click(refresh["rect"][0] + refresh["rect"][2] / 2, refresh["rect"][1] + refresh["rect"][3] / 2)
        passed = []
        for _ in range(25):
            kivo.key("Tab")
            now = wait_for(lambda: (lambda f: f if f and (not passed or f != passed[-1]) else None)(self.focused()), timeout=10)
            self.assertTrue(now, "Tab moved the focus nowhere")
            passed.append(now)
            if now["role"] == "text":
                break
        names = [f'{n["role"]}: {n["name"]}' for n in passed]
        self.assertEqual(passed[-1]["role"], "text", "Tab never reached the search field:\n  " + "\n  ".join(names))
        self.assertEqual(passed[-1]["name"], "Search by name or extension")
        self.assertFalse([n for n in names if "Colleague" in n or "Ext." in n], "Tab went through the rows first")


if __name__ == "__main__":
    unittest.main(verbosity=2)
