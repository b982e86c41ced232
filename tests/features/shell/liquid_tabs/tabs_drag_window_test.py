#!/usr/bin/python3
"""The navigation bar's loupe tab bar under a real mouse (xdotool) on an Xvfb screen with a
window manager: a drag across the bar selects the tab under the release and reports one
change; in right-to-left text the first item is drawn at the right end and picking it
reports index 0."""
import os
import queue
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest

WINDOW = os.environ["KIVO_TABS_WINDOW"]
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "support"))
from harness import Process, start_xvfb, wait_for  # noqa: E402


class TabsWindow:
    def __init__(self, env, rtl):
        self.env = env
        self.proc = Process([WINDOW] + (["--rtl"] if rtl else []), env=env, stdout=subprocess.PIPE,
                            stderr=subprocess.STDOUT, text=True)
        self.lines = queue.Queue()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.tabs = {}
        while True:
            line = self.next(30)
            assert line is not None, "the window never showed"
            if line == "ready":
                break
            if line.startswith("tab "):
                _, label, x, y = line.split(" ")
                self.tabs[label] = (int(x), int(y))
        assert len(self.tabs) == 4, f"tabs found: {self.tabs}"
        self.win = wait_for(self.find_window)
        assert self.win, "no window to drive"
        self.xdotool("windowactivate", "--sync", self.win)

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)

    def next(self, timeout=15):
        try:
            return self.lines.get(timeout=timeout)
        except queue.Empty:
            return None

    def reports_until_settled(self):
        got = []
        while True:
            line = self.next()
            assert line is not None, f"the loupe did not settle; reports so far: {got}"
            if line == "settled":
                return got
            if line.startswith("select"):
                got.append(line)

    def xdotool(self, *args):
        done = subprocess.run(["xdotool", *map(str, args)], env=self.env, capture_output=True, text=True)
        if done.returncode != 0:
            raise AssertionError(f"xdotool {' '.join(map(str, args))}: {done.stderr.strip()}")
        return done.stdout.strip()

    def find_window(self):
        try:
            return self.xdotool("search", "--onlyvisible", "--name", "^Kivo tabs test$").split()[0]
        except (AssertionError, IndexError):
            return None

    def drag(self, start, end, steps=12):
        (x0, y), (x1, _) = start, end
        self.xdotool("mousemove", "--window", self.win, x0, y, "mousedown", "1")
        for i in range(1, steps + 1):
            # About 30 ms between moves, like a hand; the last moves rest so nothing is flung.
            self.xdotool("mousemove", "--window", self.win, round(x0 + (x1 - x0) * i / steps), y, "sleep", "0.03")
        self.xdotool("sleep", "0.1", "mouseup", "1")

    def click(self, at):
        self.xdotool("mousemove", "--window", self.win, at[0], at[1], "click", "1")

    def close(self):
        self.proc.end(grace=0)


class TabsDragWindowTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="kivo-tabs-")
        self.xvfb, name = start_xvfb(800, 600)
        self.env = dict(os.environ, DISPLAY=name, HOME=self.tmp, XDG_CONFIG_HOME=os.path.join(self.tmp, "config"),
                        XDG_RUNTIME_DIR=self.tmp)
        for var in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "QT_QUICK_BACKEND"):
            self.env.pop(var, None)
        self.wm = Process(["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
        self.windows = []

    def tearDown(self):
        for w in self.windows:
            w.close()
        for proc in (self.wm, self.xvfb):
            proc.end()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def open(self, rtl):
        w = TabsWindow(self.env, rtl)
        self.windows.append(w)
        return w

    def test_a_drag_across_the_bar_selects_the_tab_under_the_release_once(self):
        w = self.open(rtl=False)
        tabs = w.tabs
        self.assertLess(tabs["Calls"][0], tabs["Contacts"][0])
        self.assertLess(tabs["Keypad"][0], tabs["Inbox"][0])
        w.drag(tabs["Calls"], tabs["Keypad"])
        self.assertEqual(w.reports_until_settled(), ["select 2"])
        # A click on the tab now selected reports nothing; one on another reports it.
        w.click(tabs["Keypad"])
        self.assertEqual(w.reports_until_settled(), [])
        w.click(tabs["Contacts"])
        self.assertEqual(w.reports_until_settled(), ["select 1"])

    def test_right_to_left_draws_the_first_item_at_the_right_and_reports_its_own_index(self):
        w = self.open(rtl=True)
        tabs = w.tabs
        self.assertGreater(tabs["Calls"][0], tabs["Contacts"][0])
        self.assertGreater(tabs["Keypad"][0], tabs["Inbox"][0])
        w.drag(tabs["Calls"], tabs["Inbox"])
        self.assertEqual(w.reports_until_settled(), ["select 3"])
        w.drag(tabs["Inbox"], tabs["Calls"])
        self.assertEqual(w.reports_until_settled(), ["select 0"])


if __name__ == "__main__":
    unittest.main()
