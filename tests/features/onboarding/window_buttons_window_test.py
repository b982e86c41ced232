#!/usr/bin/python3
"""The window's own buttons in the real `kivo` window (it has no frame), clicked with real
mouse events (xdotool) on an Xvfb screen with a window manager, in English and in Persian:
zoom maximises the window and restores it, a double click on the title strip does the same,
minimise iconifies it, and close asks the window to close. With no desktop settings to follow,
the buttons stand at the end of the strip: the right in English, the left in Persian. A drag on
the strip moves the window through the window manager once, and the move ends with the button.

Where each button is comes from kivo-gallery's picture of the same screen at the same size."""
import json
import os
import subprocess
import sys
import threading
import unittest

from Xlib import X, display

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from sign_in_window_test import BIN, FIXTURES, Kivo, Screen, difference, png_region, wait_for  # noqa: E402


def gallery(fixture, size, language, out):
    """The screen of a fixture in a language: its picture and where its named items are."""
    png, items = os.path.join(out, f"{fixture}-{language}.png"), os.path.join(out, f"{fixture}-{language}.json")
    subprocess.run([f"{BIN}/kivo-gallery", "--view", os.path.join(FIXTURES, fixture + ".json"),
                    "--size", f"{size[0]}x{size[1]}", "--language", language, "--theme", "dark",
                    "--form", "glass", "--png", png, "--items", items], check=True, capture_output=True)
    with open(items) as f:
        return png, json.load(f)


