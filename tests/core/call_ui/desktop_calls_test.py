#!/usr/bin/python3
"""The desktop call coordinator in the real `kivo` with the real App, signed in to the local Kivo
server, its line registered at the test registrar, and a second phone (`kivoctl phone`) on
another line of the organisation; on a private desktop with openbox, a tray and a notification
server of the test's own:
- a call that rings while another window has the focus turns the window into the 380 x 72
  banner 16 px from the top right corner, on top, without taking the focus; after the call the
  window goes back to its frame behind the other window, which keeps the focus;
- a call the caller cancels raises one "Missed call" notification about 2 s later, and its
  "Call back" button calls the caller; a call answered on another device of the same account
  raises none;
- a phone link dials (from the tray it brings the window back, with the call going out in
  it), but one holding a service code only brings the window forward and is never dialled; one
  that comes while a call rings brings the window, which stays;
- the tray menu's Quit (and SIGTERM) during a call ends the call and Kivo within 5 s, also with
  the registrar gone.
The test runs itself in a network namespace of its own (see own_network)."""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from Xlib import X

BIN = os.environ["KIVO_BIN_DIR"]
SOURCE = os.environ["KIVO_SOURCE_DIR"]
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(SOURCE, "tests", "host"))
from desktop_session import Desktop  # noqa: E402
from harness import Process, free_port, port_open, wait_for  # noqa: E402

BANNER_STATES = {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}


