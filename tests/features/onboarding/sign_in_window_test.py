#!/usr/bin/python3
"""Signing in through the real `kivo` window against the local Kivo server, with real key and
mouse events (xdotool) on an Xvfb screen with a window manager: a wrong password shows the
server's own error text, a good connection code signs in and the connect screen goes, Ctrl+Q
quits, and a restart restores the session without showing the connect screen.

Where to click comes from the items' geometry: kivo-gallery renders the same screen at the
window's size and says where each named item is. The error line is checked against the
gallery's picture of the same screen showing the server's text."""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request

from Xlib import X, display

BIN = os.environ["KIVO_BIN_DIR"]
SOURCE = os.environ["KIVO_SOURCE_DIR"]
HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "window")
sys.path.insert(0, os.path.join(SOURCE, "tests", "support"))
from harness import Process, process_log, read_log, start_xvfb, wait_for  # noqa: E402


class LocalServer:
    def __init__(self, data=None, port=0):
        """`data`: a data file in place of the sample data; `port`: a port of the caller's (a
        server started again on the same address), or one the server picks."""
        extra = ["--data", data] if data else []
        self.proc = Process(["/usr/bin/python3", f"{SOURCE}/tools/kivo-server/kivo_server.py", "--port", str(port), *extra],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = self.proc.stdout.readline()
        m = re.search(r"at (\S+)\s+user: (\S+)\s+password: (\S+)\s+code: (\S+)", line)
        assert m, f"the local server said: {line!r}"
        self.address, self.user, self.password, self.code = m.groups()

    def requests(self):
        with urllib.request.urlopen(f"{self.address}/_control/requests") as r:
            return json.load(r)["requests"]

    def clear(self):
        urllib.request.urlopen(urllib.request.Request(f"{self.address}/_control/requests/clear", data=b"{}",
                                                      method="POST")).close()

    def asked(self, method, path):
        return any(r["method"] == method and r["path"] == path for r in self.requests())

    def close(self):
        self.proc.end()


class Screen:
    """An Xvfb screen with openbox, the test's own folders, and the session bus (with its
    keyring) of the test run."""

    def __init__(self):
        self.tmp = tempfile.mkdtemp(prefix="kivo-sign-in-")
        self.xvfb, self.name = start_xvfb(1280, 800)
        self.dpy = display.Display(self.name)
        self.env = dict(os.environ, DISPLAY=self.name, HOME=self.tmp,
                        XDG_CONFIG_HOME=os.path.join(self.tmp, "config"),
                        XDG_DATA_HOME=os.path.join(self.tmp, "data"),
                        XDG_CACHE_HOME=os.path.join(self.tmp, "cache"),
                        KIVO_INSTANCE=f"kivo-sign-in-test-{os.getpid()}")
        for var in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP"):
            self.env.pop(var, None)
        system = dict(self.env)
        self.wm = Process(["openbox", "--sm-disable"], env=system, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        check = self.dpy.intern_atom("_NET_SUPPORTING_WM_CHECK")
        assert wait_for(lambda: self.dpy.screen().root.get_full_property(check, X.AnyPropertyType)), \
            "openbox did not start"

    def xdotool(self, *args):
        done = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True)
        if done.returncode != 0:
            raise AssertionError(f"xdotool {' '.join(args)}: {done.stderr.strip()}")
        return done.stdout.strip()

    def close(self):
        self.dpy.close()
        for proc in (self.wm, self.xvfb):
            proc.end()
        shutil.rmtree(self.tmp, ignore_errors=True)


class BareBus:
    """A session bus with nothing on it and nothing it could start: a desktop without a
    keyring."""

    def __init__(self):
        self.proc = subprocess.Popen(["dbus-daemon", "--config-file", os.path.join(SOURCE, "tests/host/private-bus.conf"),
                                      "--nofork", "--print-address=1"], stdout=subprocess.PIPE, text=True)
        self.address = self.proc.stdout.readline().strip()
        assert self.address, "dbus-daemon did not start"

    def close(self):
        self.proc.kill()
        self.proc.wait()
        self.proc.stdout.close()


class Kivo:
    def __init__(self, screen, env=None):
        self.screen = screen
        self.log = process_log(os.path.join(screen.tmp, f"kivo-{time.time()}.log"))
        self.proc = Process([f"{BIN}/kivo"], env=env or screen.env, stdout=self.log, stderr=self.log,
                            cores_in=os.path.join(screen.tmp, f"kivo-{time.time_ns()}"))
        self.win = wait_for(self.find_window)
        assert self.win, "no Kivo window appeared:\n" + self.output()
        self.xwin = screen.dpy.create_resource_object("window", int(self.win))
        geometry = screen.xdotool("getwindowgeometry", "--shell", str(self.win))
        sizes = dict(line.split("=") for line in geometry.splitlines())
        self.size = (int(sizes["WIDTH"]), int(sizes["HEIGHT"]))
        screen.xdotool("windowactivate", "--sync", self.win)

    def find_window(self):
        try:
            found = self.screen.xdotool("search", "--onlyvisible", "--name", "^Kivo$").split()
        except AssertionError:
            return None
        for w in found:
            shape = self.screen.xdotool("getwindowgeometry", "--shell", w)
            if int(dict(line.split("=") for line in shape.splitlines())["WIDTH"]) > 100:
                return w
        return None

    def output(self):
        return read_log(self.log) + self.proc.crash_stack()

    def layout(self):
        """The shell's layout and width as it last logged them (QT_LOGGING_RULES=kivo.shell.debug=true),
        e.g. ("narrow", 899), or None before the shell is up."""
        found = re.findall(r"kivo\.shell: layout (wide|narrow) (\d+)", self.output())
        return (found[-1][0], int(found[-1][1])) if found else None

    def wait_for_layout(self, width, timeout=30):
        """Waits until the shell has laid itself out at `width`; returns whether it did."""
        return wait_for(lambda: self.layout() == ("wide" if width >= 900 else "narrow", width), timeout=timeout)

    def click(self, rect):
        """Clicks the middle of an item's box (for a field: its input, below the label)."""
        x, y, w, h = rect
        cy = y + h - 24 if h > 60 else y + h / 2
        self.screen.xdotool("mousemove", "--window", self.win, str(int(x + w / 2)), str(int(cy)), "click", "1")

    # Keys go to the focused window as real key events (XTEST), like a keyboard's.
    def type(self, text):
        self.screen.xdotool("type", "--delay", "30", text)

    def key(self, *keys):
        self.screen.xdotool("key", *keys)

    def region(self, rect):
        x, y, w, h = (int(round(v)) for v in rect)
        data = self.xwin.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF).data
        # BGRA → RGB
        return bytes(b for i in range(0, len(data), 4) for b in (data[i + 2], data[i + 1], data[i]))

    def brand_colour(self):
        """Whether the brand panel's deep blue fills the spot left of the middle, where the
        connect screen draws it and no other screen does."""
        r, g, b = self.region((30, self.size[1] / 2, 1, 1))
        return b > 60 and b > r + 20 and b > g + 20

    def shot(self, name):
        """A picture of the window in the test's folder, also kept in KIVO_SHOTS_DIR when that is set."""
        png = os.path.join(self.screen.tmp, name + ".png")
        subprocess.run(["import", "-window", self.win, png], env=self.screen.env, check=True, capture_output=True)
        keep = os.environ.get("KIVO_SHOTS_DIR")
        if keep:
            os.makedirs(keep, exist_ok=True)
            shutil.copy(png, os.path.join(keep, name + ".png"))
        return png

    def quit_with_ctrl_q(self):
        self.screen.xdotool("windowactivate", "--sync", self.win)
        self.key("ctrl+q")
        try:
            return self.proc.wait(timeout=20)
        except subprocess.TimeoutExpired:
            return None

    def close(self):
        self.proc.end()
        self.log.close()


