#!/usr/bin/python3
"""Reading chats in the real `kivo` window, signed in to the local Kivo server, with real key and
mouse events (xdotool) and the window's controls read from the accessibility (AT-SPI) bus, as a
screen reader reads them:

- a group chat with three other senders names each run of someone else's messages above its
  first bubble;
- opening a chat with an unread message lowers the Inbox's badge, with no server event but the
  one a real server sends after a read mark;
- in a narrow window the open chat's message field stands above the bottom bar: a click on it
  and typing send the message.

The app's own debug lines (kivo.shell: the search and the Inbox badge; kivo.inbox: the chat
screen) say when each step has happened."""
import json
import os
import re
import sys
import unittest
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "onboarding"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "shell"))
from sign_in_window_test import Kivo, LocalServer, Screen, gallery, wait_for  # noqa: E402
from accessibility_window_test import AccessibleDesktop  # noqa: E402

# The group's runs: (sender, name, body), oldest first. Reza's two messages make one run.
GROUP = [("reza", "Reza Karimi", "Morning, all"), ("reza", "Reza Karimi", "The agenda is in the folder"),
         ("mina", "Mina Rahimi", "Thanks, reading it now"), ("nima", "Nima Rahimi", "Joining a bit late")]


class ChatReadingInTheWindow(unittest.TestCase):
    def setUp(self):
        self.server = LocalServer()
        self.addCleanup(self.server.close)
        self.screen = Screen()
        self.addCleanup(self.screen.close)
        self.desktop = AccessibleDesktop(self.screen)
        self.addCleanup(self.desktop.close)
        self.env = dict(self.desktop.env,
                        QT_LOGGING_RULES="kivo.shell.debug=true;kivo.navigation.debug=true;kivo.inbox.debug=true")
        self.shots = os.path.join(self.screen.tmp, "gallery")
        os.mkdir(self.shots)
        self.kivo = None

    def sign_in(self):
        kivo = self.kivo = Kivo(self.screen, self.env)
        self.addCleanup(kivo.close)
        self.assertTrue(wait_for(kivo.brand_colour), "the connect screen did not appear:\n" + kivo.output())
        _, items = gallery("code-mode", kivo.size, self.shots)
        kivo.click(items["serverField"])
        kivo.type(self.server.address)
        kivo.click(items["codeField"])
        kivo.type(self.server.code)
        kivo.key("Return")
        self.assertTrue(wait_for(lambda: self.server.asked("GET", "/api/phone/events")),
                        "the signed-in app did not follow the server's events:\n" + kivo.output())
        self.screen.xdotool("windowactivate", "--sync", kivo.win)
        return kivo

    def said(self, text, timeout=20):
        return wait_for(lambda: text in self.kivo.output(), timeout=timeout)

    def call(self, method, path, body=None, token=None):
        request = urllib.request.Request(f"{self.server.address}{path}", method=method,
                                         data=json.dumps(body).encode() if body is not None else None,
                                         headers={"Content-Type": "application/json",
                                                  **({"Authorization": f"Bearer {token}"} if token else {})})
        with urllib.request.urlopen(request) as reply:
            return json.load(reply)

    def open_chat(self, found, conversation=None):
        """Opens the chat whose last message holds `found` through the search, as a user does."""
        self.kivo.key("ctrl+k")
        self.assertTrue(self.said("search opened"), "Ctrl+K did not open the search:\n" + self.kivo.output())
        self.kivo.type(found)
        self.assertTrue(self.said(f"search {found} -> Chats:"), "the search did not find the chat:\n" + self.kivo.output())
        self.kivo.key("Return")
        opened = wait_for(lambda: re.findall(r"chat screen open (\S+)", self.kivo.output()))
        self.assertTrue(opened, "no chat opened:\n" + self.kivo.output())
        if conversation:
            self.assertEqual(opened[-1], conversation)

    def badge(self):
        found = re.findall(r"kivo\.shell: inbox badge (\d+)", self.kivo.output())
        return int(found[-1]) if found else None

    def resize(self, width):
        self.screen.xdotool("windowsize", self.kivo.win, str(width), str(self.kivo.size[1]))
        self.assertTrue(self.kivo.wait_for_layout(width), f"the shell did not lay itself out at {width}: {self.kivo.layout()}")

    def test_a_group_chat_names_each_run_of_its_senders(self):
        kivo = self.sign_in()
        token = self.call("POST", "/api/phone/login", {"username": self.server.user, "password": self.server.password,
                                                       "deviceName": "test", "platform": "linux"})["token"]
        group = self.call("POST", "/api/phone/inbox/conversations", {"usernames": ["reza", "mina", "nima"]}, token)["id"]
        for sender, name, body in GROUP:
            self.call("POST", "/_control/inbox/message",
                      {"conversation": group, "sender": sender, "senderName": name, "body": body})
        self.open_chat(GROUP[-1][2], group)

        def node(role, name):
            found, tree = self.desktop.steady(role, name)
            self.assertTrue(found, f"no {role} {name!r} on the accessibility bus; it holds:\n  "
                            + AccessibleDesktop.listing(tree) + "\n" + kivo.output()[-3000:])
            return found
        # Each run of someone else's: the sender's name, right above the run's first bubble (a
        # label of the same name elsewhere, such as a row of the conversation list, is no run's).
        def over(label, bubble):
            x, y, w, h = label["rect"]
            bx, by, bw, bh = bubble["rect"]
            return y + h <= by + 1 and by - (y + h) < 12 and abs(x - bx) < 60
        runs = [GROUP[0], GROUP[2], GROUP[3]]
        names = []
        for _, name, body in runs:
            bubble = node("label", body)[0]
            labels = [n for n in node("label", name) if over(n, bubble)]
            self.assertEqual(len(labels), 1, f"{name} is named over {body!r}")
            names.append((labels[0]["rect"][1], name))
        self.assertEqual([n for _, n in sorted(names)], [r[1] for r in runs], "the names in the runs' order")
        second = node("label", GROUP[1][2])[0]
        self.assertFalse([n for n in node("label", GROUP[1][1]) if over(n, second)], "Reza's second message is in his run")
        kivo.shot("chat-reading-group")

    def test_reading_a_chat_lowers_the_inbox_badge(self):
        kivo = self.sign_in()
        # One new voicemail, one new feedback recording and three unread chat messages (one of
        # them with Reza) in the sample data.
        self.assertTrue(wait_for(lambda: self.badge() == 5), f"the Inbox badge is {self.badge()}, not 5:\n{kivo.output()}")
        self.open_chat("sync", "conv-1")
        self.assertTrue(wait_for(lambda: self.server.asked("POST", "/api/phone/inbox/read")),
                        "the chat was not marked read:\n" + kivo.output())
        self.assertTrue(wait_for(lambda: self.badge() == 4), f"the Inbox badge is {self.badge()}, not 4:\n{kivo.output()}")
        events = [r for r in self.server.requests() if r["path"].startswith("/_control/")]
        self.assertEqual(events, [], "the test sent the app nothing but what it asked for")

    def test_a_narrow_chat_types_above_the_bottom_bar(self):
        kivo = self.sign_in()
        # Narrower than the Inbox's split: the chat slides in over the conversation list.
        self.resize(500)
        self.open_chat("sync", "conv-1")
        self.assertTrue(self.said("chat composer focused conv-1"), "the composer took no focus:\n" + kivo.output())
        field, tree = self.desktop.steady("text", "Message")
        self.assertTrue(field, "no message field on the accessibility bus:\n  " + AccessibleDesktop.listing(tree))
        # The bar's tabs are page tabs in the glass look and buttons in the plain one, which a
        # window without graphics acceleration draws.
        tabs, tree = self.desktop.steady(("page tab", "push button"), ("Calls", "Contacts", "Keypad", "Inbox*"))
        self.assertTrue(tabs, "no bottom bar on the accessibility bus:\n  " + AccessibleDesktop.listing(tree))
        x, y, w, h = field[0]["rect"]
        bar_top = min(t["rect"][1] for t in tabs)
        kivo.shot("chat-reading-narrow")
        self.assertLessEqual(y + h, bar_top, f"the message field {field[0]['rect']} runs under the bottom bar at {bar_top}")

        # Where the user sees the field, a click reaches it and what is typed is sent.
        self.screen.xdotool("mousemove", str(x + w // 2), str(y + h // 2), "click", "1")
        kivo.type("On my way")
        kivo.key("Return")
        sent = lambda: [json.loads(r.get("body") or "{}") for r in self.server.requests()
                        if r["method"] == "POST" and r["path"] == "/api/phone/inbox/messages"]
        self.assertTrue(wait_for(sent), "nothing was sent:\n" + kivo.output())
        self.assertEqual(sent(), [{"conversation": "conv-1", "body": "On my way"}])


if __name__ == "__main__":
    unittest.main()
