"""What the Python tests that start processes share: waiting on a condition, an X server of the
test's own, free ports, and processes that end with everything they started; the world around
the real app in window tests (the test registrar and its media relay, a `kivoctl phone` peer, a
sound server of the test's own, a window of another application that takes the focus).

    sys.path.insert(0, os.path.join(SOURCE, "tests", "support"))
    from harness import Process, free_port, start_xvfb, wait_for

A process started through `Process` leads a process group of its own; `end()` stops the whole
group (a registrar's workers, a shell script's children), also when the leader has gone
already. Tests end every process they start in tearDown or a `finally`, so a failing or
interrupted test leaves nothing behind (tools/test/run-tests.sh fails a run that does)."""
import json
import math
import os
import shutil
import signal
import socket
import struct
import subprocess
import threading
import time
import wave

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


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


def window_picture(screen, win, name, kept_as):
    """A picture of the window `win` in the test's folder; also kept in KIVO_SHOTS_DIR, as
    `kept_as`-`name`.png, when that is set."""
    png = os.path.join(screen.tmp, name + ".png")
    subprocess.run(["import", "-window", win, png], env=screen.env, capture_output=True)
    keep = os.environ.get("KIVO_SHOTS_DIR")
    if keep:
        os.makedirs(keep, exist_ok=True)
        shutil.copy(png, os.path.join(keep, f"{kept_as}-{name}.png"))
    return png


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


def process_log(path):
    """A log file for a child's stdout and stderr that the test may read at any moment.

    The child's descriptors share the file's offset with this object. Opened for appending, each
    of the child's writes lands at the end whatever the test's reads did to the offset; a log
    opened "w+" and read with seek(0) lets the child write over its own first lines, and the
    test then reads an old line as the newest."""
    return open(path, "a+")


def read_log(log):
    log.seek(0)
    return log.read()


CRASH_SIGNALS = (signal.SIGSEGV, signal.SIGABRT, signal.SIGBUS, signal.SIGFPE, signal.SIGILL)


class Process(subprocess.Popen):
    """subprocess.Popen in a process group of its own, ended as a group.

    With `cores_in` (a folder), the process runs there and may leave a core file when it
    crashes; `crash_stack()` then tells where each of its threads was, so a crash that happens
    once in a hundred runs (on CI, say) can be read from the test's output."""

    def __init__(self, args, cores_in=None, **kwargs):
        kwargs.setdefault("start_new_session", True)
        self.cores_in = cores_in
        self.program = args[0]
        self._crash_stack = None  # read once: gdb takes seconds, and logs are read many times
        if cores_in:
            os.makedirs(cores_in, exist_ok=True)
            kwargs["cwd"] = cores_in
            # The soft limit up to the hard one, in the child only: the test's own processes
            # keep theirs. exec keeps the pid, so the return code is the program's.
            args = ["/bin/sh", "-c", 'ulimit -S -c "$(ulimit -H -c)" 2>/dev/null; exec "$@"', "sh", *args]
        super().__init__(args, **kwargs)

    def crash_stack(self):
        """Where the process's threads were when it died of a crash signal, read from its core
        file with gdb; why that cannot be told when there is no core; "" while it runs and when it
        did not crash."""
        if self.poll() is None or self.returncode >= 0 or -self.returncode not in CRASH_SIGNALS:
            return ""
        if self._crash_stack is None:
            self._crash_stack = self._read_crash_stack(signal.Signals(-self.returncode).name)
        return self._crash_stack

    def _read_crash_stack(self, name):
        cores = sorted(f for f in os.listdir(self.cores_in) if f.startswith("core")) if self.cores_in else []
        if not cores:
            with open("/proc/sys/kernel/core_pattern") as f:
                pattern = f.read().strip()
            return f"\n{self.program} died of {name}; it left no core file (kernel.core_pattern: {pattern})"
        trace = subprocess.run(["gdb", "-batch", "-nx", "-ex", "thread apply all bt 30", self.program,
                                os.path.join(self.cores_in, cores[-1])],
                               capture_output=True, text=True, timeout=300)
        stack = [line for line in trace.stdout.splitlines() if line.startswith(("Thread ", "#"))]
        return f"\n--- {self.program} died of {name}; its threads ---\n" + "\n".join(stack or [trace.stderr])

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
    if os.path.exists(f"/tmp/.X{number}-lock"):
        return True
    # A socket file alone is no sign of a server: one that was killed leaves its file behind,
    # and after enough runs every number had one. Only a server that answers holds the number.
    for address in (f"\0/tmp/.X11-unix/X{number}", f"/tmp/.X11-unix/X{number}"):
        probe = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            probe.connect(address)
            return True
        except OSError:
            pass
        finally:
            probe.close()
    return False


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
        # -r: no key repeat. On a loaded machine a typed key's release can come later than the
        # repeat delay, and the server then repeats it ("tttttthe" for "the").
        proc = Process(["Xvfb", f":{number}", "-displayfd", str(w), "-screen", "0", f"{width}x{height}x24",
                        "-nolisten", "tcp", "-noreset", "-r"], pass_fds=[w], stderr=subprocess.DEVNULL)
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
    with open(os.path.join(SOURCE, "tools", "kivo-server", "sample_data.json")) as f:
        text = f.read().replace("ws://127.0.0.1:18080", ws_url)
    path = os.path.join(folder, "data.json")
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, 0o600)
    return path, json.loads(text)["users"]