def change_preferences(screen, **changes):
    """Changes the app's own preference file in the screen's data folder; the app reads it at start."""
    folder = os.path.join(screen.tmp, "data", "Kivo", "Kivo")
    path = os.path.join(folder, "language.json")
    prefs = {}
    if os.path.exists(path):
        with open(path) as f:
            prefs = json.load(f)
    prefs.update(changes)
    os.makedirs(folder, exist_ok=True)
    with open(path, "w") as f:
        json.dump(prefs, f)


def gallery(fixture, size, out):
    """The screen of a fixture at a size: its picture and where its named items are, drawn as
    `kivo` draws it on this screen (Xvfb has no graphics acceleration: the software renderer,
    and the plain look)."""
    png, items = os.path.join(out, fixture + ".png"), os.path.join(out, fixture + ".json")
    subprocess.run([f"{BIN}/kivo-gallery", "--view", os.path.join(FIXTURES, fixture + ".json"),
                    "--size", f"{size[0]}x{size[1]}", "--theme", "dark", "--form", "plain",
                    "--png", png, "--items", items], check=True, capture_output=True,
                   env=dict(os.environ, QT_QUICK_BACKEND="software"))
    with open(items) as f:
        return png, json.load(f)


def png_region(png, rect):
    x, y, w, h = (int(round(v)) for v in rect)
    return subprocess.run(["convert", png, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8", "rgb:-"],
                          check=True, capture_output=True).stdout


def difference(a, b):
    """The share of pixels (0 to 1) that two RGB pictures of the same size draw clearly
    differently: antialiasing aside, the same text gives none."""
    assert len(a) == len(b), (len(a), len(b))
    differing = sum(1 for i in range(0, len(a), 3)
                    if max(abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2])) > 48)
    return differing / (len(a) / 3)


