#!/usr/bin/python3
"""The real `kivo` program on its own Xvfb screens: the window's first size from the display,
its minimum size, closing to the tray (nothing visible) while the process lives on, a second
launch bringing the window back, and the size and place the user left the window in coming back
at the next start."""
import os
import subprocess
import sys
import tempfile
import unittest

from Xlib import X, display, protocol

BIN = os.environ["KIVO_BIN_DIR"]
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from harness import Process, process_log, read_log, start_xvfb, wait_for  # noqa: E402


def kivo_window(dpy):
    def walk(win):
        try:
            cls = win.get_wm_class()
            if cls and cls[0] == "kivo" and win.get_wm_name() == "Kivo":
                return win
        except Exception:
            pass
        try:
            children = win.query_tree().children
        except Exception:  # a window may vanish while the tree is walked
            return None
        for child in children:
            found = walk(child)
            if found:
                return found
        return None
    return walk(dpy.screen().root)


def mapped(win):
    try:
        return win.get_attributes().map_state == X.IsViewable
    except Exception:  # closing may destroy the X window; showing again makes a new one
        return False


def visible_kivo(dpy):
    w = kivo_window(dpy)
    return w if w and mapped(w) else None


class KivoOnScreen:
    def __init__(self, width, height, tray=False, home=None):
        self.xvfb, self.name = start_xvfb(width, height)
        self.tray = None
        if tray:
            # Closing hides the window only where a tray can bring it back.
            self.tray = Process(["trayer", "--edge", "top", "--align", "right"], env=dict(os.environ, DISPLAY=self.name),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.home = home or tempfile.mkdtemp()
        self.env = dict(os.environ, DISPLAY=self.name, QT_QPA_PLATFORM="xcb", XDG_DATA_HOME=self.home,
                        XDG_CONFIG_HOME=self.home, KIVO_INSTANCE=f"kivo-test-{os.getpid()}-{width}")
        self.log = process_log(os.path.join(self.home, "kivo.log"))
        self.proc = Process([f"{BIN}/kivo"], env=self.env, stdout=self.log, stderr=self.log,
                            cores_in=os.path.join(self.home, "kivo"))
        self.dpy = None
        self.win = None
        try:
            self.dpy = display.Display(self.name)
            if tray:
                selection = self.dpy.intern_atom("_NET_SYSTEM_TRAY_S0")
                assert wait_for(lambda: self.dpy.get_selection_owner(selection) != X.NONE), "trayer did not start"
            self.win = wait_for(lambda: visible_kivo(self.dpy))
        except BaseException:
            # Left running, the program and the X server would hold the test's output open.
            self.close()
            raise

    def output(self):
        return read_log(self.log) + self.proc.crash_stack()

    def close(self):
        if self.proc.poll() is not None or not self.win:
            sys.stderr.write("kivo said:\n" + self.output())
        self.proc.end(grace=0)
        if self.tray:
            self.tray.end(grace=0)
        if self.dpy:
            self.dpy.close()
        self.xvfb.end()
        self.log.close()


class WindowBehaviour(unittest.TestCase):
    def test_first_size_follows_the_display(self):
        for (w, h), expected in [((1280, 775), [(1152, 697), (1152, 698)]), ((2560, 1415), [(1200, 780)])]:
            with self.subTest(screen=f"{w}x{h}"):
                k = KivoOnScreen(w, h)
                try:
                    self.assertIsNotNone(k.win, "no Kivo window appeared")
                    geo = k.win.get_geometry()
                    self.assertIn((geo.width, geo.height), expected)
                    hints = k.win.get_wm_normal_hints()
                    self.assertEqual((hints.min_width, hints.min_height), (360, 600))
                finally:
                    k.close()

    def test_close_hides_to_the_tray_and_a_second_launch_brings_it_back(self):
        k = KivoOnScreen(1280, 800, tray=True)
        try:
            self.assertIsNotNone(k.win)
            delete = k.dpy.intern_atom("WM_DELETE_WINDOW")
            protocols = k.dpy.intern_atom("WM_PROTOCOLS")
            ev = protocol.event.ClientMessage(window=k.win, client_type=protocols,
                                              data=(32, [delete, X.CurrentTime, 0, 0, 0]))
            k.win.send_event(ev)
            k.dpy.flush()
            self.assertTrue(wait_for(lambda: visible_kivo(k.dpy) is None), "the window did not close")

            # The second launch hands over to the running process, whose event loop takes it
            # after the close: the window comes back only if closing did not end that loop.
            try:
                again = subprocess.run([f"{BIN}/kivo"], env=k.env, timeout=30, stderr=subprocess.DEVNULL)
            except subprocess.TimeoutExpired:
                again = None  # nobody took the handover: the second launch stayed on as the first
            came_back = again is not None and wait_for(lambda: visible_kivo(k.dpy))
            self.assertIsNone(k.proc.poll(), "closing the window ended the process")
            self.assertIsNotNone(again, "the second launch did not hand over and end")
            self.assertEqual(again.returncode, 0)
            self.assertTrue(came_back, "a second launch did not bring the window back")
        finally:
            k.close()


    def test_the_size_and_place_come_back_at_the_next_start(self):
        home = tempfile.mkdtemp()
        k = KivoOnScreen(1280, 800, home=home)
        try:
            self.assertIsNotNone(k.win, "no Kivo window appeared")
            first = k.win.get_geometry()
            # Where the user leaves it: moved and resized as a window manager would.
            k.win.configure(x=60, y=40, width=900, height=700)
            k.dpy.flush()
            self.assertTrue(wait_for(lambda: geometry(k.win) == (60, 40, 900, 700)), geometry(k.win))
            self.assertNotEqual((first.width, first.height), (900, 700))
            self.assertEqual(k.proc.end(grace=20), 0, "Kivo did not end on SIGTERM:\n" + k.output())
        finally:
            k.close()

        again = KivoOnScreen(1280, 800, home=home)
        try:
            self.assertIsNotNone(again.win, "no Kivo window appeared")
            self.assertTrue(wait_for(lambda: geometry(again.win) == (60, 40, 900, 700), timeout=10),
                            f"the window came back at {geometry(again.win)}")
        finally:
            again.close()


def geometry(win):
    try:
        g = win.get_geometry()
        pos = win.translate_coords(win.query_tree().root, 0, 0)
    except Exception:
        return None
    return (-pos.x, -pos.y, g.width, g.height)


if __name__ == "__main__":
    unittest.main(verbosity=2)
