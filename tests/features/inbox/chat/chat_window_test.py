#!/usr/bin/python3
"""Chats in the real `kivo` window, signed in to the local Kivo server, on a private session bus
with a keyring and a notification server of our own (fake_notifications.py), with real key
events (xdotool):

- a message that arrives from the server (its control endpoint) raises one notification;
- with that conversation open in the focused window, a message to it raises none (checked
  against a later message to another conversation, which does raise one);
- opening an unread chat makes one chat screen, which marks it read once;
- typing in the open chat and pressing Enter sends the message: the server receives it.

The app's own debug lines (kivo.shell: the search; kivo.inbox: the chat screen and the
notification watch) say when each step has happened."""
import json
import os
import subprocess
import sys
import unittest
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.environ.get("KIVO_SOURCE_DIR", os.path.abspath(os.path.join(HERE, "..", "..", "..", "..")))
sys.path.insert(0, os.path.join(HERE, "..", "..", "onboarding"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "shell"))
sys.path.insert(0, os.path.join(SOURCE, "tests", "core", "call_ui"))
sys.path.insert(0, os.path.join(SOURCE, "tests", "support"))
from sign_in_window_test import LocalServer, Screen, wait_for  # noqa: E402
from desktop_calls_test import Lines  # noqa: E402
from harness import Process  # noqa: E402
import shortcuts_window_test as shortcuts  # noqa: E402

TYPED = "Typed in the window"


class ChatsInTheWindow(unittest.TestCase):
    def setUp(self):
        self.procs = []
        self.kivo = None
        self.server = LocalServer()
        self.screen = Screen()
        try:
            self.shots = os.path.join(self.screen.tmp, "gallery")
            os.mkdir(self.shots)
            env = self.screen.env
            env["QT_LOGGING_RULES"] = "kivo.shell.debug=true;kivo.navigation.debug=true;kivo.inbox.debug=true"
            bus = Process(["dbus-daemon", f"--config-file={SOURCE}/tests/host/private-bus.conf", "--nofork",
                           "--print-address=1"], stdout=subprocess.PIPE, env=env)
            self.procs.append(bus)
            env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().decode().strip()
            keyring = Process(["gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"], env=env,
                              stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            self.procs.append(keyring)
            keyring.stdin.write(b"kivo-test")
            keyring.stdin.close()
            self.assertTrue(wait_for(lambda: self.owned("org.freedesktop.secrets")), "the keyring did not start")
            self.notifications = Lines(["/usr/bin/python3", os.path.join(SOURCE, "tests", "core", "call_ui",
                                                                         "fake_notifications.py")], env)
            self.procs.append(self.notifications.proc)
            self.assertTrue(self.notifications.wait(lambda l: l.get("ready")), "the notification server did not start")
        except BaseException:
            self.tearDown()
            raise

    def tearDown(self):
        if self.kivo:
            self.kivo.close()
        for proc in reversed(self.procs):
            proc.end()
        self.screen.close()
        self.server.close()

    sign_in = shortcuts.ShortcutsInTheWindow.sign_in

    def owned(self, name):
        r = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
                            "org.freedesktop.DBus.NameHasOwner", f"string:{name}"],
                           env=self.screen.env, capture_output=True, text=True)
        return "boolean true" in r.stdout

    def said(self, text, timeout=20):
        return wait_for(lambda: text in self.kivo.output(), timeout=timeout)

    def shown(self, body):
        return [n for n in list(self.notifications.lines) if n.get("body") == body]

    def deliver(self, conversation, sender, body):
        data = json.dumps({"conversation": conversation, "sender": sender, "body": body}).encode()
        request = urllib.request.Request(f"{self.server.address}/_control/inbox/message", data=data, method="POST")
        urllib.request.urlopen(request).close()

    def sent(self):
        return [json.loads(r.get("body") or "{}") for r in self.server.requests()
                if r["method"] == "POST" and r["path"] == "/api/phone/inbox/messages"]

    def posts(self, path):
        return [r for r in self.server.requests() if r["method"] == "POST" and r["path"] == path]

    def reloaded_after_read(self):
        paths = [(r["method"], r["path"]) for r in self.server.requests()]
        read = ("POST", "/api/phone/inbox/read")
        return read in paths and ("GET", "/api/phone/inbox/conversations") in paths[paths.index(read):]

    def shot(self, name):
        keep = os.environ.get("KIVO_SHOTS_DIR")
        if keep:
            os.makedirs(keep, exist_ok=True)
            subprocess.run(["import", "-window", self.kivo.win, os.path.join(keep, f"chat-window-{name}.png")],
                           env=self.screen.env, capture_output=True)

    def test_notifications_and_sending_from_the_open_chat(self):
        kivo = self.sign_in()
        self.screen.xdotool("windowactivate", "--sync", kivo.win)
        # The first list only records the counts: the sample's unread chats notify nothing.
        self.assertTrue(self.said("chat notify: update 3 primed= false"), "no conversation list:\n" + kivo.output())

        self.deliver("conv-2", "mina", "One more")
        self.assertTrue(wait_for(lambda: self.shown("One more"), 20), "no notification:\n" + kivo.output())
        note = self.shown("One more")[0]
        self.assertEqual(note["summary"], "Reza Karimi, Mina Rahimi")
        self.assertFalse(self.shown("Is the shop open on Friday?"), "an unread chat of the start was notified")

        # The search opens the chat with Reza (found by its last message) in the Inbox.
        kivo.key("ctrl+k")
        self.assertTrue(self.said("search opened"), "Ctrl+K did not open the search:\n" + kivo.output())
        kivo.type("sync")
        self.assertTrue(self.said("search sync -> Chats: Reza Karimi"), "the search did not find the chat:\n" + kivo.output())
        kivo.key("Return")
        self.assertTrue(self.said("chat screen open conv-1"), "the chat did not open:\n" + kivo.output())
        self.assertTrue(self.said("chat composer focused conv-1"), "the composer took no focus:\n" + kivo.output())
        self.shot("open")
        # One screen of the chat (the split view's), so one read mark; the list it reloads is
        # asked for after it.
        self.assertEqual(kivo.output().count("chat screen open conv-1"), 1, kivo.output())
        self.assertTrue(wait_for(self.reloaded_after_read, 20), "no read mark and reload:\n" + kivo.output())
        self.assertEqual(len(self.posts("/api/phone/inbox/read")), 1)

        # While it is open in the focused window, its news notify nothing; the next message to
        # another conversation does, so the watch has seen both by then.
        self.deliver("conv-1", "reza", "Seen while open")
        self.deliver("conv-3", "+989121234567", "A later one")
        self.assertTrue(wait_for(lambda: self.shown("A later one"), 20), "no later notification:\n" + kivo.output())
        self.assertFalse(self.shown("Seen while open"), "the open chat was notified")
        self.assertEqual(len(self.shown("One more")), 1, "one message, one notification")

        kivo.type(TYPED)
        kivo.key("Return")
        self.assertTrue(wait_for(lambda: self.sent(), 20), "nothing was sent:\n" + kivo.output())
        self.assertEqual(self.sent(), [{"conversation": "conv-1", "body": TYPED}])
        self.shot("sent")


if __name__ == "__main__":
    unittest.main()