def sip_password(users, username):
    """The SIP password of the line `username` (an extension) among the data file's users."""
    return next(line["sip"]["password"] for user in users for line in user.get("lines", [])
                if line.get("sip", {}).get("username") == username)


def free_udp_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class RtpEngine:
    """The media relay (rtpengine) on loopback, its control (ng) port free, ready once it
    answers a ping on it."""

    def __init__(self, folder):
        self.port = free_udp_port()
        # A media port range of its own, below the ephemeral ports that others bind.
        base = 20000 + self.port % 100 * 100
        self.log = process_log(os.path.join(folder, "rtpengine.log"))
        self.proc = Process(["rtpengine", "--config-file=none", "--table=-1", "--foreground", "--log-stderr",
                             "--interface=127.0.0.1", f"--listen-ng=127.0.0.1:{self.port}",
                             f"--port-min={base}", f"--port-max={base + 99}"], stdout=self.log, stderr=self.log)
        assert wait_for(self.pong, timeout=20), "rtpengine did not answer on its control port:\n" + self.output()

    def pong(self):
        if self.proc.poll() is not None:
            return False
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
            s.settimeout(0.2)
            s.sendto(b"k1 d7:command4:pinge", ("127.0.0.1", self.port))
            try:
                return b"pong" in s.recv(200)
            except OSError:
                return False

    def output(self):
        return read_log(self.log)[-3000:]

    def close(self):
        self.proc.end()
        self.log.close()


class Registrar:
    """The test registrar on free ports, with the SIP users of a data file; with `relay` (an
    RtpEngine) calls' media goes through that relay."""

    def __init__(self, data, folder, ws_port, relay=None):
        env = dict(os.environ, WSS_PORT=str(free_port()), UDP_PORT=str(free_port()))
        self.log = process_log(os.path.join(folder, "kamailio.log"))
        extra = ["--relay", str(relay.port)] if relay else []
        self.proc = Process([f"{SOURCE}/tools/test/kamailio/start-kamailio.sh", "--users-from", data,
                             "--dir", os.path.join(folder, "kamailio"), *extra], env=env, stdout=self.log,
                            stderr=self.log)
        assert wait_for(lambda: port_open(ws_port), timeout=20), "the registrar did not start:\n" + self.output()

    def output(self):
        return read_log(self.log)[-3000:]

    def registrations(self, user):
        """How often the registrar has logged a registration (not a removal) of `user`."""
        import re
        self.log.flush()
        with open(self.log.name) as f:
            return len(re.findall(rf"REGISTERED {user} expires [1-9]\d* by ", f.read()))

    def close(self):
        # Asked to stop, Kamailio ends its workers too; killed, it would leave them running.
        self.proc.end()
        self.log.close()


class Peer:
    """kivoctl phone on a line of the organisation (102 unless told): answers after half a
    second (unless `auto_answer` is None), speaks its own tone and records what it hears (call n
    > 1 of a run to RECORD-n.wav). Its JSON lines are gathered as they come; commands ("call
    101", "hangup ID", "stats ID") go to its stdin."""

    def __init__(self, env, ws_url, password, record, uri="sip:102@kivo.test", name="Reza Karimi",
                 tone=880.0, auto_answer=0.5):
        self.lines = []
        answer = ["--auto-answer", f"{auto_answer:g}"] if auto_answer is not None else []
        self.proc = Process(
            [f"{os.environ['KIVO_BIN_DIR']}/kivoctl", "phone", "--sip-uri", uri, "--ws-url", ws_url,
             "--display-name", name, *answer, "--mic", f"tone:{tone:g}", "--record", record, "--loopback-ice"],
            env=dict(env, KIVO_SIP_PASSWORD=password), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL, text=True)
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()

    def read(self):
        for line in self.proc.stdout:
            try:
                self.lines.append(json.loads(line))
            except ValueError:
                pass

    def send(self, command):
        self.proc.stdin.write(command + "\n")
        self.proc.stdin.flush()

    def find(self, match):
        return next((line for line in list(self.lines) if match(line)), None)

    def registered(self):
        return self.find(lambda l: l.get("event") == "status" and l.get("registration") == "registered")

    def stats(self, call_id):
        """The peer's latest statistics of the call, asked for now."""
        before = len(self.lines)
        self.send(f"stats {call_id}")
        line = wait_for(lambda: next((l for l in self.lines[before:] if l.get("event") == "stats"), None), timeout=5)
        return (line or {}).get("stats") or {}

    def call(self, direction, phase):
        """The first call the peer has listed in that direction and phase."""
        for line in list(self.lines):
            for c in line.get("calls", []) if line.get("event") == "calls" else []:
                if c.get("direction") == direction and c.get("phase") == phase:
                    return c
        return None

    def state(self, call_id):
        """The call's latest state as the peer listed it, or None."""
        for line in reversed(list(self.lines)):
            for c in line.get("calls", []) if line.get("event") == "calls" else []:
                if c.get("id") == call_id:
                    return c
        return None

    def held_by_far_end(self, call_id):
        """Whether the far end holds the call, as the peer was last told (None before)."""
        told = [l for l in list(self.lines) if l.get("event") == "remote" and l.get("id") == call_id]
        return told[-1]["held"] if told else None

    def close(self):
        self.proc.end(grace=0)


