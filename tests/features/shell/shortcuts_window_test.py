#!/usr/bin/python3
"""The menus' shortcuts, type-to-dial and the global search in the real `kivo` window, signed in
to the local Kivo server, with real key events (xdotool) on an Xvfb screen with a window
manager: Ctrl+2 shows Contacts, Ctrl+K opens the search, a colleague's name finds them first
under "Contacts", Enter opens them and Escape closes the search. In the narrow layout, where
nothing has the keyboard on Contacts, a digit typed opens the Keypad section and shows in its
number field. Digits typed fast there reach the number in the order typed, from a Latin and
from a Persian keyboard layout.

What the shell did is read from the debug lines of the navigation (category kivo.navigation: the
sections shown, and that a key went to the dial pad, never which one) and of the shell (kivo.shell: the search's results and
the row chosen)."""
import os
import re
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "onboarding"))
from sign_in_window_test import Kivo, LocalServer, Screen, gallery, wait_for  # noqa: E402


def changed_pixels(a, b):
    return sum(1 for i in range(0, len(a), 3)
               if max(abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2])) > 48)


class ShortcutsInTheWindow(unittest.TestCase):
    def setUp(self):
        self.server = LocalServer()
        self.screen = Screen()
        self.screen.env["QT_LOGGING_RULES"] = ("kivo.shell.debug=true;kivo.navigation.debug=true;kivo.dial.debug=true;"
                                               "kivo.history.debug=true")
        self.screen.env["KIVO_TEST_DIAL_LOG"] = "1"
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
        return [re.split(r"kivo\.(?:shell|navigation): ", line, maxsplit=1)[-1]
                for line in kivo.output().splitlines()[since:]
                if "kivo.shell" in line or "kivo.navigation" in line or line.startswith(("show ", "dial ", "search"))]

    def said(self, kivo, text, timeout=10):
        return wait_for(lambda: any(text in line for line in self.lines(kivo)), timeout=timeout)

    def count(self, kivo, text):
        return sum(1 for line in self.lines(kivo) if line.startswith(text))

    def keep_shot(self, kivo, name):
        """A picture of the window, kept where a failing run says."""
        path = os.path.join(os.environ.get("KIVO_TEST_SHOTS", "/tmp"), f"shortcuts-window-{name}-{os.getpid()}.png")
        subprocess.run(["import", "-window", kivo.win, path], env=self.screen.env, capture_output=True)
        return path

    def resize(self, kivo, width):
        def size():
            shape = self.screen.xdotool("getwindowgeometry", "--shell", kivo.win)
            sizes = dict(line.split("=") for line in shape.splitlines())
            return int(sizes["WIDTH"]), int(sizes["HEIGHT"])
        height = kivo.size[1]
        self.screen.xdotool("windowsize", kivo.win, str(width), str(height))
        self.assertTrue(wait_for(lambda: size() == (width, height), timeout=10),
                        f"the window did not take the width {width}: {size()}")
        self.assertTrue(kivo.wait_for_layout(width), f"the shell did not lay itself out at {width}: {kivo.layout()}")
        kivo.size = (width, height)

    def redraws(self, kivo, key):
        """Whether pressing a key, once the window has settled, changes more of its upper half
        (the number field; the call button below may spin while the line registers) than a
        blinking cursor could."""
        rect = (0, 0, kivo.size[0], kivo.size[1] // 2)
        shots = [kivo.region(rect)]

        def settled():
            shots.append(kivo.region(rect))
            return changed_pixels(shots[-2], shots[-1]) < 150
        if not wait_for(settled, timeout=10, step=0.3):
            return False
        kivo.key(key)
        return wait_for(lambda: changed_pixels(shots[-1], kivo.region(rect)) > 150, timeout=5)

    def test_shortcuts_type_to_dial_and_search(self):
        kivo = self.sign_in()
        self.screen.xdotool("windowactivate", "--sync", kivo.win)
        log = lambda: "\n".join(self.lines(kivo))  # noqa: E731

        kivo.key("ctrl+2")
        self.assertTrue(self.said(kivo, "show AppSection.contacts"), "Ctrl+2 did not show Contacts:\n" + log())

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

        # Narrow, Contacts shown: the digit brings the Keypad section and lands in its field,
        # which then has the keyboard, so a backspace takes the digit off the screen again.
        self.resize(kivo, 720)
        shown = self.count(kivo, "show AppSection.contacts")
        kivo.key("ctrl+2")
        self.assertTrue(wait_for(lambda: self.count(kivo, "show AppSection.contacts") > shown),
                        "Ctrl+2 did not show Contacts:\n" + log())
        kivo.key("5")
        self.assertTrue(self.said(kivo, "dial key"), "the 5 did not go to the dial pad:\n" + log())
        self.assertFalse(any("5" in line for line in self.lines(kivo) if line.startswith("dial")),
                         "the typed digit was written to the log:\n" + log())
        shell = [line for line in self.lines(kivo) if line.startswith(("show ", "dial "))]
        self.assertIn("show AppSection.keypad", shell[-2:], "the Keypad section did not open with the 5")
        shot = self.keep_shot(kivo, "typed")
        self.assertTrue(self.redraws(kivo, "BackSpace"),
                        f"the 5 did not show in the number field (the window: {shot}):\n" + log())

        # Narrow, a colleague chosen in the search opens as a page over the search, which stays;
        # a section's key takes the page away, and Escape then closes the search.
        opened, chosen = self.count(kivo, "search opened"), self.count(kivo, "search choose Reza Karimi")
        kivo.key("ctrl+k")
        self.assertTrue(wait_for(lambda: self.count(kivo, "search opened") > opened), "Ctrl+K did not open the search")
        found = self.count(kivo, "search Reza -> Contacts: Reza Karimi")
        kivo.type("Reza")
        self.assertTrue(wait_for(lambda: self.count(kivo, "search Reza -> Contacts: Reza Karimi") > found),
                        "the colleague is not first under Contacts:\n" + log())
        closed = self.count(kivo, "search closed")
        kivo.key("Return")
        self.assertTrue(wait_for(lambda: self.count(kivo, "search choose Reza Karimi") > chosen), "Enter chose nothing")
        self.assertTrue(wait_for(lambda: 'caller as a page "pane/null/102/null"' in kivo.output()),
                        "the colleague did not open as a page:\n" + kivo.output()[-2000:])
        self.keep_shot(kivo, "caller-page")
        shown = self.count(kivo, "show AppSection.contacts")
        kivo.key("ctrl+2")
        self.assertTrue(wait_for(lambda: self.count(kivo, "show AppSection.contacts") > shown),
                        "Ctrl+2 did not show Contacts over the caller's page:\n" + log())
        self.assertTrue(wait_for(lambda: "caller pages leave" in kivo.output()), "the caller's page stayed over Contacts")
        self.assertEqual(self.count(kivo, "search closed"), closed, "choosing the colleague closed the search")
        kivo.key("Escape")
        self.assertTrue(wait_for(lambda: self.count(kivo, "search closed") > closed),
                        "Escape did not close the search under the page:\n" + log())

    def numbers(self, kivo):
        """The dial pad's number after each change, from its debug lines."""
        return [line.split("kivo.dial: number", 1)[1].strip() for line in kivo.output().splitlines()
                if "kivo.dial: number" in line]

    def use_layout(self, layout):
        """The digit keys give Latin digits, or Persian ones as a Persian keyboard layout's do
        (xdotool's own remapping of a spare key is too slow for fast typing)."""
        digits = "1234567890"
        names = [f"Farsi_{d}" if layout == "Persian" else d for d in digits]
        expressions = [f"keycode {10 + i} = {name} {name}" for i, name in enumerate(names)]
        done = subprocess.run(["xmodmap", *sum((["-e", e] for e in expressions), [])],
                              env=self.screen.env, capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, f"xmodmap: {done.stderr}")

    def test_digits_typed_fast_keep_their_order(self):
        kivo = self.sign_in()
        self.screen.xdotool("windowactivate", "--sync", kivo.win)
        self.resize(kivo, 720)
        log = lambda: "\n".join(self.lines(kivo))  # noqa: E731
        kivo.key("ctrl+0")
        self.assertTrue(self.said(kivo, "show AppSection.keypad"), "Ctrl+0 did not show the Keypad:\n" + log())

        for layout, typed in (("Latin", "102"), ("Persian", "\u06f1\u06f0\u06f2"), ("Latin", "4321"),
                              ("Persian", "\u06f9\u06f0\u06f0\u06f1")):
            expected = typed.translate({0x06f0 + d: str(d) for d in range(10)})
            for attempt in range(3):
                self.use_layout("Latin")
                shown = self.count(kivo, "show AppSection.contacts")
                kivo.key("ctrl+2")
                self.assertTrue(wait_for(lambda: self.count(kivo, "show AppSection.contacts") > shown),
                                "Ctrl+2 did not show Contacts:\n" + log())
                since = len(self.numbers(kivo))
                self.use_layout(layout)
                # Faster than the window draws: the keys after the first come before the
                # Keypad section has drawn its first frame.
                self.screen.xdotool("type", "--delay", "1", typed)
                # The field may report its empty number as the Keypad comes up, before or after
                # `since` was taken: only the digits' steps count.
                typed_steps = lambda: [n for n in self.numbers(kivo)[since:] if n]  # noqa: E731
                reached = wait_for(lambda: len(typed_steps()) >= len(expected), timeout=10)
                steps = typed_steps()
                self.assertTrue(reached and steps[-1] == expected,
                                f"{layout} {expected!r} typed fast (try {attempt + 1}) gave {steps}:\n" + log())
                self.assertEqual(steps, [expected[:n] for n in range(1, len(expected) + 1)],
                                 f"{layout} {expected!r}: the number did not grow one digit at a time")
                self.use_layout("Latin")
                kivo.key("ctrl+a", "BackSpace")
                self.assertTrue(wait_for(lambda: self.numbers(kivo)[-1] == ""), "the field did not empty")


if __name__ == "__main__":
    unittest.main(verbosity=2)
