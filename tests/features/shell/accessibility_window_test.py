#!/usr/bin/python3
"""What a screen reader gets from the real `kivo` window, read from the accessibility (AT-SPI)
bus the way one reads it: the connect screen's fields (server, code, user name and the password,
which must say it is a password), then, signed in to the local Kivo server, the menus of the
title strip with their items, the dial field and the search's result rows, each with its role
and its name.

Qt joins the accessibility bus only when that bus runs before the app starts, so the test gives
kivo a session bus of its own with the bus launcher (at-spi2-core) and a throwaway keyring on
it. The tree is read by running this file again with --dump in the test's environment, so every
reading is a fresh one (the AT-SPI library keeps a cache per process). Clicks go where the tree
says the control is."""
import json
import os
import re
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def dump():
    """Prints the showing part of kivo's accessibility tree as JSON lines (role, name, screen
    rectangle), or exits 2 saying why it cannot."""
    try:
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi
    except (ImportError, ValueError) as e:
        print(f"the AT-SPI client library is missing (gir1.2-atspi-2.0): {e}", file=sys.stderr)
        sys.exit(2)
    desktop = Atspi.get_desktop(0)
    apps = [desktop.get_child_at_index(i) for i in range(desktop.get_child_count())]
    apps = [a for a in apps if a is not None and (a.get_name() or "").lower() == "kivo"]
    if not apps:
        sys.exit(1)

    def walk(node, depth):
        try:
            states = node.get_state_set()
            if depth > 1 and not states.contains(Atspi.StateType.SHOWING):
                return
            extents = node.get_extents(Atspi.CoordType.SCREEN) if depth > 0 else None
            line = {"role": node.get_role_name(), "name": node.get_name() or "",
                    "focused": states.contains(Atspi.StateType.FOCUSED),
                    "selected": states.contains(Atspi.StateType.SELECTED),
                    "rect": [extents.x, extents.y, extents.width, extents.height] if extents else None}
            if line["role"] == "text":  # what a field holds, read out as a screen reader would
                text = node.get_text_iface()
                line["text"] = text.get_text(0, text.get_character_count()) if text else None
            print(json.dumps(line))
            if depth < 80:
                for i in range(node.get_child_count()):
                    child = node.get_child_at_index(i)
                    if child is not None:
                        walk(child, depth + 1)
        except Exception:  # a node that went away while it was read
            return

    walk(apps[0], 0)


if __name__ == "__main__" and sys.argv[1:] == ["--dump"]:
    dump()
    sys.exit(0)

sys.path.insert(0, os.path.join(HERE, "..", "onboarding"))
from sign_in_window_test import Kivo, LocalServer, Screen, wait_for  # noqa: E402
from harness import Process  # noqa: E402

SOURCE = os.environ["KIVO_SOURCE_DIR"]


