#!/usr/bin/python3
"""The host's desktop services in the real `kivo`, on a private desktop with openbox: the banner
form of the window, phone links from other launches and the default phone app, the window
icon, and closing the window where no tray can bring it back."""
import contextlib
import io
import os
import struct
import subprocess
import unittest

from Xlib import Xatom

from desktop_session import Desktop, Kivo, wait_for

BANNER = {"_NET_WM_STATE_ABOVE", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}
ALL_DESKTOPS = 0xFFFFFFFF


def png(rgb, size=48):
    """A plain PNG of one colour, made without imaging libraries."""
    import zlib
    raw = b"".join(b"\x00" + bytes(rgb) * size for _ in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


class DesktopServices(unittest.TestCase):
    def setUp(self):
        self.desktop = Desktop()
        self.addCleanup(self.desktop.close)

    def is_banner(self, win):
        """Above, out of the task bar and pager, and on every desktop: as the sticky state where
        the window manager has one (openbox has not), and as the desktop number of all desktops."""
        d = self.desktop
        states = d.states(win)
        sticky = "_NET_WM_STATE_STICKY" in states or d.atom("_NET_WM_STATE_STICKY") not in d.root_property("_NET_SUPPORTED")
        desktop = win.get_full_property(d.atom("_NET_WM_DESKTOP"), Xatom.CARDINAL)
        return BANNER <= states and sticky and desktop and desktop.value[0] == ALL_DESKTOPS

    def is_normal(self, win):
        d = self.desktop
        desktop = win.get_full_property(d.atom("_NET_WM_DESKTOP"), Xatom.CARDINAL)
        return not (BANNER | {"_NET_WM_STATE_STICKY"}) & d.states(win) and desktop and desktop.value[0] != ALL_DESKTOPS

    def kivo(self, *args):
        k = Kivo(self.desktop, args)
        self.addCleanup(k.close)
        return k

    def test_banner_stays_above_without_taking_the_focus_and_gives_it_back(self):
        d = self.desktop
        k = self.kivo()
        win = k.show()
        other = d.other_window()

        k.call("kivo/banner", "enter", {"dark": False, "width": 380, "height": 72})
        self.assertTrue(wait_for(lambda: self.is_banner(win)), d.states(win))
        self.assertTrue(wait_for(lambda: d.stacking()[-1] == win.id), "the banner is not in front")
        self.assertEqual(d.active(), other.id, "the banner took the focus")

        k.call("kivo/banner", "leave", {"hide": False})
        self.assertTrue(wait_for(lambda: self.is_normal(win)), d.states(win))
        self.assertTrue(d.viewable(win))
        self.assertEqual(d.active(), other.id)

        # The user clicks the banner, then the call ends: the focus goes back to the other window.
        k.call("kivo/banner", "enter", {})
        self.assertTrue(wait_for(lambda: self.is_banner(win)), d.states(win))
        d.activate(win)
        self.assertTrue(wait_for(lambda: d.active() == win.id))
        k.call("kivo/banner", "leave", {"hide": True})
        self.assertTrue(wait_for(lambda: not d.viewable(win)), "the banner was not hidden")
        self.assertTrue(wait_for(lambda: d.active() == other.id), "the focus did not go back")

        k.call("kivo/banner", "sendBack")
        self.assertTrue(wait_for(lambda: d.viewable(win)), "sendBack did not show the window")
        self.assertTrue(wait_for(lambda: win.id in d.stacking()
                                 and d.stacking().index(win.id) < d.stacking().index(other.id)),
                        "the window is not behind the other one")
        self.assertEqual(d.active(), other.id)
        self.assertTrue(self.is_normal(win))

    def test_a_hidden_or_minimised_window_comes_forward_as_the_banner_without_the_focus(self):
        d = self.desktop
        k = self.kivo()
        win = k.show()
        other = d.other_window()
        hide = lambda: k.call("kivo/banner", "leave", {"hide": True})  # noqa: E731
        for name, put_away, busy_wm in [("hidden", hide, False), ("minimised", lambda: d.iconify(win), False),
                                        # The window manager withdraws the hidden window only
                                        # after the banner has written its states for the next map.
                                        ("hidden, the window manager behind", hide, True)]:
            with self.subTest(name):
                with d.wm_paused() if busy_wm else contextlib.nullcontext():
                    put_away()
                    self.assertTrue(wait_for(lambda: not d.viewable(win)), f"the window was not {name}")
                    k.call("kivo/banner", "enter", {})
                self.assertTrue(wait_for(lambda: d.viewable(win) and d.wm_state(win) == 1))
                self.assertTrue(wait_for(lambda: self.is_banner(win)), d.states(win))
                self.assertEqual(d.active(), other.id)
                k.call("kivo/banner", "leave", {"hide": False})
                self.assertTrue(wait_for(lambda: self.is_normal(win)), d.states(win))

    def test_links_from_other_launches_reach_the_first_kivo(self):
        k = self.kivo("tel:100", "mailto:someone@example.org")
        self.assertEqual(k.call("kivo/links", "ready"), ["tel:100"])
        # (The window was not on screen: the first launch after it also shows it.)
        def opened():
            return [e for e in k.events if e["channel"] == "kivo/links"]
        self.assertEqual(k.launch_again("tel:+98%20912"), 0)
        self.assertTrue(wait_for(opened), "the link did not arrive:\n" + k.output())
        self.assertEqual(opened(), [{"channel": "kivo/links", "method": "open", "argument": "tel:+98%20912"}])

        self.assertEqual(k.launch_again("https://a@b"), 0)
        self.assertTrue(wait_for(lambda: k.output().count("not a phone link (https)") == 1), k.output())
        self.assertEqual(k.launch_again("SIP:bob@example.org"), 0)
        self.assertTrue(wait_for(lambda: len(opened()) == 2))
        self.assertEqual(opened()[1]["argument"], "SIP:bob@example.org")
        self.assertIn("not a phone link (mailto)", k.output())

        # Quitting takes the host's channels down before what they talk through.
        k.send({"quit": True})
        self.assertEqual(k.proc.wait(30), 0, k.output())

    def test_make_default_makes_kivo_the_phone_app_of_the_desktop(self):
        k = self.kivo()
        self.assertFalse(k.call("kivo/links", "isDefault"))
        install = subprocess.run([os.path.join(os.environ["KIVO_SOURCE_DIR"], "scripts/install-desktop-entry"),
                                  os.path.dirname(os.environ["KIVO_BIN_DIR"])], env=self.desktop.env,
                                 capture_output=True, text=True)
        self.assertEqual(install.returncode, 0, install.stderr)
        entry = os.path.join(self.desktop.env["XDG_DATA_HOME"], "applications/kivo.desktop")
        check = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
        self.assertEqual(check.returncode, 0, check.stdout)
        # Each answer runs xdg-mime (a shell script) once per scheme, twice when setting: slow on
        # a busy machine, so these replies get longer than the usual wait.
        self.assertTrue(k.call("kivo/links", "makeDefault", timeout=90.0))
        self.assertTrue(k.call("kivo/links", "isDefault", timeout=60.0))
        for scheme in ("tel", "callto", "sip"):
            query = subprocess.run(["xdg-mime", "query", "default", f"x-scheme-handler/{scheme}"],
                                   env=self.desktop.env, capture_output=True, text=True)
            self.assertEqual(query.stdout.strip(), "kivo.desktop")

    def test_the_window_icon_follows_app_and_comes_back(self):
        d = self.desktop
        k = self.kivo()
        win = k.show()

        def icon():
            prop = win.get_full_property(d.atom("_NET_WM_ICON"), Xatom.CARDINAL)
            return list(prop.value) if prop else []
        own = wait_for(icon)
        self.assertTrue(own, "the window has no icon")
        k.call("kivo/app_icon", "set", data=png((255, 0, 0)))
        self.assertTrue(wait_for(lambda: icon() != own))
        first = icon()
        width, height = first[0], first[1]
        self.assertEqual(first[2 + (height // 2) * width + width // 2] & 0xFFFFFF, 0xFF0000)
        k.call("kivo/app_icon", "set", None)
        self.assertTrue(wait_for(lambda: icon() == own), "null did not bring our own icon back")

    def test_without_a_tray_closing_minimises_and_a_new_launch_brings_the_window_back(self):
        d = self.desktop
        k = self.kivo()
        win = k.show()
        d.close_window(win)
        self.assertTrue(wait_for(lambda: d.wm_state(win) == 3), "the window was not minimised")
        self.assertIsNone(k.proc.poll())
        self.assertEqual(k.launch_again(), 0)
        self.assertTrue(wait_for(lambda: d.wm_state(win) == 1 and d.viewable(win)), "the window did not come back")

    def test_with_a_tray_closing_hides_the_window(self):
        d = self.desktop
        d.start_tray()
        k = self.kivo()
        self.assertEqual(k.call("kivo/links", "ready"), [])
        win = k.show()
        # On screen already: a link changes nothing about the window.
        self.assertEqual(k.launch_again("tel:101"), 0)
        d.close_window(win)
        self.assertTrue(wait_for(lambda: not d.viewable(win) and d.wm_state(win) != 3))
        self.assertEqual(k.launch_again("tel:102"), 0)
        # Closing may destroy the X window; showing again makes a new one.
        self.assertTrue(wait_for(lambda: (w := d.find_kivo()) and d.viewable(w)), "the window did not come back")
        # App is told that its window is out of the tray before it gets the link: a call the link
        # starts goes on in the window, not in the banner of calls nobody looks at.
        self.assertTrue(wait_for(lambda: len(k.events) == 3), k.events)
        self.assertEqual([(e["channel"], e["method"], e["argument"]) for e in k.events],
                         [("kivo/links", "open", "tel:101"), ("kivo/banner", "windowShown", None),
                          ("kivo/links", "open", "tel:102")])

    def test_without_a_compositor_the_window_is_opaque_in_the_palettes_colour(self):
        d = self.desktop
        k = self.kivo()
        win = k.show()
        colour = k.window_colour()
        # The probe draws nothing: what shows is the window's own background, which the
        # compositor would otherwise let the desktop show through.
        self.assertTrue(wait_for(lambda: d.pixel(win, 100, 100)[0] == colour), d.pixel(win, 100, 100))
        k.close()

        d.start(["xcompmgr", "-n"])
        self.assertTrue(wait_for(lambda: d.dpy.get_selection_owner(d.atom("_NET_WM_CM_S0")) != 0),
                        "xcompmgr did not start")
        k = self.kivo()
        win = k.show()
        self.assertTrue(wait_for(lambda: (p := d.pixel(win, 100, 100)) and p[1] == 0), d.pixel(win, 100, 100))

    def test_without_x11_the_banner_is_a_plain_window(self):
        k = Kivo(self.desktop, (), platform="offscreen")
        self.addCleanup(k.close)
        for method, argument in [("enter", {}), ("leave", {"hide": True}), ("sendBack", None)]:
            self.assertIsNone(k.call("kivo/banner", method, argument))
        self.assertEqual(k.output().count("Kivo: the banner is a normal window here"), 1, k.output())


if __name__ == "__main__":
    unittest.main(verbosity=2)
