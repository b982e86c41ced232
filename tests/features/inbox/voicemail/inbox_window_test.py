#!/usr/bin/python3
"""The Inbox in the real `kivo` window, signed in to the local Kivo server, with real key and
mouse events (xdotool) on an Xvfb screen with a window manager: the search finds the new
voicemail by its caller's number and opens it in the Inbox; a click on its play button plays it,
the server hears that it was listened to and marked read, and the Inbox's badge falls by one.

The play button is found where the user sees it, beside the orange dot that marks the one new
voicemail; what the app did is read from its debug lines (kivo.shell: the search and the Inbox
badge; kivo.navigation: the sections shown). Pictures of the window go to KIVO_SHOTS_DIR when set."""
import json
import os
import re
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "onboarding"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "shell"))
from sign_in_window_test import LocalServer, Screen, wait_for  # noqa: E402
import shortcuts_window_test as shortcuts  # noqa: E402

NEW_DOT = (0xFF, 0x9F, 0x0A)


class InboxInTheWindow(unittest.TestCase):
    def setUp(self):
        self.server = LocalServer()
        self.screen = Screen()
        self.screen.env["QT_LOGGING_RULES"] = "kivo.shell.debug=true;kivo.navigation.debug=true"
        self.shots = os.path.join(self.screen.tmp, "gallery")
        os.mkdir(self.shots)
        self.kivo = None

    def tearDown(self):
        if self.kivo:
            self.kivo.close()
        self.screen.close()
        self.server.close()

    # Signs in through the connect screen with the server's code, as the shortcuts test does.
    sign_in = shortcuts.ShortcutsInTheWindow.sign_in

    def badge(self):
        found = re.findall(r"kivo\.shell: inbox badge (\d+)", self.kivo.output())
        return int(found[-1]) if found else None

    def said(self, text, timeout=15):
        return wait_for(lambda: text in self.kivo.output(), timeout=timeout)

    def shot(self, name):
        return self.kivo.shot("inbox-window-" + name)

    def new_dot(self):
        """The topmost of `new_dots`, or None."""
        spots = self.new_dots()
        return min(spots, key=lambda p: p[1]) if spots else None

    def new_dots(self):
        """The middles of the orange dots that mark new voicemails: orange spots of their
        size above the window's bottom fifth (the segments' counts are orange too, but larger; the
        account's presence dot at the bottom is of the same size). While the found card still
        glows, its dot is tinted and not found yet."""
        png = self.shot("inbox")
        w, h = (int(v) for v in subprocess.run(["identify", "-format", "%w %h", png], check=True,
                                               capture_output=True, text=True).stdout.split())
        rgb = subprocess.run(["convert", png, "-alpha", "off", "-depth", "8", "rgb:-"], check=True,
                             capture_output=True).stdout
        hits = {(i // 3 % w, i // 3 // w) for i in range(0, len(rgb) - 2, 3)
                if all(abs(rgb[i + k] - NEW_DOT[k]) < 12 for k in range(3))}
        spots = []
        while hits:
            todo, spot = [hits.pop()], []
            while todo:
                x, y = todo.pop()
                spot.append((x, y))
                for n in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                    if n in hits:
                        hits.remove(n)
                        todo.append(n)
            xs, ys = [p[0] for p in spot], [p[1] for p in spot]
            if 5 <= max(xs) - min(xs) <= 11 and 5 <= max(ys) - min(ys) <= 11 and max(ys) < h * 0.8:
                spots.append(((min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2))
        return spots

    def requests(self, path):
        return [json.loads(r.get("body") or "{}").get("action") for r in self.server.requests()
                if r["method"] == "POST" and r["path"] == path]

    def test_playing_a_new_voicemail_lowers_the_inbox_badge(self):
        kivo = self.sign_in()
        self.screen.xdotool("windowactivate", "--sync", kivo.win)
        # One new voicemail, one new feedback recording and three unread chat messages in the
        # sample data.
        self.assertTrue(wait_for(lambda: self.badge() == 5, timeout=20),
                        f"the Inbox badge is {self.badge()}, not 5:\n{kivo.output()}")

        kivo.key("ctrl+k")
        self.assertTrue(self.said("search opened"), "Ctrl+K did not open the search:\n" + kivo.output())
        kivo.type("7654321")
        self.assertTrue(self.said("search 7654321 -> Voicemail: 09127654321"),
                        "the search did not find the voicemail:\n" + kivo.output())
        kivo.key("Return")
        self.assertTrue(self.said("show AppSection.voicemail"), "the Inbox did not open:\n" + kivo.output())

        # The list's first page comes from the server after the section shows: on a busy machine
        # that has taken longer than the section itself.
        dot = wait_for(self.new_dot, timeout=60)
        self.assertTrue(dot, "no new voicemail shows its dot in the Inbox")
        # The dot sits on the top end corner of the 54-pixel play ring.
        x, y = dot[0] - 21, dot[1] + 21
        self.screen.xdotool("mousemove", "--window", kivo.win, str(int(x)), str(int(y)), "click", "1")

        self.assertTrue(wait_for(lambda: self.requests("/api/phone/voicemails") == ["listened", "mark_read"], timeout=20),
                        f"the voicemail was not reported heard: {self.requests('/api/phone/voicemails')}, asked for "
                        f"{[r['path'] for r in self.server.requests() if 'voicemail' in r['path']]}\n{kivo.output()}")
        self.assertTrue(wait_for(lambda: self.badge() == 4, timeout=20),
                        f"the Inbox badge is {self.badge()}, not 4:\n{kivo.output()}")
        # Only the played card's own dot: another orange mark of its size elsewhere (a toast's)
        # says nothing about the card.
        self.assertTrue(wait_for(lambda: not any(abs(x - dot[0]) <= 4 and abs(y - dot[1]) <= 4
                                                 for x, y in self.new_dots()), timeout=15),
                        f"the voicemail still shows as new:\n{kivo.output()}")


if __name__ == "__main__":
    unittest.main()