class AccessibleDesktop:
    """A session bus of the test's own with a throwaway, unlocked keyring (the sign-in keeps its
    secrets there) and the accessibility bus launched on it."""

    def __init__(self, screen):
        self.procs, self.keyring_pid = [], None
        try:
            self.start(screen)
        except BaseException:
            self.close()  # left running, the buses would outlive the test
            raise

    def start(self, screen):
        self.env = dict(screen.env, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        runtime = os.path.join(screen.tmp, "runtime")
        os.makedirs(os.path.join(screen.tmp, "data"), exist_ok=True)
        os.mkdir(runtime, 0o700)
        self.env["XDG_RUNTIME_DIR"] = runtime
        bus = Process(["dbus-daemon", "--config-file", os.path.join(SOURCE, "tests", "host", "private-bus.conf"),
                       "--nofork", "--print-address=1"], stdout=subprocess.PIPE, text=True, env=self.env)
        self.procs.append(bus)
        self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        assert self.env["DBUS_SESSION_BUS_ADDRESS"], "dbus-daemon did not start"

        # The daemon it leaves running holds no pipe of ours; it is found by its bus name.
        subprocess.run(["gnome-keyring-daemon", "--unlock", "--components=secrets"], input="kivo-test", text=True,
                       env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        assert wait_for(lambda: self.owned("org.freedesktop.secrets")), "the keyring took no bus name"
        self.keyring_pid = self.owner_pid("org.freedesktop.secrets")

        assert os.access(LAUNCHER, os.X_OK), f"{LAUNCHER} is missing (at-spi2-core; scripts/setup installs it)"
        self.procs.append(Process([LAUNCHER, "--launch-immediately"], env=self.env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        assert wait_for(lambda: self.owned("org.a11y.Bus")), "the accessibility bus did not start"

    def bus_call(self, method, name):
        return subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/",
                               f"org.freedesktop.DBus.{method}", f"string:{name}"],
                              env=self.env, capture_output=True, text=True).stdout

    def owner_pid(self, name):
        found = re.search(r"uint32 (\d+)", self.bus_call("GetConnectionUnixProcessID", name))
        return int(found.group(1)) if found else None

    def owned(self, name):
        return "boolean true" in self.bus_call("NameHasOwner", name)

    def tree(self):
        """kivo's showing controls as the accessibility bus gives them, or [] before it joined."""
        done = subprocess.run(["/usr/bin/python3", os.path.abspath(__file__), "--dump"], env=self.env,
                              capture_output=True, text=True, timeout=120)
        if done.returncode == 2:
            raise AssertionError(done.stderr.strip())
        return [json.loads(line) for line in done.stdout.splitlines()]

    @staticmethod
    def matches(node, roles, name, within=None):
        """Whether a control is of one of `roles`, named `name` or one of the names of a tuple
        (a name ending in "*" matches its start), and has its middle inside the box `within`
        when given."""
        roles = roles if isinstance(roles, tuple) else (roles,)
        names = name if isinstance(name, tuple) else (name,)
        if node["role"] not in roles or not node["rect"] or node["rect"][2] <= 0:
            return False
        if not any(node["name"] == n or n.endswith("*") and node["name"].startswith(n[:-1]) for n in names):
            return False
        if within:
            x, y, w, h = node["rect"]
            wx, wy, ww, wh = within
            return wx <= x + w / 2 <= wx + ww and wy <= y + h / 2 <= wy + wh
        return True

    def steady(self, roles, name, within=None, timeout=30):
        """The showing controls that match (see `matches`), once the tree holds them where it
        held them a moment before: a page still sliding in would take a click elsewhere. Gives
        (controls or None, the last tree read)."""
        seen, before = [], []

        def present():
            seen[:] = self.tree()
            found = [n for n in seen if self.matches(n, roles, name, within)]
            still = found and [n["rect"] for n in found] == before
            before[:] = [n["rect"] for n in found]
            return found if still else None
        return wait_for(present, timeout=timeout, step=0.3), seen

    @staticmethod
    def listing(tree):
        """The named controls of a tree, one "role: 'name'" a line, for a failure message."""
        return "\n  ".join(sorted({f'{n["role"]}: {n["name"]!r}' for n in tree if n["role"] not in ("filler", "panel")}))

    def close(self):
        if self.keyring_pid:
            try:
                os.kill(self.keyring_pid, 15)
            except ProcessLookupError:
                pass
        for proc in reversed(self.procs):
            proc.end()


class ScreenReaderView(unittest.TestCase):
    def setUp(self):
        self.server = LocalServer()
        self.addCleanup(self.server.close)
        self.screen = Screen()
        self.addCleanup(self.screen.close)
        self.desktop = AccessibleDesktop(self.screen)
        self.addCleanup(self.desktop.close)
        self.kivo = Kivo(self.screen, self.desktop.env)
        self.addCleanup(self.kivo.close)

    def find(self, role, name, timeout=30):
        """The showing control of that role (or one of those roles) and name (a name ending in
        "*" matches its start), once the tree holds it; fails with what the tree held instead."""
        seen = []
        roles = role if isinstance(role, tuple) else (role,)

        def present():
            seen[:] = self.desktop.tree()
            for node in seen:
                if node["role"] in roles and (node["name"] == name or
                                             name.endswith("*") and node["name"].startswith(name[:-1])):
                    return node
            return None

        found = wait_for(present, timeout=timeout, step=0.3)
        if not found:
            named = sorted({f'{n["role"]}: {n["name"]!r}' for n in seen if n["role"] not in ("filler", "panel")})
            self.fail(f"no {role} named {name!r} on the accessibility bus; it holds:\n  " + "\n  ".join(named)
                      + "\n" + self.kivo.output()[-3000:])
        return found

    def click(self, node):
        x, y, w, h = node["rect"]
        self.screen.xdotool("mousemove", str(x + w // 2), str(y + h // 2), "click", "1")

    def type_into(self, node, text):
        self.click(node)
        self.kivo.type(text)

    def test_controls_carry_their_role_and_name(self):
        # The connect screen, in code mode and then in password mode.
        self.find("text", "Kivo server")
        self.find("text", "Connection code")
        # Only to switch the form: how the tab itself is announced is not checked here.
        self.click(self.find(("page tab", "push button"), "Sign in"))
        user = self.find("text", "Username")
        # The form moved as it changed: where to click is read again.
        server = self.find("text", "Kivo server")
        password = self.find("password text", "Password")
        self.type_into(server, self.server.address)
        self.type_into(user, self.server.user)
        self.type_into(password, self.server.password)
        self.kivo.key("Return")
        if not wait_for(lambda: self.server.asked("GET", "/api/phone/events")):
            shot = os.path.join(os.environ.get("KIVO_TEST_SHOTS", "/tmp"), f"accessibility-window-{os.getpid()}.png")
            subprocess.run(["import", "-window", self.kivo.win, shot], env=self.screen.env, capture_output=True)
            self.fail(f"the app did not sign in (the window: {shot}); the server was asked "
                      f"{[r['path'] for r in self.server.requests()]}:\n" + self.kivo.output())

        # The home shell: the dial field of the side pane, and the menus of the title strip.
        self.find("text", "Enter a number")
        for title in ("Kivo", "File", "Call", "Go", "Window"):
            self.find("push button", title)
        self.click(self.find("push button", "Go"))
        for item in ("Keypad", "Calls", "Contacts", "Voicemail", "Settings"):
            self.find("menu item", item)
        self.kivo.key("Escape")

        # The search's result rows.
        self.kivo.key("ctrl+k")
        self.kivo.type("Reza")
        self.find("list item", "Reza Karimi*")


if __name__ == "__main__":
    unittest.main(verbosity=2)