class Lines:
    """A child process whose stdout is read as JSON lines in the background."""

    def __init__(self, argv, env, stdin=True):
        self.proc = Process(argv, env=env, stdin=subprocess.PIPE if stdin else subprocess.DEVNULL,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.lines = []
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for raw in self.proc.stdout:
            try:
                self.lines.append(json.loads(raw))
            except ValueError:
                pass

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def find(self, pred):
        return next((line for line in list(self.lines) if pred(line)), None)

    def wait(self, pred, timeout=20):
        return wait_for(lambda: self.find(pred), timeout)

    def stop(self):
        self.proc.end(grace=0)


class World:
    """Everything around Kivo, and Kivo itself."""

    def __init__(self):
        self.procs = []
        self.lines = []
        self.kivos = []
        self.files = []
        self.desktop = None
        self.kamailio = None
        self.tmp = tempfile.mkdtemp(prefix="kivo-calls-")
        try:
            self.desktop = Desktop()
            self.desktop.start_tray()
            self.env = dict(self.desktop.env, KIVO_INSTANCE=f"kivo-calls-{os.getpid()}-{time.time_ns()}")
            self._keyring()
            self._registrar()
            self._server()
            self.notifications = Lines(["/usr/bin/python3", os.path.join(HERE, "fake_notifications.py")], self.env)
            self.lines.append(self.notifications)
            assert self.notifications.wait(lambda l: l.get("ready")), "the notification server did not start"
        except BaseException:
            # Nothing started may outlive a world that could not be made.
            self.close()
            raise

    def _keyring(self):
        keyring = Process(["gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"],
                                   env=self.env, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        keyring.stdin.write(b"kivo-test")
        keyring.stdin.close()
        self.procs.append(keyring)

        def owned():
            r = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
                                "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.secrets"],
                               env=self.env, capture_output=True, text=True)
            return "boolean true" in r.stdout
        assert wait_for(owned), "the keyring did not start"

    def _registrar(self):
        self.ws = free_port()
        with open(os.path.join(SOURCE, "tools", "kivo-server", "sample_data.json")) as f:
            data = f.read().replace("ws://127.0.0.1:18080", f"ws://127.0.0.1:{self.ws}")
        self.data = os.path.join(self.tmp, "data.json")
        with open(self.data, "w") as f:
            f.write(data)
        env = dict(self.env, WSS_PORT=str(free_port()), UDP_PORT=str(free_port()))
        self.kamailio_log = open(os.path.join(self.tmp, "kamailio.log"), "w")
        self.files.append(self.kamailio_log)
        self.kamailio = Process([os.path.join(SOURCE, "tools", "test", "kamailio", "start-kamailio.sh"),
                                 "--users-from", self.data, "--dir", os.path.join(self.tmp, "kamailio")],
                                env=env, stdout=self.kamailio_log, stderr=subprocess.STDOUT)
        self.procs.append(self.kamailio)

        assert wait_for(lambda: port_open(self.ws), 30), "the registrar did not start"

    def stop_registrar(self):
        # Asked to stop, Kamailio ends its workers too; killed, it would leave them running.
        self.kamailio.end(grace=10)

    def _server(self):
        self.server = Process(["/usr/bin/python3", os.path.join(SOURCE, "tools", "kivo-server", "kivo_server.py"),
                                        "--port", "0", "--data", self.data],
                                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.procs.append(self.server)
        line = self.server.stdout.readline()
        m = re.search(r"at (\S+)", line)
        assert m, f"the local server said: {line!r}"
        self.address = m.group(1)

    def sign_in(self, user="sara", password="sara-pass-4821"):
        done = subprocess.run([os.path.join(BIN, "kivoctl"), "sign-in", "--server", self.address, "--username", user],
                              env=dict(self.env, KIVO_PASSWORD=password), capture_output=True, text=True, timeout=60)
        assert done.returncode == 0, done.stdout + done.stderr

    def phone(self, uri, password, name, *extra):
        p = Lines([os.path.join(BIN, "kivoctl"), "phone", "--sip-uri", uri, "--ws-url", f"ws://127.0.0.1:{self.ws}",
                   "--display-name", name, *extra], dict(self.env, KIVO_SIP_PASSWORD=password))
        self.lines.append(p)
        assert p.wait(lambda l: l.get("event") == "status" and l.get("registration") == "registered", 30), \
            f"{uri} did not register"
        return p

    def registrations(self, user):
        """How often the registrar has logged a registration (not a removal) of `user`."""
        self.kamailio_log.flush()
        with open(self.kamailio_log.name) as f:
            return len(re.findall(rf"REGISTERED {user} expires [1-9]\d* by ", f.read()))

    def kivo(self):
        """Kivo, signed in as Sara, once its window shows and its line (101) has registered."""
        before = self.registrations(101)
        kivo = Kivo(self)
        assert wait_for(lambda: self.registrations(101) > before, 30), \
            "Kivo's line did not register:\n" + kivo.output()
        return kivo

    def close(self):
        for k in self.kivos:
            k.close()
        for line in reversed(self.lines):
            line.stop()
        if self.kamailio:
            self.stop_registrar()
        for p in reversed(self.procs):
            p.end(grace=0)
        for f in self.files:
            f.close()
        if self.desktop:
            self.desktop.close()
        shutil.rmtree(self.tmp, ignore_errors=True)


class Kivo:
    def __init__(self, world):
        self.world = world
        self.log_path = os.path.join(world.tmp, f"kivo-{time.time_ns()}.log")
        self.log = open(self.log_path, "w")
        self.proc = Process([os.path.join(BIN, "kivo")], env=dict(world.env, QT_LOGGING_RULES="kivo.window.debug=true"),
                            stdout=self.log, stderr=self.log, cores_in=os.path.join(world.tmp, f"kivo-{time.time_ns()}"))
        world.kivos.append(self)
        d = world.desktop
        self.win = wait_for(lambda: (w := d.find_kivo()) and d.viewable(w) and w, 30)
        assert self.win, "the Kivo window did not show:\n" + self.output()

    def close(self):
        self.proc.end(grace=0)
        self.log.close()

    def unfocused(self):
        """Whether Kivo's window last learned that it lost the focus (Qt learns it a moment
        after the window manager moves it)."""
        said = [l for l in self.output().splitlines() if "kivo.window: active" in l]
        return not said or said[-1].rstrip().endswith("false")

    def output(self):
        self.log.flush()
        with open(self.log_path) as f:
            return f.read() + self.proc.crash_stack()

    def window(self):
        """Kivo's main window. Qt may give it a new X window when its flags change on the way
        out of the banner, so it is looked up again when the old one is gone."""
        try:
            self.win.get_geometry()
        except Exception:
            self.win = self.world.desktop.find_kivo() or self.win
        return self.win

    def frame(self):
        """The window's frame on the root window (outer geometry as Kivo set it)."""
        win = self.window()
        try:
            g = win.get_geometry()
            pos = win.translate_coords(self.world.desktop.root, 0, 0)
        except Exception:
            return None
        return (-pos.x, -pos.y, g.width, g.height)


def calls_of(line):
    return line.get("calls", []) if line.get("event") == "calls" else []


def a_call(direction, phase):
    return lambda line: next((c for c in calls_of(line) if c["direction"] == direction and c["phase"] == phase), None)


class DesktopCalls(unittest.TestCase):
    def setUp(self):
        self.world = World()
        self.addCleanup(self.world.close)
        self.world.sign_in()
        self.kivo = self.world.kivo()
        self.reza = self.world.phone("sip:102@kivo.test", "sip-102-secret", "Reza Karimi")
        self.d = self.world.desktop

    def ring(self, here=None):
        """Reza calls Sara (101) and waits for Kivo's line to ring (it has registered: see
        World.kivo); with `here`, also for that to hold."""
        known = {c["id"] for line in list(self.reza.lines) for c in calls_of(line)}

        def new_call(line):
            """Reza's new call once it rings or ends (the calls before it are listed too)."""
            return next((c for c in calls_of(line) if c["id"] not in known and c["direction"] == "outgoing"
                         and c["phase"] in ("ringing", "ended")), None)

        self.reza.send("call 101")
        call = wait_for(lambda: next((c for l in list(self.reza.lines) if (c := new_call(l))), None))
        self.assertTrue(call and call["phase"] == "ringing", f"Kivo's line did not ring: {call}\n" + self.kivo.output())
        if here is not None:
            self.assertTrue(wait_for(here, 10), "the ringing call did not show in Kivo")
        return call["id"]

    def call_state(self, phone, call_id):
        for line in reversed(list(phone.lines)):
            for c in calls_of(line):
                if c["id"] == call_id:
                    return c
        return None

    def work_area(self):
        x, y, w, h = self.d.root_property("_NET_WORKAREA")[:4]
        return x, y, w, h

    def banner_frame(self):
        """The window: the 380 x 72 banner 16 from the corner, in a clear margin of 16 for its shadow."""
        x, y, w, _ = self.work_area()
        return (x + w - 380 - 16 - 16, y + 16 - 16, 380 + 32, 72 + 32)

    def notifications(self):
        return [l for l in list(self.world.notifications.lines) if "summary" in l]

    def test_a_ring_elsewhere_is_a_banner_and_a_cancelled_one_a_missed_call(self):
        d = self.d
        before = self.kivo.frame()
        other = d.other_window()
        self.assertTrue(wait_for(self.kivo.unfocused), "Kivo did not learn that it lost the focus")
        call = self.ring()
        self.assertTrue(wait_for(lambda: self.kivo.frame() == self.banner_frame()),
                        f"banner frame {self.kivo.frame()} != {self.banner_frame()}")
        # The window manager takes the states one message at a time, after the move.
        self.assertTrue(wait_for(lambda: BANNER_STATES <= d.states(self.kivo.window())),
                        f"banner states {d.states(self.kivo.window())}")
        self.assertEqual(d.active(), other.id, "the banner took the focus")

        self.reza.send(f"hangup {call}")
        ended = time.time()
        self.assertTrue(wait_for(lambda: self.kivo.frame() == before), f"{self.kivo.frame()} != {before}")
        self.assertTrue(wait_for(lambda: "_NET_WM_STATE_ABOVE" not in d.states(self.kivo.window())),
                        f"still above the others after the banner: {d.states(self.kivo.window())}")
        self.assertEqual(d.active(), other.id, "the window took the focus after the call")
        self.assertTrue(wait_for(lambda: self.notifications(), 10), "no notification:\n" + self.kivo.output())
        told = time.time() - ended
        self.assertGreater(told, 1.0)
        self.assertLess(told, 6.0)
        shown = self.notifications()
        self.assertEqual(shown[0]["summary"], "Missed call")
        self.assertEqual(shown[0]["body"], "Reza Karimi · 102")
        self.assertIn("Call back", shown[0]["actions"])

        # Call back: Reza's phone rings from Sara's line.
        self.world.notifications.send(f"invoke {shown[0]['id']} KIVO_CALL_BACK")
        back = self.reza.wait(a_call("incoming", "ringing"), 20)
        self.assertTrue(back, "the call back did not ring:\n" + self.kivo.output())
        self.assertEqual(a_call("incoming", "ringing")(back)["remoteNumber"], "101")
        self.assertEqual(len(self.notifications()), 1, self.notifications())

    def test_a_minimised_window_stays_minimised_after_a_call_in_the_banner(self):
        d = self.d
        before = self.kivo.frame()
        d.iconify(self.kivo.window())
        self.assertTrue(wait_for(lambda: d.wm_state(self.kivo.window()) == 3), "the window was not minimised")
        call = self.ring(here=lambda: self.kivo.frame() == self.banner_frame())
        self.assertTrue(wait_for(lambda: BANNER_STATES <= d.states(self.kivo.window())),
                        f"banner states {d.states(self.kivo.window())}")

        self.reza.send(f"hangup {call}")
        # The banner goes: the window's own size and layer come back, and it is minimised again.
        self.assertTrue(wait_for(lambda: self.kivo.frame() == before), f"{self.kivo.frame()} != {before}")
        self.assertTrue(wait_for(lambda: "_NET_WM_STATE_ABOVE" not in d.states(self.kivo.window())),
                        f"still above the others after the banner: {d.states(self.kivo.window())}")
        self.assertTrue(wait_for(lambda: d.wm_state(self.kivo.window()) == 3),
                        "the window came back after the call:\n" + self.kivo.output()[-2000:])
        self.assertTrue(wait_for(lambda: self.notifications(), 10), "no missed-call notice")
        self.assertEqual(d.wm_state(self.kivo.window()), 3, "the window came back after the missed-call notice")

    def test_a_call_answered_on_another_device_is_not_missed(self):
        desk = self.world.phone("sip:101@kivo.test", "sip-101-secret", "Sara desk")
        self.d.other_window()
        self.assertTrue(wait_for(self.kivo.unfocused), "Kivo did not learn that it lost the focus")
        call = self.ring(here=lambda: self.kivo.frame() == self.banner_frame())
        # Answered on the desk phone once Kivo rings too (the desk's latest calls: a call given
        # up while Kivo was registering rang there before).
        ringing_desk = wait_for(lambda: a_call("incoming", "ringing")(
            next((l for l in reversed(list(desk.lines)) if l.get("event") == "calls"), {})))
        self.assertTrue(ringing_desk, "the desk phone did not ring")
        desk.send(f"answer {ringing_desk['id']}")
        self.assertTrue(desk.wait(a_call("incoming", "active")), "the desk phone did not answer")
        self.assertTrue(wait_for(lambda: self.kivo.frame() != self.banner_frame(), 15), "the banner stayed")
        self.reza.send(f"hangup {call}")
        self.assertTrue(wait_for(lambda: (self.call_state(self.reza, call) or {}).get("phase") == "ended"))

        # A second call, which Reza gives up on, is told; a notice of the first would have come
        # before it, since both wait the same time after their call ends.
        desk.stop()
        again = self.ring()
        self.reza.send(f"hangup {again}")
        self.assertTrue(wait_for(lambda: self.notifications(), 10), "no notification:\n" + self.kivo.output())
        self.assertEqual(len(self.notifications()), 1, self.notifications())

    def open_link(self, link):
        """Opens a link as the desktop does: a second `kivo` hands it to the running one."""
        done = subprocess.run([os.path.join(BIN, "kivo"), link], env=self.world.env, timeout=30,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.assertEqual(done.returncode, 0)

    def invites(self):
        self.world.kamailio_log.flush()
        with open(self.world.kamailio_log.name) as f:
            return re.findall(r"REQ INVITE (\S+) from sip:101@", f.read())

    def test_a_link_dials_but_one_with_a_service_code_waits_for_the_user(self):
        d = self.d
        other = d.other_window()
        self.assertTrue(wait_for(self.kivo.unfocused), "Kivo did not learn that it lost the focus")
        self.open_link("tel:*102")
        self.assertTrue(wait_for(lambda: d.active() == self.kivo.window().id), "the window did not come forward")

        # In the tray, a link that dials brings the window back (the host shows it and tells
        # App so), and the call goes out in the window rather than in a banner.
        d.close_window(self.kivo.window())
        self.assertTrue(wait_for(lambda: not d.viewable(self.kivo.window())), "the window did not go to the tray")
        d.activate(other)
        self.open_link("tel:1-0-2")
        ringing = self.reza.wait(a_call("incoming", "ringing"), 30)
        self.assertTrue(ringing, "the link did not dial:\n" + self.kivo.output())
        self.assertEqual(a_call("incoming", "ringing")(ringing)["remoteNumber"], "101")
        self.assertTrue(wait_for(lambda: d.viewable(self.kivo.window()) and d.active() == self.kivo.window().id),
                        "the window did not come back")
        self.assertNotEqual(self.kivo.frame(), self.banner_frame())
        self.assertNotIn("_NET_WM_STATE_ABOVE", d.states(self.kivo.window()))
        # Links are taken in order: the service code, opened first, never went out.
        self.assertEqual(set(self.invites()), {"sip:102@kivo.test"})
        self.reza.send(f"hangup {a_call('incoming', 'ringing')(ringing)['id']}")

    def test_a_link_during_a_ring_brings_the_window_for_good(self):
        d = self.d
        d.other_window()
        self.assertTrue(wait_for(self.kivo.unfocused), "Kivo did not learn that it lost the focus")
        call = self.ring()
        self.assertTrue(wait_for(lambda: self.kivo.frame() == self.banner_frame()), f"{self.kivo.frame()}")
        # A link while the call rings brings the window (as Show Kivo and a notification do).
        self.open_link("tel:103")
        self.assertTrue(wait_for(lambda: d.active() == self.kivo.window().id), "the window did not come forward")
        # From then on it stays the window: watched until the caller gives up and the missed
        # call is told, which comes through the same app after everything before it.
        frames = []

        def told():
            frames.append(self.kivo.frame())
            return self.notifications()
        self.reza.send(f"hangup {call}")
        self.assertTrue(wait_for(told, 15), "no notification:\n" + self.kivo.output())
        self.assertNotIn(self.banner_frame(), frames, "the window went back into the banner")
        self.assertNotIn("_NET_WM_STATE_ABOVE", d.states(self.kivo.window()))
        self.assertEqual(d.active(), self.kivo.window().id)
        self.assertEqual(self.invites(), [], "the link dialled during the call")

    def quit_from_tray(self):
        """Opens the tray's menu with a click on the icon and clicks its last item, Quit; gives
        the time of that click. A click the busy desktop lost is given again, as a user would."""
        menu = None
        for _ in range(3):
            icon = wait_for(lambda: self.tray_icon())
            self.assertTrue(icon, "no tray icon:\n" + self.windows() + self.kivo.output())
            x, y, w, h = icon
            self.d_xdotool("mousemove", str(x + w // 2), str(y + h // 2), "click", "1")
            menu = wait_for(lambda: self.settled(self.popup_menu), 5)
            if menu:
                break
        self.assertTrue(menu, "the tray menu did not open")
        mx, my, mw, mh = menu
        self.d_xdotool("mousemove", str(mx + mw // 2), str(my + mh - 10))
        clicked = time.time()
        self.d_xdotool("click", "1")
        return clicked

    def settled(self, where):
        """Where something is once it stays put (a menu is placed and sized after it maps)."""
        first = where()
        if not first:
            return None
        time.sleep(0.1)  # a poll interval: the answer is two equal readings, not this wait
        return first if where() == first else None

    def windows(self):
        """For failure messages: every window of Kivo, mapped or not."""
        out = []

        def walk(win):
            try:
                cls = win.get_wm_class()
                if cls and cls[0] == "kivo":
                    attrs = win.get_attributes()
                    g = win.get_geometry()
                    out.append(f"{win.id:#x} map_state={attrs.map_state} override={attrs.override_redirect} "
                               f"{g.width}x{g.height}")
            except Exception as e:
                out.append(f"{win.id:#x} {e!r}")
            try:
                for child in win.query_tree().children:
                    walk(child)
            except Exception:
                pass
        walk(self.d.root)
        alive = {" ".join(p.args[:1]) if isinstance(p.args, list) else str(p.args): p.poll() for p in self.d.procs}
        return "\n".join(out) + f"\nprocesses: {alive}, kivo: {self.kivo.proc.poll()}\n"

    def d_xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.world.env, check=True, capture_output=True)

    def viewable_kivo_windows(self):
        """Kivo's mapped windows as (x, y, width, height, override-redirect). Windows that go
        away during the walk are passed over, never their neighbours."""
        out = []
        d = self.d

        def walk(win):
            try:
                attrs = win.get_attributes()
                cls = win.get_wm_class()
                if attrs.map_state == X.IsViewable and cls and cls[0] == "kivo":
                    g = win.get_geometry()
                    pos = win.translate_coords(d.root, 0, 0)
                    out.append((-pos.x, -pos.y, g.width, g.height, bool(attrs.override_redirect)))
            except Exception:
                pass
            try:
                children = win.query_tree().children
            except Exception:
                return
            for child in children:
                walk(child)
        walk(d.root)
        return out

    def tray_icon(self):
        """The icon embedded in the tray: Kivo's one small window."""
        icons = [w[:4] for w in self.viewable_kivo_windows() if w[2] < 64 and w[3] < 64]
        return icons[0] if icons else None

    def popup_menu(self):
        menus = [w[:4] for w in self.viewable_kivo_windows() if w[4] and w[3] > 40]
        return menus[0] if menus else None

    def assert_ends_within_five_seconds(self, clicked):
        self.assertTrue(wait_for(lambda: self.kivo.proc.poll() is not None, 10), "Kivo did not end:\n" + self.kivo.output())
        self.assertLess(time.time() - clicked, 5.0)

    def terminate(self):
        self.kivo.proc.terminate()
        return time.time()

    def test_quit_during_a_call_ends_it_and_kivo(self):
        for way in (self.quit_from_tray, self.terminate):
            with self.subTest(way.__name__):
                call = self.ring()
                self.assert_ends_within_five_seconds(way())
                self.assertTrue(wait_for(lambda: (self.call_state(self.reza, call) or {}).get("phase") == "ended", 10),
                                "the call did not end at the caller")
                self.kivo = self.world.kivo()

    def test_quit_ends_kivo_in_time_with_the_registrar_gone(self):
        self.ring()
        self.world.stop_registrar()
        self.assert_ends_within_five_seconds(self.quit_from_tray())


def own_network():
    """Runs the test again in a network namespace of its own: loopback, and a veth pair that gives
    the phones an address ICE gathers (libnice skips loopback, so the real app would find no
    candidate), with no way out of the machine."""
    if os.environ.get("KIVO_CALLS_NETWORK") != "own":
        # The script run, so that tests importing this one come back as themselves.
        argv = ["unshare", "--net", "--", "/usr/bin/python3", os.path.abspath(sys.argv[0]), *sys.argv[1:]]
        os.execvpe("unshare", argv, dict(os.environ, KIVO_CALLS_NETWORK="own"))
    for cmd in (["ip", "link", "set", "lo", "up"],
                ["ip", "link", "add", "kivo-a", "type", "veth", "peer", "name", "kivo-b"],
                ["ip", "addr", "add", "10.77.0.1/24", "dev", "kivo-a"],
                ["ip", "link", "set", "kivo-a", "up"],
                ["ip", "link", "set", "kivo-b", "up"]):
        subprocess.run(cmd, check=True)


if __name__ == "__main__":
    own_network()
    unittest.main()