class WindowButtons(unittest.TestCase):
    def setUp(self):
        self.screen = Screen()
        self.out = os.path.join(self.screen.tmp, "gallery")
        os.mkdir(self.out)
        self.kivo = None

    def tearDown(self):
        if self.kivo:
            self.kivo.close()
        self.screen.close()

    def states(self):
        atom = self.screen.dpy.intern_atom
        prop = self.kivo.xwin.get_full_property(atom("_NET_WM_STATE"), X.AnyPropertyType)
        return {self.screen.dpy.get_atom_name(a) for a in (prop.value if prop else [])}

    def maximised(self):
        return {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"} <= self.states()

    def iconic(self):
        prop = self.kivo.xwin.get_full_property(self.screen.dpy.intern_atom("WM_STATE"), X.AnyPropertyType)
        return bool(prop) and prop.value[0] == 3

    def mapped(self):
        return self.kivo.xwin.get_attributes().map_state == X.IsViewable

    def click(self, rect, repeat=1):
        x, y, w, h = rect
        self.screen.xdotool("mousemove", "--window", self.kivo.win, str(int(x + w / 2)), str(int(y + h / 2)),
                            "click", "--repeat", str(repeat), "--delay", "80", "1")

    def double_click_strip(self):
        self.screen.xdotool("mousemove", "--window", self.kivo.win, str(self.kivo.size[0] // 2), "12",
                            "click", "--repeat", "2", "--delay", "80", "1")

    def zoom_and_restore(self, items, language):
        self.click(items["windowButton-maximize"])
        self.assertTrue(wait_for(self.maximised, timeout=10), f"{language}: zoom did not maximise: {self.states()}")
        self.double_click_strip()
        self.assertTrue(wait_for(lambda: not self.maximised(), timeout=10),
                        f"{language}: a double click on the title strip did not restore the window")
        self.double_click_strip()
        self.assertTrue(wait_for(self.maximised, timeout=10),
                        f"{language}: a double click on the title strip did not maximise the window")
        self.double_click_strip()
        self.assertTrue(wait_for(lambda: not self.maximised(), timeout=10), f"{language}: not restored again")

    def test_buttons_in_both_languages(self):
        kivo = self.kivo = Kivo(self.screen)
        self.assertTrue(wait_for(kivo.brand_colour), "the connect screen did not appear:\n" + kivo.output())
        _, english = gallery("code-mode", kivo.size, "en", self.out)
        persian_png, persian = gallery("code-mode", kivo.size, "fa", self.out)
        close, zoom, minimise = (english[f"windowButton-{n}"] for n in ("close", "maximize", "minimize"))
        self.assertTrue(minimise[0] < zoom[0] < close[0] and close[0] > kivo.size[0] - 60,
                        f"English: not minimise, zoom, close at the right: {minimise}, {zoom}, {close}")
        fa_close, fa_zoom, fa_minimise = (persian[f"windowButton-{n}"] for n in ("close", "maximize", "minimize"))
        self.assertTrue(fa_close[0] < fa_zoom[0] < fa_minimise[0] and fa_close[0] < 60,
                        f"Persian: not close, zoom, minimise at the left: {fa_close}, {fa_zoom}, {fa_minimise}")

        self.zoom_and_restore(english, "English")

        self.click(english["windowButton-minimize"])
        self.assertTrue(wait_for(self.iconic, timeout=10), "minimise did not iconify the window")
        self.screen.xdotool("windowactivate", "--sync", kivo.win)
        self.assertTrue(wait_for(lambda: not self.iconic() and self.mapped(), timeout=10), "the window did not come back")

        # Persian: the same buttons, mirrored.
        kivo.click(english["language-fa"])
        buttons = fa_close[:2] + [fa_minimise[0] + fa_minimise[2] - fa_close[0], fa_close[3]]
        expected = png_region(persian_png, buttons)
        self.assertTrue(wait_for(lambda: difference(kivo.region(buttons), expected) < 0.02, timeout=10),
                        "the window buttons did not move to the left in Persian "
                        f"({difference(kivo.region(buttons), expected):.1%} differs)")
        self.zoom_and_restore(persian, "Persian")

        self.click(persian["windowButton-close"])
        self.assertTrue(wait_for(lambda: not self.mapped() or kivo.proc.poll() is not None, timeout=10),
                        "close did not close the window")

    def test_a_drag_on_the_title_strip_ends_with_the_button(self):
        kivo = self.kivo = Kivo(self.screen)
        self.assertTrue(wait_for(kivo.brand_colour), "the connect screen did not appear:\n" + kivo.output())
        moves = MoveResizeMessages(self.screen.name)
        self.addCleanup(moves.close)
        self.screen.xdotool("mousemove", "--window", kivo.win, str(kivo.size[0] // 2), "12")
        self.screen.xdotool("mousedown", "1")
        for _ in range(8):
            self.screen.xdotool("mousemove_relative", "--", "12", "8")
        self.assertTrue(wait_for(lambda: moves.starts()), "the drag did not start a move")
        self.screen.xdotool("mouseup", "1")
        # Kivo learns of the release as the window manager ends the move: it cancels its move.
        self.assertTrue(wait_for(lambda: moves.cancels()), "Kivo never learned that the button came up")
        after = self.frame()
        self.screen.xdotool("mousemove_relative", "--", "150", "100")
        self.screen.xdotool("mousemove_relative", "--", "20", "10")
        self.assertEqual(len(moves.starts()), 1, f"one drag started {len(moves.starts())} moves: {moves.seen}")
        self.assertEqual(self.frame(), after, "the window follows the pointer with no button held")

        # The next drag moves the window again, once.
        x, y = after
        self.screen.xdotool("mousemove", str(x + kivo.size[0] // 2), str(y + 12))
        self.screen.xdotool("mousedown", "1")
        for _ in range(8):
            self.screen.xdotool("mousemove_relative", "--", "-10", "5")
        self.assertTrue(wait_for(lambda: len(moves.starts()) == 2), f"the second drag started no move: {moves.seen}")
        self.screen.xdotool("mouseup", "1")
        self.assertTrue(wait_for(lambda: len(moves.cancels()) == 2), "Kivo never learned that the button came up")
        self.assertEqual(len(moves.starts()), 2, moves.seen)

    def frame(self):
        g = dict(line.split("=") for line in self.screen.xdotool("getwindowgeometry", "--shell", self.kivo.win).splitlines())
        return int(g["X"]), int(g["Y"])


class MoveResizeMessages:
    """The _NET_WM_MOVERESIZE requests sent to the window manager (to the root window), read on
    a display connection of the test's own: (x, y, direction) each; 8 starts a move, 11 cancels."""

    def __init__(self, name):
        self.dpy = display.Display(name)
        self.dpy.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.atom = self.dpy.intern_atom("_NET_WM_MOVERESIZE")
        self.dpy.sync()
        self.seen, self.open = [], True
        threading.Thread(target=self.read, daemon=True).start()

    def read(self):
        while self.open:
            try:
                event = self.dpy.next_event()
            except Exception:  # the connection closed at the end
                return
            if event.type == X.ClientMessage and event.client_type == self.atom:
                self.seen.append(tuple(event.data[1][:3]))

    def starts(self):
        return [m for m in self.seen if m[2] == 8]

    def cancels(self):
        return [m for m in self.seen if m[2] == 11]

    def close(self):
        self.open = False
        try:
            self.dpy.close()
        except Exception:  # the screen may have gone first
            pass


if __name__ == "__main__":
    unittest.main(verbosity=2)
