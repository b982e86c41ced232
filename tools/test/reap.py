#!/usr/bin/python3
"""Runs a command as a subreaper: every process it starts that outlives its own parent comes
to us instead of to init. When the command ends, whatever is still running was left behind by
a test: it is named, stopped, and the run fails.

    tools/test/reap.py COMMAND [ARGS...]

Exit status: the command's, or 1 if it passed but left processes behind."""
import ctypes
import os
import signal
import sys
import time

PR_SET_CHILD_SUBREAPER = 36
GRACE = 5.0  # seconds for processes already told to stop (a daemon's workers) to go


def children():
    """Our living children, as {pid: command line}."""
    me = str(os.getpid())
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            if fields[1] != me or fields[0] == "Z":
                continue
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                found[int(entry)] = f.read().replace(b"\0", b" ").decode(errors="replace").strip()
        except (OSError, IndexError):
            continue
    return found


def say(text):
    """Reports on stderr, which may already be gone: when the whole run is stopped at once, the
    `tee` that shows it dies with it, and a failed write must not stop the clean-up below."""
    try:
        print(text, file=sys.stderr, flush=True)
    except OSError:
        pass


def reap_exited():
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            return


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    if ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
        sys.exit("reap: cannot become a subreaper: " + os.strerror(ctypes.get_errno()))
    stops = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)
    # Held from the fork until the handlers below are in place: a stop that came in between
    # ended the reaper alone, handing the command and all it started on to init.
    signal.pthread_sigmask(signal.SIG_BLOCK, stops)
    command = os.fork()
    if command == 0:
        for sig in stops:
            signal.signal(sig, signal.SIG_DFL)
        signal.pthread_sigmask(signal.SIG_UNBLOCK, stops)
        os.execvp(sys.argv[1], sys.argv[1:])
    # Stopped from outside (Ctrl+C, a CI timeout, a terminal closing), the run still ends here, so
    # what the tests started is stopped below rather than handed on to init.
    for sig in stops:
        signal.signal(sig, lambda number, _: os.kill(command, number))
    signal.pthread_sigmask(signal.SIG_UNBLOCK, stops)
    status = None
    while status is None:
        pid, code = os.waitpid(-1, 0)  # orphans that end while the tests run are reaped here
        if pid == command:
            status = os.waitstatus_to_exitcode(code)
    if status < 0:
        status = 128 - status

    # A process that is on its way out (told to stop by a test that did not wait) gets a moment.
    end = time.monotonic() + GRACE
    left = children()
    while left and time.monotonic() < end:
        time.sleep(0.1)
        reap_exited()
        left = children()
    if not left:
        sys.exit(status)
    # Killing one may hand us its own children: stop those too, until none is left.
    named = set()
    end = time.monotonic() + GRACE
    while left and time.monotonic() < end:
        for pid, cmdline in sorted(left.items()):
            if pid not in named:
                named.add(pid)
                say(f"left behind by a test: {pid} {cmdline}")
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        time.sleep(0.05)
        reap_exited()
        left = children()
    say(f"reap: {len(named)} process(es) outlived the tests that started them")
    sys.exit(status or 1)


if __name__ == "__main__":
    main()