class SignInThroughTheWindow(unittest.TestCase):
    def setUp(self):
        for program in ("xdotool", "openbox", "Xvfb", "convert"):
            self.assertTrue(shutil.which(program), f"{program} is not installed (scripts/setup installs it)")
        self.server = LocalServer()
        self.screen = Screen()
        self.shots = os.path.join(self.screen.tmp, "gallery")
        os.mkdir(self.shots)
        self.kivo = None

    def tearDown(self):
        if self.kivo:
            self.kivo.close()
        self.screen.close()
        self.server.close()

    def start(self, env=None):
        self.kivo = Kivo(self.screen, env)
        return self.kivo

    def test_wrong_password_then_a_good_code_then_a_restart(self):
        kivo = self.start()
        self.assertTrue(wait_for(kivo.brand_colour), "the connect screen did not appear:\n" + kivo.output())
        _, code_items = gallery("code-mode", kivo.size, self.shots)
        _, password_items = gallery("password-mode", kivo.size, self.shots)
        wrong_png, error_items = gallery("wrong-password", kivo.size, self.shots)
        other_png, _ = gallery("other-error", kivo.size, self.shots)

        # A wrong password: the server's own text in the error line.
        kivo.click(code_items["passwordTab"])
        kivo.click(password_items["serverField"])
        kivo.type(self.server.address)
        kivo.click(password_items["usernameField"])
        kivo.type(self.server.user)
        kivo.click(password_items["passwordField"])
        kivo.type("not-the-password")
        kivo.key("Return")
        self.assertTrue(wait_for(lambda: self.server.asked("POST", "/api/phone/login")),
                        f"no sign-in was sent:\n{kivo.output()}")
        box = error_items["errorBox"]
        expected = png_region(wrong_png, box)
        shown = wait_for(lambda: difference(kivo.region(box), expected) < 0.005 and kivo.region(box), timeout=10)
        self.assertTrue(shown, "the error line does not show \"Wrong username or password.\" "
                        f"({difference(kivo.region(box), expected):.1%} of it differs)")
        self.assertGreater(difference(shown, png_region(other_png, box)), 0.03,
                           "the check cannot tell one error text from another")

        # A good connection code signs in, and the connect screen goes.
        kivo.click(error_items["codeTab"])
        kivo.click(code_items["codeField"])
        kivo.type(self.server.code)
        kivo.key("Return")
        self.assertTrue(wait_for(lambda: self.server.asked("POST", "/api/phone/provision")), "no code was sent")
        self.assertTrue(wait_for(lambda: not kivo.brand_colour()), "still on the connect screen after signing in")
        self.assertTrue(wait_for(lambda: self.server.asked("GET", "/api/phone/events")),
                        "the signed-in app did not follow the server's events")

        # Ctrl+Q ends the app.
        self.assertEqual(kivo.quit_with_ctrl_q(), 0, "Ctrl+Q did not end Kivo:\n" + kivo.output())
        kivo.close()

        # A restart restores the session: the connect screen never shows.
        self.server.clear()
        kivo = self.start()
        seen_connect = []

        def restored():
            if kivo.brand_colour():
                seen_connect.append(True)
            return self.server.asked("GET", "/api/phone/me")

        self.assertTrue(wait_for(restored), "the restored session did not refresh its profile:\n" + kivo.output())
        self.assertFalse(seen_connect, "the connect screen showed while the session was restored")
        self.assertFalse(kivo.brand_colour(), "the connect screen shows after the restart")
        self.assertFalse(self.server.asked("POST", "/api/phone/provision"))
        self.assertFalse(self.server.asked("POST", "/api/phone/login"))

    def test_tab_moves_through_the_fields_and_the_address_error_goes_once_typed(self):
        kivo = self.start()
        self.assertTrue(wait_for(kivo.brand_colour), "the connect screen did not appear:\n" + kivo.output())
        code_png, code_items = gallery("code-mode", kivo.size, self.shots)
        empty_png, empty_items = gallery("no-server", kivo.size, self.shots)
        box = empty_items["errorBox"]

        # Enter in the code field with no address: the address error.
        kivo.click(code_items["codeField"])
        kivo.key("Return")
        self.assertTrue(wait_for(lambda: difference(kivo.region(box), png_region(empty_png, box)) < 0.005, timeout=10),
                        "the error line does not ask for the server address:\n" + kivo.output())

        # Shift+Tab goes back to the server field; the error goes once an address is typed.
        kivo.key("shift+Tab")
        kivo.type(self.server.address)
        self.assertTrue(wait_for(lambda: difference(kivo.region(box), png_region(code_png, box)) < 0.005, timeout=10),
                        "the address error stays after the address was typed")

        # Tab goes on to the code field: the code lands there, and it signs in.
        kivo.key("Tab")
        kivo.type(self.server.code)
        kivo.key("Return")
        self.assertTrue(wait_for(lambda: self.server.asked("POST", "/api/phone/provision")),
                        "no code was sent (it was typed into another field):\n" + kivo.output())
        sent = [r for r in self.server.requests() if r["path"] == "/api/phone/provision"]
        self.assertEqual(json.loads(sent[0]["body"])["code"], self.server.code)
        self.assertTrue(wait_for(lambda: not kivo.brand_colour()), "still on the connect screen after signing in")

    def test_without_a_keyring_the_connect_screen_says_so(self):
        bus = BareBus()
        self.addCleanup(bus.close)
        kivo = self.start(dict(self.screen.env, DBUS_SESSION_BUS_ADDRESS=bus.address))
        self.assertTrue(wait_for(kivo.brand_colour), "the connect screen did not appear:\n" + kivo.output())
        _, code_items = gallery("code-mode", kivo.size, self.shots)
        told_png, told_items = gallery("no-keyring", kivo.size, self.shots)
        other_png, _ = gallery("other-error", kivo.size, self.shots)

        kivo.click(code_items["serverField"])
        kivo.type(self.server.address)
        kivo.click(code_items["codeField"])
        kivo.type(self.server.code)
        kivo.key("Return")
        box = told_items["errorBox"]
        expected = png_region(told_png, box)
        shown = wait_for(lambda: difference(kivo.region(box), expected) < 0.005 and kivo.region(box), timeout=20)
        self.assertTrue(shown, "the connect screen does not say that no keyring runs "
                        f"({difference(kivo.region(box), expected):.1%} of the error line differs):\n" + kivo.output())
        self.assertGreater(difference(shown, png_region(other_png, box)), 0.03,
                           "the check cannot tell one error text from another")
        self.assertTrue(kivo.brand_colour(), "the connect screen stays")
        self.assertFalse(self.server.asked("POST", "/api/phone/provision"),
                         "no device is signed in whose sign-in could not be kept")


if __name__ == "__main__":
    unittest.main(verbosity=2)
