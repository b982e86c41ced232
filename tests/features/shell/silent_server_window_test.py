#!/usr/bin/python3
"""A Kivo server that falls silent, through the real `kivo` window, read from the accessibility
bus as a screen reader reads it. The app talks to the local server through a relay of this
test's own, which can stop passing anything without closing a connection, as a network that
drops the server's packets does: nothing is refused and no request fails by itself for a while.
The Calls list then says that Kivo did not respond, keeping its rows, and the Connection page
says so too; once the relay passes again, the notices go by themselves."""
import os
import socket
import sys
import threading
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "onboarding"))
sys.path.insert(0, HERE)
from sign_in_window_test import Kivo, LocalServer, Screen, wait_for  # noqa: E402
from accessibility_window_test import AccessibleDesktop  # noqa: E402

NO_ANSWER = "Kivo did not respond. Check your connection."


class SilentRelay:
    """Relays 127.0.0.1:<port> to the server's port; while silent, takes connections and bytes
    and passes nothing either way."""

    def __init__(self, server_port):
        self.server_port = server_port
        self.silent = False
        self.listener = socket.create_server(("127.0.0.1", 0))
        self.port = self.listener.getsockname()[1]
        self.sockets = []
        self.lock = threading.Lock()
        self.closed = False
        threading.Thread(target=self.accept, daemon=True).start()

    def accept(self):
        while not self.closed:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            with self.lock:
                self.sockets.append(client)
                silent = self.silent
            if silent:
                threading.Thread(target=self.swallow, args=(client,), daemon=True).start()
                continue
            try:
                upstream = socket.create_connection(("127.0.0.1", self.server_port))
            except OSError:
                client.close()
                continue
            with self.lock:
                self.sockets.append(upstream)
            threading.Thread(target=self.pipe, args=(client, upstream), daemon=True).start()
            threading.Thread(target=self.pipe, args=(upstream, client), daemon=True).start()

    def swallow(self, sock):
        try:
            while sock.recv(65536):
                pass
        except OSError:
            pass

    def pipe(self, source, target):
        try:
            while True:
                data = source.recv(65536)
                if not data:
                    break
                if self.silent:
                    continue  # dropped on the way; the connection stays open
                target.sendall(data)
        except OSError:
            pass
        if not self.silent:
            for s in (source, target):
                try:
                    s.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass

    def close(self):
        self.closed = True
        self.listener.close()
        with self.lock:
            for s in self.sockets:
                try:
                    s.close()
                except OSError:
                    pass


class SilentServerThroughTheWindow(unittest.TestCase):
    def setUp(self):
        self.server = LocalServer()
        self.addCleanup(lambda: self.server.close())
        self.relay = SilentRelay(int(self.server.address.rsplit(":", 1)[1]))
        self.addCleanup(self.relay.close)
        self.screen = Screen()
        self.addCleanup(self.screen.close)
        self.desktop = AccessibleDesktop(self.screen)
        self.addCleanup(self.desktop.close)
        self.kivo = Kivo(self.screen, self.desktop.env)
        self.addCleanup(self.kivo.close)

    def find(self, roles, name, timeout=30):
        found, seen = self.desktop.steady(roles, name, timeout=timeout)
        if not found:
            self.fail(f"no {roles} named {name!r} on the accessibility bus; it holds:\n  "
                      + self.desktop.listing(seen) + "\n" + self.kivo.output()[-3000:])
        return found[0]

    def absent(self, roles, name):
        return not any(self.desktop.matches(n, roles, name) for n in self.desktop.tree())

    def click(self, node):
        x, y, w, h = node["rect"]
        self.screen.xdotool("mousemove", str(x + w // 2), str(y + h // 2), "click", "1")

    def test_a_silent_server_is_said_and_recovery_follows(self):
        self.click(self.find("text", "Kivo server"))
        self.kivo.type(f"http://127.0.0.1:{self.relay.port}")
        self.click(self.find("text", "Connection code"))
        self.kivo.type(self.server.code)
        self.kivo.key("Return")
        self.assertTrue(wait_for(lambda: self.server.asked("GET", "/api/phone/events")),
                        "the app did not sign in:\n" + self.kivo.output())
        row = self.find("push button", "Reza Karimi, *")
        self.assertTrue(self.absent("alert", "*"), "a notice shows while all is well")

        # Silent: the Calls list says so by itself, and keeps its rows.
        self.relay.silent = True
        self.find("alert", NO_ANSWER)
        self.find("push button", row["name"])
        self.click(self.find("push button", "Settings"))
        self.click(self.find("push button", "Connection"))
        self.find("label", "Not connected")
        self.find("label", NO_ANSWER)

        # Passing again: the stream reconnects and the notice goes.
        self.relay.silent = False
        self.assertTrue(wait_for(lambda: self.absent("label", NO_ANSWER), timeout=90),
                        "the notice stayed:\n" + self.kivo.output()[-3000:])


if __name__ == "__main__":
    unittest.main(verbosity=2)
