#!/usr/bin/python3
"""Runs a command on a virtual X display of its own; the display ends when the command does.

    tools/test/with-display.py [--size WxH] COMMAND [ARGS...]

xvfb-run stops its server only after removing its temporary folder, so when that removal
failed it left the server running (and the reaper then failed a run whose tests all passed).
Here the server is a process group of ours, ended in any case: also when the run itself is
stopped (SIGTERM, SIGHUP or SIGINT), which otherwise ends Python without its `finally` and left
an Xvfb holding its display number for hours."""
import os
import signal
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "support"))
from harness import start_xvfb  # noqa: E402


def main(argv):
    size = "1280x800"
    if len(argv) > 2 and argv[1] == "--size":
        size = argv[2]
        argv = argv[2:]
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    width, height = size.split("x")
    for sig in (signal.SIGTERM, signal.SIGHUP, signal.SIGINT):
        signal.signal(sig, lambda number, _: sys.exit(128 + number))
    server, display = start_xvfb(int(width), int(height))
    try:
        env = dict(os.environ, DISPLAY=display)
        env.pop("XAUTHORITY", None)  # the server takes local clients without a cookie
        return subprocess.call(argv[1:], env=env)
    finally:
        server.end()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