def tone_power(samples, rate, hz):
    """Goertzel: the power of one frequency in a run of samples."""
    k = 2 * math.cos(2 * math.pi * hz / rate)
    s1 = s2 = 0.0
    for x in samples:
        s1, s2 = x + k * s1 - s2, s1
    return s1 * s1 + s2 * s2 - k * s1 * s2


def recorded_samples(path):
    """The first channel of a 16-bit WAV recording, with its rate."""
    with wave.open(path) as w:
        if w.getsampwidth() != 2:
            raise ValueError(f"{path}: {8 * w.getsampwidth()}-bit samples, not 16")
        rate, frames, channels = w.getframerate(), w.readframes(w.getnframes()), w.getnchannels()
    return struct.unpack(f"<{len(frames) // 2}h", frames)[::channels], rate


# Below this root mean square (-60 dBFS on 16-bit samples) a window holds no tone at all.
SILENCE_RMS = 32768 / 1000


def drowned_by(samples, rate, tone, others, ratio=20):
    """What kept `tone` from being heard in the window, or None when it was: "silence" when the
    window is silent (nothing to weigh a tone against), else the first of the `others`
    frequencies that `tone` is not `ratio` times as loud as, as "880 Hz"."""
    if not samples or math.sqrt(sum(x * x for x in samples) / len(samples)) < SILENCE_RMS:
        return "silence"
    power = tone_power(samples, rate, tone)
    return next((f"{other:g} Hz" for other in others if power <= ratio * tone_power(samples, rate, other)), None)


class PrivateSound:
    """A PulseAudio of the test's own in `folder`: a speaker that plays into nothing (a null sink)
    and a microphone, silent or, with `microphone_hz`, the sound server's own sine source (a
    float mono 44.1 kHz source of fixed latency that hands over 2 s at a time, as `scripts/run`'s
    is); `env` reaches it (PULSE_SERVER)."""

    def __init__(self, folder, env, microphone_hz=None):
        folder = os.path.join(folder, "pulse")
        os.makedirs(folder, mode=0o700, exist_ok=True)
        self.env = dict(env, PULSE_SERVER=f"unix:{folder}/native")
        own = dict(env, HOME=folder, XDG_RUNTIME_DIR=folder, XDG_CONFIG_HOME=os.path.join(folder, "config"))
        microphone = ([f"--load=module-sine-source source_name=kivo_microphone frequency={microphone_hz:g}"]
                      if microphone_hz else
                      ["--load=module-null-sink sink_name=kivo_silence",
                       "--load=module-remap-source source_name=kivo_microphone master=kivo_silence.monitor"])
        self.proc = Process(["pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit", "-n",
                             f"--log-target=file:{folder}/pulseaudio.log",
                             f"--load=module-native-protocol-unix socket={folder}/native auth-anonymous=1",
                             "--load=module-null-sink sink_name=kivo_speaker sink_properties=device.description=Speaker",
                             *microphone],
                            env=own, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def answers():
            return subprocess.run(["pactl", "info"], env=self.env, capture_output=True).returncode == 0
        assert wait_for(answers, timeout=20), "the private sound server did not start"
        for what, name in (("set-default-sink", "kivo_speaker"), ("set-default-source", "kivo_microphone")):
            subprocess.run(["pactl", what, name], env=self.env, check=True, capture_output=True)

    def close(self):
        self.proc.end()


def focus_other_window(dpy):
    """A window of another application on the display `dpy` (python-xlib), managed by the window
    manager and given the focus."""
    from Xlib import X, protocol
    screen = dpy.screen()
    root = screen.root

    def root_property(name):
        prop = root.get_full_property(dpy.intern_atom(name), X.AnyPropertyType)
        return list(prop.value) if prop else []
    win = root.create_window(40, 40, 500, 400, 0, screen.root_depth, background_pixel=screen.white_pixel)
    win.set_wm_name("Other")
    win.set_wm_class("other", "Other")
    win.set_wm_hints(flags=1, input=1)
    win.map()
    dpy.flush()
    assert wait_for(lambda: win.id in root_property("_NET_CLIENT_LIST")), "the other window was not managed"
    ev = protocol.event.ClientMessage(window=win, client_type=dpy.intern_atom("_NET_ACTIVE_WINDOW"),
                                      data=(32, [2, X.CurrentTime, 0, 0, 0]))
    root.send_event(ev, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
    dpy.flush()
    assert wait_for(lambda: root_property("_NET_ACTIVE_WINDOW")[:1] == [win.id]), "the other window did not get the focus"
    return win
