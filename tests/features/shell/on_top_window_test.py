#!/usr/bin/python3
"""Presses land where they are aimed, in the real `kivo` window with real clicks (xdotool on an
Xvfb screen with openbox), signed in to the local Kivo server, its line at the test registrar
and a `kivoctl phone` peer as 102.

Whatever lies on top takes every press inside it: for each kind of surface (a sheet, a pop-up
menu, the caller page and the search page of the narrow window, the narrow Inbox's chat pane)
a click on its empty part, over a row, opens nothing under it, and Escape then closes the
surface on its first press. A button in a row acts alone: "Call back" rings the peer and
"Call everyone again" opens its sheet, neither opening the row. Words over a tap target pass
the tap on: a click on a speech bubble's words, or on a summary's action, plays from there.

Controls are found where a screen reader finds them (the accessibility bus); what the app did
is read from its debug lines (kivo.history: a caller or room opened, a conversation's seek;
kivo.inbox: a chat opened). That something did not happen is read after a later marker went
through the same window (the surface closing on Escape)."""
import os
import re
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "history", "list"))
from recents_window_test import SignedInWindow  # noqa: E402
from harness import wait_for  # noqa: E402

OPENED = re.compile(r"(caller|room) (in the pane|as a page) \"[^\"]*\"|chat screen open \S+")
# A conversation with nothing in it yet: its chat pane shows the empty state.
QUIET = {"id": "conv-quiet", "title": "", "kind": "direct", "unread": 0,
         "participants": [{"username": "sara", "name": "Sara Ahmadi"}, {"username": "mina", "name": "Mina Rahimi"}]}


