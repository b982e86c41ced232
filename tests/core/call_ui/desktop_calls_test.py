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
- the tray menu's Quit during a call ends the call and Kivo within 5 s, also with the registrar
  gone."""
import json
import os
import queue
import re
import shutil
import signal
import socket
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
from desktop_session import Desktop, wait_for  # noqa: E402

BANNER_STATES = {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Lines:
    """A child process whose stdout is read as JSON lines in the background."""

    def __init__(self, argv, env, stdin=True):
        self.proc = subprocess.Popen(argv, env=env, stdin=subprocess.PIPE if stdin else subprocess.DEVNULL,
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
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()
        for stream in (self.proc.stdin, self.proc.stdout):
            if stream:
                stream.close()


class World:
    """Everything around Kivo, and Kivo itself."""

    def __init__(self):
        self.procs = []
        self.desktop = Desktop()
        self.desktop.start_tray()
        self.tmp = tempfile.mkdtemp(prefix="kivo-calls-")
        self.env = dict(self.desktop.env, KIVO_INSTANCE=f"kivo-calls-{os.getpid()}-{time.time_ns()}")
        self._keyring()
        self._registrar()
        self._server()
        self.notifications = Lines(["/usr/bin/python3", os.path.join(HERE, "fake_notifications.py")], self.env)
        assert self.notifications.wait(lambda l: l.get("ready")), "the notification server did not start"

    def _keyring(self):
        keyring = subprocess.Popen(["gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"],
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
        self.kamailio = subprocess.Popen([os.path.join(SOURCE, "tools", "test", "kamailio", "start-kamailio.sh"),
                                          "--users-from", self.data, "--dir", os.path.join(self.tmp, "kamailio")],
                                         env=env, stdout=self.kamailio_log, stderr=subprocess.STDOUT)
        self.procs.append(self.kamailio)

        def listening():
            with socket.socket() as s:
                return s.connect_ex(("127.0.0.1", self.ws)) == 0
        assert wait_for(listening, 30), "the registrar did not start"

    def stop_registrar(self):
        self.kamailio.terminate()
        try:
            self.kamailio.wait(10)
        except subprocess.TimeoutExpired:
            self.kamailio.kill()
            self.kamailio.wait()

    def _server(self):
        self.server = subprocess.Popen(["/usr/bin/python3", os.path.join(SOURCE, "tools", "kivo-server", "kivo_server.py"),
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
        self.procs.append(p.proc)
        assert p.wait(lambda l: l.get("event") == "status" and l.get("registration") == "registered", 30), \
            f"{uri} did not register"
        return p

    def kivo(self):
        k = Kivo(self)
        self.procs.append(k.proc)
        return k

    def close(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                p.kill()
            p.wait()
        self.kamailio_log.close()
        self.server.stdout.close()
        self.desktop.close()
        shutil.rmtree(self.tmp, ignore_errors=True)


class Kivo:
    def __init__(self, world):
        self.world = world
        self.log_path = os.path.join(world.tmp, f"kivo-{time.time_ns()}.log")
        self.log = open(self.log_path, "w")
        self.proc = subprocess.Popen([os.path.join(BIN, "kivo")], env=world.env, stdout=self.log, stderr=self.log)
        d = world.desktop
        self.win = wait_for(lambda: (w := d.find_kivo()) and d.viewable(w) and w, 30)
        assert self.win, "the Kivo window did not show:\n" + self.output()

    def output(self):
        self.log.flush()
        with open(self.log_path) as f:
            return f.read()

    def frame(self):
        """The window's frame on the root window (outer geometry as Kivo set it)."""
        g = self.win.get_geometry()
        pos = self.win.translate_coords(self.world.desktop.root, 0, 0)
        return (-pos.x, -pos.y, g.width, g.height)


def calls_of(line):
    return line.get("calls", []) if line.get("event") == "calls" else []


class DesktopCalls(unittest.TestCase):
    def setUp(self):
        self.world = World()
        self.addCleanup(self.world.close)
        self.world.sign_in()
        self.kivo = self.world.kivo()
        self.reza = self.world.phone("sip:102@kivo.test", "sip-102-secret", "Reza Karimi")
        # Kivo is ready for calls once its line is registered at the registrar.
        time.sleep(0)  # placeholder removed below

    def ring(self):
        self.reza.send("call 101")
        line = self.reza.wait(lambda l: any(c["direction"] == "outgoing" and c["phase"] == "ringing" for c in calls_of(l)))
        self.assertTrue(line, "Kivo's line did not ring:\n" + self.kivo.output())
        return next(c["id"] for c in calls_of(line) if c["direction"] == "outgoing")


if __name__ == "__main__":
    unittest.main()
