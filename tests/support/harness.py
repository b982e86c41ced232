"""What the Python tests that start processes share: waiting on a condition, an X server of the
test's own, free ports, and processes that end with everything they started.

    sys.path.insert(0, os.path.join(SOURCE, "tests", "support"))
    from harness import Process, free_port, start_xvfb, wait_for

A process started through `Process` leads a process group of its own; `end()` stops the whole
group (a registrar's workers, a shell script's children), also when the leader has gone
already. Tests end every process they start in tearDown or a `finally`, so a failing or
interrupted test leaves nothing behind (tools/test/run-tests.sh fails a run that does)."""
import os
import signal
import socket
import subprocess
import time


def wait_for(pred, timeout=30.0, step=0.05):
    """The first true value of `pred()` within `timeout` seconds, else None."""
    end = time.monotonic() + timeout
    while True:
        value = pred()
        if value:
            return value
        if time.monotonic() >= end:
            return None
        time.sleep(step)


def free_port():
    """A loopback port nothing listened on a moment ago."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def port_open(port, host="127.0.0.1"):
    try:
        with socket.create_connection((host, port), timeout=0.2):
            return True
    except OSError:
        return False


class Process(subprocess.Popen):
    """subprocess.Popen in a process group of its own, ended as a group."""

    def __init__(self, args, **kwargs):
        kwargs.setdefault("start_new_session", True)
        super().__init__(args, **kwargs)

    def end(self, grace=5.0):
        """Asks the group to stop, kills what is left of it after `grace` seconds (at once with
        0), and returns the leader's exit status."""
        if grace > 0:
            signal_group(self.pid, signal.SIGTERM)
        if grace <= 0 or not wait_for(lambda: self.poll() is not None and not group_alive(self.pid), timeout=grace):
            signal_group(self.pid, signal.SIGKILL)
        self.wait()
        for stream in (self.stdin, self.stdout, self.stderr):
            if stream:
                stream.close()
        return self.returncode


def signal_group(pgid, sig):
    try:
        os.killpg(pgid, sig)
    except ProcessLookupError:
        pass


def group_alive(pgid):
    try:
        os.killpg(pgid, 0)
        return True
    except ProcessLookupError:
        return False
    except PermissionError:
        return True


def display_taken(number):
    """Whether display `number` may be in use. The lock file alone is not enough: a server that
    ends while another claims its number removes the newcomer's lock and socket file, and the
    newcomer runs on, reachable only by its abstract socket; a third server started on that
    number would take its clients' new connections."""
    if os.path.exists(f"/tmp/.X{number}-lock") or os.path.exists(f"/tmp/.X11-unix/X{number}"):
        return True
    probe = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        probe.connect(f"\0/tmp/.X11-unix/X{number}")
        return True
    except OSError:
        return False
    finally:
        probe.close()


def start_xvfb(width, height):
    """An Xvfb of the test's own as a Process, and its display name. The number is chosen by
    the lock files in /tmp, never by -displayfd's own search: that search binds the socket
    first, and in a network namespace of its own (where the other servers' abstract sockets
    are not seen) it took over a number in use, cutting that server's clients off."""
    for number in range(500, 1000):
        if display_taken(number):
            continue
        r, w = os.pipe()
        # -noreset: by default the server resets whenever its last client leaves, and refuses
        # connections while it does, so a test starting just as another ended could not reach it.
        proc = Process(["Xvfb", f":{number}", "-displayfd", str(w), "-screen", "0", f"{width}x{height}x24",
                        "-nolisten", "tcp", "-noreset"], pass_fds=[w], stderr=subprocess.DEVNULL)
        os.close(w)
        ready = b""
        while not ready.endswith(b"\n"):
            chunk = os.read(r, 16)
            if not chunk:
                break
            ready += chunk
        os.close(r)
        if ready.strip() == str(number).encode():
            return proc, f":{number}"
        proc.end()  # another server took the number first
    raise AssertionError("no free X display number")


def sample_data_for_registrar(folder, ws_url):
    """The local server's sample data with every line registering at `ws_url` (the test's own
    registrar), written privately into `folder`: (its path, its users)."""
    import json
    source = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    with open(os.path.join(source, "tools", "kivo-server", "sample_data.json")) as f:
        text = f.read().replace("ws://127.0.0.1:18080", ws_url)
    path = os.path.join(folder, "data.json")
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, 0o600)
    return path, json.loads(text)["users"]
