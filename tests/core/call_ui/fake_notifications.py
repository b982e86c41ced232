#!/usr/bin/python3
"""A desktop notification server for tests, on the session bus it is given: every Notify is
printed as one JSON line {"id", "app", "summary", "body", "actions", "hints"}; a line
"invoke ID KEY" on stdin makes it emit ActionInvoked(ID, KEY) then NotificationClosed(ID, 2),
as a server does when the user presses a button; "close ID" emits only the close. Prints
{"ready": true} once it owns org.freedesktop.Notifications."""
import json
import sys
import threading

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

NAME = "org.freedesktop.Notifications"
PATH = "/org/freedesktop/Notifications"


def say(obj):
    sys.stdout.write(json.dumps(obj) + "\n")
    sys.stdout.flush()


class Server(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, PATH)
        self.next_id = 1

    @dbus.service.method(NAME, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        nid = self.next_id
        self.next_id += 1
        say({"id": nid, "app": str(app), "summary": str(summary), "body": str(body),
             "actions": [str(a) for a in actions], "hints": {str(k): str(v) for k, v in hints.items()}})
        return dbus.UInt32(nid)

    @dbus.service.method(NAME, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return ["actions", "body"]

    @dbus.service.method(NAME, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ["kivo-test", "kivo", "1.0", "1.2"]

    @dbus.service.method(NAME, in_signature="u", out_signature="")
    def CloseNotification(self, nid):
        say({"closed": int(nid)})

    @dbus.service.signal(NAME, signature="us")
    def ActionInvoked(self, nid, key):
        pass

    @dbus.service.signal(NAME, signature="uu")
    def NotificationClosed(self, nid, reason):
        pass


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    server = Server(bus)
    name = dbus.service.BusName(NAME, bus)  # noqa: F841 (kept for the life of the process)
    loop = GLib.MainLoop()

    def command(line):
        parts = line.split()
        if len(parts) == 3 and parts[0] == "invoke":
            server.ActionInvoked(dbus.UInt32(int(parts[1])), parts[2])
            server.NotificationClosed(dbus.UInt32(int(parts[1])), dbus.UInt32(2))
        elif len(parts) == 2 and parts[0] == "close":
            server.NotificationClosed(dbus.UInt32(int(parts[1])), dbus.UInt32(2))
        return False

    def read():
        for line in sys.stdin:
            GLib.idle_add(command, line)
        GLib.idle_add(loop.quit)

    threading.Thread(target=read, daemon=True).start()
    say({"ready": True})
    loop.run()


if __name__ == "__main__":
    main()
