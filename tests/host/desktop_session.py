"""A private desktop for the host's tests: an Xvfb screen, optionally a window manager
(openbox), a tray (trayer) and a compositor (xcompmgr), a session bus of its own, scratch XDG
folders, and the real `kivo` running with a probe in place of App (probe_app.cpp) that lets a
test call the host's channels and see the host's calls."""
import base64
import contextlib
import json
import os
import queue
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

from Xlib import X, Xatom, display, protocol

BIN = os.environ["KIVO_BIN_DIR"]
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from harness import Process, focus_other_window, process_log, start_xvfb, wait_for  # noqa: E402,F401 (wait_for: for the tests)


class Desktop:
    def __init__(self, width=1280, height=800, wm=True):
        self.procs = []
        self.tmp = tempfile.mkdtemp(prefix="kivo-desktop-")
        xvfb, self.name = start_xvfb(width, height)
        self.procs.append(xvfb)
        self.dpy = display.Display(self.name)
        self.root = self.dpy.screen().root
        runtime = os.path.join(self.tmp, "runtime")
        os.mkdir(runtime, 0o700)
        self.env = dict(os.environ, DISPLAY=self.name, XDG_RUNTIME_DIR=runtime,
                        XDG_CONFIG_HOME=os.path.join(self.tmp, "config"),
                        XDG_DATA_HOME=os.path.join(self.tmp, "data"),
                        XDG_CONFIG_DIRS=os.path.join(self.tmp, "etc"),
                        XDG_DATA_DIRS=os.path.join(self.tmp, "share"),
                        KIVO_INSTANCE="kivo-test", HOME=self.tmp)
        for var in ("QT_QPA_PLATFORM", "XDG_CURRENT_DESKTOP", "WAYLAND_DISPLAY"):
            self.env.pop(var, None)
        bus = Process(["dbus-daemon", f"--config-file={HERE}/private-bus.conf", "--nofork",
                                "--print-address=1"], stdout=subprocess.PIPE, env=self.env)
        self.procs.append(bus)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()
        if wm:
            # The desktop's own programs read their themes from the system's folders.
            system = {k: v for k, v in self.env.items() if k not in ("XDG_CONFIG_DIRS", "XDG_DATA_DIRS")}
            self.wm = self.start(["openbox", "--sm-disable"], env=system)
            if not wait_for(lambda: self.root_property("_NET_SUPPORTING_WM_CHECK")):
                self.close()  # left running, the server and the bus would hold the test's output open
                raise AssertionError("openbox did not start")

    def start(self, argv, env=None):
        proc = Process(argv, env=env or self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.procs.append(proc)
        return proc

    def start_tray(self):
        self.start(["trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel", "--width", "120",
                    "--height", "24", "--transparent", "false"])
        owned = wait_for(lambda: self.dpy.get_selection_owner(self.atom("_NET_SYSTEM_TRAY_S0")) != X.NONE)
        assert owned, "trayer did not start"

    def close(self):
        try:
            self.dpy.close()
        except Exception:
            pass
        for proc in reversed(self.procs):
            proc.end(grace=0)
        shutil.rmtree(self.tmp, ignore_errors=True)

    # --- X helpers -------------------------------------------------------------------------
    def atom(self, name):
        return self.dpy.intern_atom(name)

    def root_property(self, name):
        prop = self.root.get_full_property(self.atom(name), X.AnyPropertyType)
        return list(prop.value) if prop else []

    def active(self):
        value = self.root_property("_NET_ACTIVE_WINDOW")
        return value[0] if value else 0

    def stacking(self):
        return self.root_property("_NET_CLIENT_LIST_STACKING")

    def states(self, win):
        try:
            prop = win.get_full_property(self.atom("_NET_WM_STATE"), Xatom.ATOM)
        except Exception:
            return set()
        return {self.dpy.get_atom_name(a) for a in prop.value} if prop else set()

    def wm_state(self, win):
        """1 normal, 3 iconic, 0 withdrawn (ICCCM WM_STATE, set by the window manager)."""
        try:
            prop = win.get_full_property(self.atom("WM_STATE"), self.atom("WM_STATE"))
        except Exception:
            return 0
        return prop.value[0] if prop else 0

    def viewable(self, win):
        try:
            return win.get_attributes().map_state == X.IsViewable
        except Exception:
            return False

    def pixel(self, win, x, y):
        """The colour the window drew at (x, y), as ("#rrggbb", alpha). Read from the window
        itself: the root's picture of a window of another depth is undefined."""
        try:
            data = win.get_image(x, y, 1, 1, X.ZPixmap, 0xFFFFFFFF).data
        except Exception:
            return None
        return "#%02x%02x%02x" % (data[2], data[1], data[0]), data[3]

    def find_kivo(self):
        def walk(win):
            try:
                cls = win.get_wm_class()
                if cls and cls[0] == "kivo" and win.get_wm_name() == "Kivo" and win.get_geometry().width > 100:
                    return win
            except Exception:
                pass
            try:
                children = win.query_tree().children
            except Exception:
                return None
            for child in children:
                found = walk(child)
                if found:
                    return found
            return None
        return walk(self.root)

    def activate(self, win):
        ev = protocol.event.ClientMessage(window=win, client_type=self.atom("_NET_ACTIVE_WINDOW"),
                                          data=(32, [2, X.CurrentTime, 0, 0, 0]))
        self.root.send_event(ev, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.dpy.flush()

    def close_window(self, win):
        ev = protocol.event.ClientMessage(window=win, client_type=self.atom("WM_PROTOCOLS"),
                                          data=(32, [self.atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        win.send_event(ev)
        self.dpy.flush()

    def iconify(self, win):
        ev = protocol.event.ClientMessage(window=win, client_type=self.atom("WM_CHANGE_STATE"),
                                          data=(32, [3, 0, 0, 0, 0]))
        self.root.send_event(ev, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.dpy.flush()

    @contextlib.contextmanager
    def wm_paused(self):
        """Holds the window manager still: what the clients do meanwhile reaches it late, in
        one go, as on a busy machine."""
        os.kill(self.wm.pid, signal.SIGSTOP)
        try:
            yield
        finally:
            os.kill(self.wm.pid, signal.SIGCONT)

    def other_window(self):
        """A window of another application, managed by the window manager and focused."""
        return focus_other_window(self.dpy)


class Kivo:
    """The real kivo with the probe in place of App."""

    def __init__(self, desktop, args=(), platform=None):
        self.desktop = desktop
        self.env = dict(desktop.env, KIVO_APP_LIBRARY=os.path.join(BIN, "libkivo_probe_app.so"))
        if platform:
            self.env["QT_QPA_PLATFORM"] = platform
        self.log_path = os.path.join(desktop.tmp, f"kivo-{time.time_ns()}.log")
        self.log = process_log(self.log_path)
        self.proc = Process([os.path.join(BIN, "kivo"), *args], env=self.env, stdin=subprocess.PIPE,
                            stdout=subprocess.PIPE, stderr=self.log,
                            cores_in=os.path.join(desktop.tmp, f"kivo-{time.time_ns()}"))
        self.lines = queue.Queue()
        self.events = []
        self.replies = {}
        self.next_id = 0
        threading.Thread(target=self._read, daemon=True).start()
        assert self._wait(lambda: self.started, 30), "kivo did not start:\n" + self.output()

    started = False
    closed = False

    def _read(self):
        for raw in self.proc.stdout:
            msg = json.loads(raw)
            if msg.get("started"):
                self.started = True
            elif "id" in msg:
                self.replies[msg["id"]] = msg.get("reply")
            else:
                self.events.append(msg)

    def _wait(self, pred, timeout=20.0):
        return wait_for(lambda: pred() or self.proc.poll() is not None, timeout) and self.proc.poll() is None

    def send(self, obj):
        self.proc.stdin.write((json.dumps(obj) + "\n").encode())
        self.proc.stdin.flush()

    def call(self, channel, method, argument=None, data=None, timeout=20.0):
        self.next_id += 1
        msg = {"id": self.next_id, "channel": channel, "method": method, "argument": argument}
        if data is not None:
            msg["bytes"] = base64.b64encode(data).decode()
        self.send(msg)
        assert self._wait(lambda: self.next_id in self.replies, timeout), f"no reply to {method}:\n" + self.output()
        return self.replies[self.next_id]

    def window_colour(self):
        before = len(self.events)
        self.send({"palette": True})
        assert self._wait(lambda: len(self.events) > before)
        return self.events.pop(before)["windowColour"]

    def show(self):
        self.send({"window": "show"})
        win = wait_for(lambda: (w := self.desktop.find_kivo()) and self.desktop.viewable(w) and w)
        assert win, "the Kivo window did not show:\n" + self.output()
        return win

    def output(self):
        self.log.flush()
        with open(self.log_path) as f:
            return f.read() + self.proc.crash_stack()

    def launch_again(self, *args):
        return subprocess.run([os.path.join(BIN, "kivo"), *args], env=self.env, timeout=30,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode

    def close(self):
        if self.closed:
            return
        self.closed = True
        if self.proc.poll() is not None:
            sys.stderr.write("kivo ended early:\n" + self.output())
        self.proc.end(grace=0)
        self.log.close()