class WhatLiesOnTop(SignedInWindow):
    def adjust(self, data):
        data["inbox"]["conversations"].insert(0, QUIET)
        data["inbox"]["messages"]["conv-quiet"] = []

    def opened(self, since):
        """What opened (a caller, a room, a chat) after the log held `since` characters."""
        return [m.group(0) for m in OPENED.finditer(self.kivo.output()[since:])]

    def mark(self):
        return len(self.kivo.output())

    def gone(self, role, name, timeout=20):
        return wait_for(lambda: not any(self.desktop.matches(n, (role,), name) for n in self.desktop.tree()),
                        timeout=timeout)

    def surface(self):
        """The pop-up on top (a dialog or a menu, as the accessibility bus calls them)."""
        found = wait_for(lambda: [n for n in self.desktop.tree() if n["role"] in ("dialog", "popup menu")], timeout=20)
        self.assertTrue(found, f"no pop-up opened ({self.shot('no-dialog')}):\n" + self.kivo.output()[-2000:])
        return found[-1]

    def rows_under(self, x, y, rows):
        return [n for n in self.desktop.tree() if n["role"] == "push button" and n["name"].startswith(rows)
                and n["rect"][0] <= x <= n["rect"][0] + n["rect"][2] and n["rect"][1] <= y <= n["rect"][1] + n["rect"][3]]

    def check_surface(self, name, at, rows, closed):
        """Clicks `at`, a point of the surface's empty part over one of `rows`, then presses
        Escape once: `closed()` must hold and nothing under the surface have opened."""
        x, y = at
        self.assertTrue(self.rows_under(x, y, rows), f"{name}: ({x}, {y}) lies over no row ({self.shot('no-row')})")
        since = self.mark()
        self.click(x, y)
        self.kivo.key("Escape")
        self.assertTrue(wait_for(closed, timeout=20),
                        f"{name}: one Escape did not close it ({self.shot('escape')}):\n" + self.kivo.output()[-2000:])
        self.assertEqual(self.opened(since), [], f"{name}: a click on its empty part opened what lay under it")

    def no_dialog(self):
        return not any(n["role"] in ("dialog", "popup menu") for n in self.desktop.tree())

    def test_a_click_on_the_empty_part_of_a_sheet_or_menu_opens_nothing_under_it(self):
        self.start("en")
        kivo = self.kivo
        self.assertTrue(self.said("kivo.shell: layout wide"), "the shell did not come up wide:\n" + kivo.output())
        kivo.key("ctrl+1")
        self.assertTrue(self.said("show AppSection.recents"), "Ctrl+1 did not show the Calls")
        calls = ("09", "02", "Reza Karimi", "Maryam Hosseini", "Anonymous")

        def recording_sheet():
            mark = self.find("label", "Summarized")
            self.click(mark["rect"][0] + 7, mark["rect"][1] + 7)

        def call_again_sheet():
            room = self.find("push button", "Maryam Hosseini, Conference*")
            button = self.find("push button", "Call everyone again", within=room["rect"])
            self.click(button["rect"][0] + 18, button["rect"][1] + 18)

        def row_menu():
            row = self.find("push button", "Reza Karimi, *")
            x, y, w, h = row["rect"]
            self.screen.xdotool("mousemove", str(int(x + w * 0.3)), str(int(y + h / 2)), "click", "3")

        # (surface, how it opens, its empty part: the strip above its first control)
        for name, opening in (("the recording sheet", recording_sheet), ("the call-again sheet", call_again_sheet),
                              ("a row's menu", row_menu)):
            with self.subTest(surface=name):
                since = self.mark()
                opening()
                box = self.surface()
                self.assertEqual(self.opened(since), [], f"opening {name} opened its row too")
                x, y, w, h = box["rect"]
                # The menu's padding above its first item; a sheet's strip with its handle.
                self.check_surface(name, (x + 30, y + 3 if name == "a row's menu" else y + 14), calls, self.no_dialog)

    def test_a_click_on_the_empty_part_of_a_page_opens_nothing_under_it(self):
        """Narrow: the caller page over the list, the search page over the whole window, and the
        Inbox's chat pane over its conversations."""
        self.start("en")
        kivo = self.kivo
        self.assertTrue(self.said("kivo.shell: layout wide"), "the shell did not come up wide:\n" + kivo.output())
        kivo.key("ctrl+1")
        self.assertTrue(self.said("show AppSection.recents"), "Ctrl+1 did not show the Calls")
        calls = ("09", "02", "Reza Karimi", "Maryam Hosseini", "Anonymous")
        self.resize(700)
        row = self.find("push button", "Reza Karimi, *")
        self.click(row["rect"][0] + row["rect"][2] * 0.35, row["rect"][1] + row["rect"][3] / 2)
        page = self.surface()
        history = self.find("push button", "Call history", within=page["rect"])
        x, y = history["rect"][0] + 10, history["rect"][1] + 8
        self.assertTrue(self.rows_under(x, y, calls), f"the page's Call history lies over no row ({self.shot('history-row')})")
        since = self.mark()
        self.click(x, y)
        shown = wait_for(lambda: self.opened(since) or not any(n["name"] == "Call history" for n in self.desktop.tree()),
                         timeout=20)
        self.assertEqual(self.opened(since), [], "Call history on the caller page opened the row under it too")
        self.assertTrue(shown, "Call history did not show the caller's history")
        # The page holds the short history at its top; its lower part is empty.
        x, y, w, h = page["rect"]
        self.check_surface("the caller page", (x + w / 2, y + h - 130), calls, self.no_dialog)
        self.assertEqual(self.opened(since), [], "Call history on the caller page opened the row under it too")

        kivo.key("ctrl+k")
        self.assertTrue(self.said("search opened"), "Ctrl+K did not open the search page")
        x, y, w, h = self.surface()["rect"]
        self.check_surface("the search page", (x + w / 2, y + h * 0.6), calls, self.no_dialog)

        # The narrow Inbox's chat pane (below 560 wide), over the list of conversations, with a
        # chat that holds nothing yet.
        self.resize(480)
        kivo.key("ctrl+3")
        self.assertTrue(self.said("show AppSection.voicemail"), "Ctrl+3 did not show the Inbox")
        quiet = self.find("push button", "Mina Rahimi*")
        chats = ("Reza Karimi", "Mina Rahimi", "+98")
        since = self.mark()
        self.click(quiet["rect"][0] + quiet["rect"][2] / 2, quiet["rect"][1] + quiet["rect"][3] / 2)
        self.assertTrue(self.said("chat screen open conv-quiet"), "the quiet chat did not open:\n" + kivo.output()[-2000:])
        empty = self.find("label", "No messages yet")
        listed = [n for n in self.desktop.tree() if n["role"] == "push button" and n["name"].startswith(chats)]
        self.assertTrue(listed, "the conversations are not listed under the pane")
        # Between the chat's header and its empty state, over the first conversation listed.
        spot = (empty["rect"][0] + empty["rect"][2] / 2, listed[0]["rect"][1] + listed[0]["rect"][3] / 2)
        before = self.opened(since)
        self.check_surface("the chat pane", spot, chats,
                           lambda: not any(n["name"] == "No messages yet" for n in self.desktop.tree()))
        self.assertEqual(before, ["chat screen open conv-quiet"])

    def test_a_button_in_a_row_acts_alone(self):
        self.start("en")
        kivo = self.kivo
        self.assertTrue(self.said("kivo.shell: layout wide"), "the shell did not come up wide:\n" + kivo.output())
        kivo.key("ctrl+1")
        self.assertTrue(self.said("show AppSection.recents"), "Ctrl+1 did not show the Calls")
        self.assertTrue(wait_for(lambda: re.search(r"REGISTERED 101 expires \d+", self.registrar.output()), timeout=30),
                        "the app's line did not register:\n" + self.registrar.output())
        since = self.mark()
        row = self.find("push button", "Reza Karimi, *")
        back = self.find("push button", "Call back", within=row["rect"])
        self.click(back["rect"][0] + 18, back["rect"][1] + 18)
        ringing = wait_for(lambda: self.peer.call("incoming", "ringing") or self.peer.call("incoming", "active"), timeout=30)
        self.assertTrue(ringing, "Call back rang no one:\n" + kivo.output()[-2000:])
        self.assertEqual(self.opened(since), [], "Call back opened its row's caller too")
        self.assertTrue(wait_for(lambda: self.peer.call("incoming", "active"), timeout=20), "the peer did not answer")
        self.peer.send(f"hangup {ringing['id']}")
        self.assertTrue(self.said("kivo.shell: call gone", timeout=30), "the call did not end")

        since = self.mark()
        room = self.find("push button", "Maryam Hosseini, Conference*")
        again = self.find("push button", "Call everyone again", within=room["rect"])
        self.click(again["rect"][0] + 18, again["rect"][1] + 18)
        self.surface()
        kivo.key("Escape")
        self.assertTrue(wait_for(self.no_dialog, timeout=20), "Escape did not close the call-again sheet")
        self.assertEqual(self.opened(since), [], "Call everyone again opened its room too")

    def open_conversation(self):
        """From the caller pane: the first entry's details, then its transcript as a conversation."""
        entry = self.find("page tab", "Recordings")
        # The newest entry, under the pane's tabs.
        self.click(entry["rect"][0] - 60, entry["rect"][1] + entry["rect"][3] + 35)
        summary = self.find("push button", "SUMMARY")
        self.click(summary["rect"][0] + 40, summary["rect"][1] + summary["rect"][3] / 2)
        self.find("label", "CONVERSATION")

    # The words are no controls of their own: they stand where the sample transcript puts them,
    # under the labels of their parts.
    def summary_action(self):
        label = self.find("label", "SUMMARY")
        return {"rect": [label["rect"][0] + 40, label["rect"][1] + 58, 30, 14]}

    def bubble_words(self):
        label = self.find("label", "CONVERSATION")
        return {"rect": [label["rect"][0] + 55, label["rect"][1] + 62, 30, 16]}

    def test_words_over_a_tap_target_pass_the_tap_on(self):
        """The call with a transcript: its conversation's summary and speech bubbles."""
        self.start("en")
        kivo = self.kivo
        self.assertTrue(self.said("kivo.shell: layout wide"), "the shell did not come up wide:\n" + kivo.output())
        kivo.key("ctrl+1")
        self.assertTrue(self.said("show AppSection.recents"), "Ctrl+1 did not show the Calls")
        row = self.find("push button", "09121234567, *")
        self.click(row["rect"][0] + row["rect"][2] * 0.35, row["rect"][1] + row["rect"][3] / 2)
        self.assertTrue(self.said("caller in the pane"), "the row opened no caller")
        self.open_conversation()
        for what, node in (("a summary's action", self.summary_action()), ("a speech bubble", self.bubble_words())):
            with self.subTest(words=what):
                since = self.mark()
                x, y, w, h = node["rect"]
                self.click(x + min(w / 2, 30), y + h / 2)
                self.assertTrue(wait_for(lambda: "conversation seek" in kivo.output()[since:], timeout=15),
                                f"a click on the words of {what} did not play from there ({self.shot('seek')})")


if __name__ == "__main__":
    unittest.main(verbosity=2)
