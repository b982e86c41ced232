#!/usr/bin/python3
"""Kivo's figures, in one run and one table: the first frame with the software renderer; memory,
idle CPU and the frames drawn a second signed in with 1 000 history rows, as a user who chose no
look gets it (on this machine: the software renderer), with glass chosen (the GL path) and with
glass off on the GL path (three runs of the app); the window not focused, the connect screen and
a ringing call on either renderer; calls through the window (answered with Enter, placed by typing
the number and clicking Call): the call set-up time, answering to active and memory over the
calls; section switches (the key to the first frame) and the memory a tour of every section
keeps; the window at rest with and without the sample data's call on another device; how often
the history's first page is fetched at a start; then the added audio latency and the glass frame
from their own benchmarks. Each figure is printed with the machine's load when it was taken.
With --other 'COMMAND' it also starts that program on the same desktop and measures it by the
same method (process_cost.py), in a column of its own.

It runs the real `kivo` signed in to the local Kivo server on a private desktop (Xvfb 1280x800,
openbox, keyring, Kamailio, a `kivoctl phone` as the other party), in a network namespace of
its own, as tests/core/call_ui/desktop_calls_test.py does. The table (bench_report.py) sets the
figures beside the README's before, the peer's fixed figures and the aim.

    tools/bench/window-cost.sh [build-dir] [--idle-seconds 60] [--calls 20] [--calls-only] [--other 'COMMAND']
"""
import argparse
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
import time
import urllib.request

from Xlib import X

parser = argparse.ArgumentParser()
parser.add_argument("--build", default=None)
parser.add_argument("--idle-seconds", type=float, default=60)
parser.add_argument("--busy-seconds", type=float, default=10)
parser.add_argument("--calls", type=int, default=20, help="calls through the window, answered and placed in turn")
parser.add_argument("--history", type=int, default=1000)
parser.add_argument("--calls-only", action="store_true",
                    help="only the app signed in with glass on, left alone for --idle-seconds, then the calls and the memory over them")
parser.add_argument("--other", default=None,
                    help="a command line: that program is started on the same desktop and measured by the same method")
parser.add_argument("--release-seconds", type=float, default=40,
                    help="how long after a tour of the sections its memory is read (the app gives back what it "
                         "no longer shows 30 s after it was last shown)")
args = parser.parse_args()

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
BUILD = os.path.abspath(args.build or os.path.join(SOURCE, "build"))
os.environ.setdefault("KIVO_BIN_DIR", os.path.join(BUILD, "bin"))
os.environ.setdefault("KIVO_SOURCE_DIR", SOURCE)
sys.path.insert(0, os.path.join(SOURCE, "tests", "core", "call_ui"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench_report  # noqa: E402
import process_cost  # noqa: E402
import desktop_calls_test as world_kit  # noqa: E402
from desktop_calls_test import World, a_call, wait_for  # noqa: E402

PEER_NUMBER = "102"
PANE = 360  # the wide layout's phone panel, at the window's right edge
CALL_GREEN = (0x34, 0xC7, 0x59)
SECTIONS = [("ctrl+2", "contacts"), ("ctrl+3", "voicemail"), ("ctrl+4", "settings"), ("ctrl+0", "keypad"),
            ("ctrl+1", "recents")]
results = {}
figure_loads = {}
loads = [bench_report.load()]


def record(key, value):
    """A figure, with the machine's load over the last minute as it was taken."""
    results[key] = value
    figure_loads[key] = bench_report.load().split()[0]


def frames(kivo):
    """How many frames the window has put on the screen so far (KIVO_REPORT_FRAMES)."""
    return kivo.output().count("frame: ms=")


def cpu_and_frames(kivo, seconds):
    """CPU in % of a core and frames a second, over the same `seconds`."""
    before = frames(kivo)
    cpu = process_cost.cpu_percent(kivo.proc.pid, seconds)
    return cpu, (frames(kivo) - before) / seconds


def memory(pid):
    return process_cost.memory(pid)


def gl_drivers(pid):
    with open(f"/proc/{pid}/maps") as f:
        libs = {line.split()[-1] for line in f if "/" in line}
    return sorted(os.path.basename(p) for p in libs if re.search(r"_dri\.so|libgallium|libLLVM", p))


def history_fetches(world):
    with urllib.request.urlopen(f"{world.address}/_control/requests?path=/api/phone/history") as r:
        requests = json.load(r)["requests"]
    return sum(1 for q in requests if "offset=" not in q.get("query", "") or "offset=0" in q.get("query", ""))


def control(world, path, body):
    req = urllib.request.Request(f"{world.address}/_control/{path}", data=json.dumps(body).encode(), method="POST",
                                 headers={"Content-Type": "application/json"})
    with urllib.request.urlopen(req) as r:
        return r.read()


def use_glass(world, on):
    """Sets the display settings' glass before the app starts, in the preference file it reads then
    (None: no choice, as a new user has)."""
    folder = os.path.join(world.env["XDG_DATA_HOME"], "Kivo", "Kivo")
    path = os.path.join(folder, "language.json")
    prefs = {}
    if os.path.exists(path):
        with open(path) as f:
            prefs = json.load(f)
    prefs.pop("liquidGlass", None)
    if on is not None:
        prefs["liquidGlass"] = on
    os.makedirs(folder, exist_ok=True)
    with open(path, "w") as f:
        json.dump(prefs, f)


def settle(kivo, seconds=3):
    """Waits until the window has been drawn and the start-up's work is over."""
    wait_for(lambda: "first-frame-ms" in kivo.output(), 30)
    time.sleep(seconds)


def focus(world, kivo):
    world.desktop.activate(kivo.window())
    assert wait_for(lambda: not kivo.unfocused(), 20), "the window did not take the focus"


def start(world, env=None, signed_in=True):
    """Kivo with its reports on, and the log lines the calls wait for; signed in, once its line
    has registered."""
    saved = world.env
    world.env = dict(saved, KIVO_REPORT_STARTUP="1", KIVO_REPORT_FRAMES="1", KIVO_TEST_DIAL_LOG="1",
                     QT_LOGGING_CONF=logging_rules(world), **(env or {}))
    try:
        # signed out, there is no line to wait for
        return world.kivo() if signed_in else world_kit.Kivo(world)
    finally:
        world.env = saved


def logging_rules(world):
    """A rules file beside the rules the test kit sets in the environment (Qt reads both): the
    shell says when a call shows and goes, the dial pad what number it holds."""
    path = os.path.join(world.tmp, "logging.ini")
    with open(path, "w") as f:
        f.write("[Rules]\nkivo.shell.debug=true\nkivo.dial.debug=true\nkivo.navigation.debug=true\n")
    return path


def stop(world, kivo):
    kivo.close()
    world.kivos.remove(kivo)


class StampedLines(world_kit.Lines):
    """The other phone's JSON lines, each with the time it was read (`_at`), so that a wait's
    polling step does not count in a call's set-up."""

    def _read(self):
        for raw in self.proc.stdout:
            try:
                line = json.loads(raw)
            except ValueError:
                continue
            if isinstance(line, dict):
                line["_at"] = time.monotonic()
            self.lines.append(line)


def other_phone(world):
    """Reza (102), who calls Sara and answers her calls at once."""
    p = StampedLines([os.path.join(world_kit.BIN, "kivoctl"), "phone", "--sip-uri", f"sip:{PEER_NUMBER}@kivo.test",
                      "--ws-url", f"ws://127.0.0.1:{world.ws}", "--display-name", "Reza Karimi", "--auto-answer", "0"],
                     dict(world.env, KIVO_SIP_PASSWORD="sip-102-secret"))
    world.lines.append(p)
    assert p.wait(lambda l: l.get("event") == "status" and l.get("registration") == "registered", 30), \
        "the other phone did not register"
    return p


def new_line(phone, since, pred):
    return next((l for l in phone.lines[since:] if pred(l)), None)


def phase_of(phone, since, call, phase):
    return new_line(phone, since, lambda l: any(c["id"] == call and c["phase"] == phase for c in world_kit.calls_of(l)))


LOOKS = {None: "no glass choice", True: "glass on", False: "glass off, GL"}


def idle_run(world, glass, env=None):
    """The app signed in and left alone, focused: its CPU and frames, then its memory."""
    use_glass(world, glass)
    kivo = start(world, env)
    settle(kivo)
    focus(world, kivo)
    cpu, shown = cpu_and_frames(kivo, args.idle_seconds)
    private, resident = memory(kivo.proc.pid)
    which = LOOKS[glass]
    record(f"idle CPU, focused, {which}", cpu)
    record(f"private memory, idle, {which}", private)
    record(f"resident memory, idle, {which}", resident)
    return kivo, shown


def section_switches(world, kivo):
    """Ctrl+0 to Ctrl+4 through every section and back to the Calls, twice: from the key to the
    first frame after it (the window at rest draws nothing, so that frame shows the section)."""
    focus(world, kivo)
    times = []
    for _ in range(2):
        for key, name in SECTIONS:
            shown = kivo.output().count(f"show AppSection.{name}")
            before = frames(kivo)
            t0 = time.monotonic()
            subprocess.run(["xdotool", "key", key], env=world.env, check=True)
            assert wait_for(lambda: frames(kivo) > before and kivo.output().count(f"show AppSection.{name}") > shown,
                            10, step=0.002), f"{key} did not show the {name}"
            times.append(1000 * (time.monotonic() - t0))
            time.sleep(1.5)
    times.sort()
    record("section switch, key to first frame (median)", round(times[len(times) // 2]))
    record("section switch, key to first frame (slowest)", round(times[-1]))


def section_tour(world, kivo):
    """Private memory at rest on the Calls, and again after every section was shown once and the
    window came back to the Calls and rested past the time the app keeps what it no longer shows."""
    focus(world, kivo)
    time.sleep(args.release_seconds)
    before, _ = memory(kivo.proc.pid)
    for key, name in SECTIONS:
        shown = kivo.output().count(f"show AppSection.{name}")
        subprocess.run(["xdotool", "key", key], env=world.env, check=True)
        assert wait_for(lambda: kivo.output().count(f"show AppSection.{name}") > shown, 10), f"{key} did not work"
        time.sleep(2)
    time.sleep(args.release_seconds)
    after, _ = memory(kivo.proc.pid)
    record("memory kept after a tour of the sections", after - before)


def without_other_device_call(world, kivo):
    """The window at rest once the call on another device has ended (its offer shows a running
    time, which draws a frame a second)."""
    control(world, "script", {"path": "/api/phone/calls", "method": "GET", "json": {"calls": []}})
    control(world, "event", {"event": "calls"})
    time.sleep(3)
    focus(world, kivo)
    cpu, shown = cpu_and_frames(kivo, args.busy_seconds)
    record("idle CPU, no call on another device", cpu)
    record("idle frames, no call on another device", shown)


class Calls:
    """Calls through the window: Reza's calls answered with Enter, and calls to Reza placed by
    typing his number and clicking Call, in turn."""

    def __init__(self, world, kivo):
        self.world, self.kivo = world, kivo
        self.reza = other_phone(world)
        self.answers, self.ringing_after, self.active_after, self.ringing_screen = [], [], [], None

    def count(self, text):
        return self.kivo.output().count(text)

    def said(self):
        """For failures: what Kivo's shell and dial pad said, and Reza's last lines."""
        kivo = [l for l in self.kivo.output().splitlines() if l.startswith(("kivo.shell", "kivo.dial", "kivo.window"))]
        return "\n".join(kivo[-15:] + [json.dumps(l) for l in self.reza.lines[-5:]])

    def hang_up(self, call, since):
        gone = self.count("kivo.shell: call gone")
        self.reza.send(f"hangup {call}")
        assert wait_for(lambda: phase_of(self.reza, since, call, "ended"), 20), "the call did not end"
        assert wait_for(lambda: self.count("kivo.shell: call gone") > gone, 20), "the call stayed on the screen"

    def answer(self, first):
        shown = self.count("kivo.shell: call shown")
        since = len(self.reza.lines)
        self.reza.send("call 101")
        line = wait_for(lambda: new_line(self.reza, since, a_call("outgoing", "ringing")), 30)
        assert line, "Kivo's line did not ring"
        call = a_call("outgoing", "ringing")(line)["id"]
        assert wait_for(lambda: self.count("kivo.shell: call shown") > shown, 20), "the ringing call did not show"
        focus(self.world, self.kivo)
        time.sleep(1)  # the call screen's entrance is over
        if first:
            self.ringing_screen = cpu_and_frames(self.kivo, args.busy_seconds)
        since = len(self.reza.lines)
        t0 = time.monotonic()
        subprocess.run(["xdotool", "key", "Return"], env=self.world.env, check=True)
        active = wait_for(lambda: phase_of(self.reza, since, call, "active"), 20)
        assert active, "the answered call did not become active"
        self.answers.append(1000 * (active["_at"] - t0))
        self.hang_up(call, since)

    def call_button(self):
        """The middle of the phone panel's Call button once it is solid green (a number in the
        field, the line registered), in the window; None while it is not."""
        win = self.kivo.window()
        g = win.get_geometry()
        x0, w, h = max(0, g.width - PANE), min(PANE, g.width), g.height
        data = win.get_image(x0, 0, w, h, X.ZPixmap, 0xFFFFFFFF).data  # BGRA
        xs = ys = n = 0
        for y in range(h // 2, h, 2):
            row = y * w * 4
            for x in range(0, w, 2):
                i = row + x * 4
                if abs(data[i + 2] - CALL_GREEN[0]) < 12 and abs(data[i + 1] - CALL_GREEN[1]) < 12 \
                        and abs(data[i] - CALL_GREEN[2]) < 12:
                    xs, ys, n = xs + x, ys + y, n + 1
        # a 64 px circle sampled every other pixel is some 800 points, its icon takes a few
        return (x0 + xs // n, ys // n) if n > 400 else None

    def place(self):
        """Types Reza's number (type-to-dial puts it in the phone panel) and clicks Call: Enter
        calls only from the number field, which has the keyboard at the start but not after a
        call."""
        focus(self.world, self.kivo)
        typed = self.count(f"kivo.dial: number {PEER_NUMBER}\n")
        subprocess.run(["xdotool", "type", "--delay", "30", PEER_NUMBER], env=self.world.env, check=True)
        assert wait_for(lambda: self.count(f"kivo.dial: number {PEER_NUMBER}\n") > typed, 20), \
            "the number did not reach the dial pad:\n" + self.said()
        button = wait_for(self.call_button, 20)
        assert button, "the Call button did not turn green:\n" + self.said()
        since = len(self.reza.lines)
        subprocess.run(["xdotool", "mousemove", "--window", str(self.kivo.window().id), str(button[0]), str(button[1])],
                       env=self.world.env, check=True)
        t0 = time.monotonic()
        subprocess.run(["xdotool", "click", "1"], env=self.world.env, check=True)
        ringing = wait_for(lambda: new_line(self.reza, since, a_call("incoming", "ringing")), 30)
        assert ringing, "Call did not ring the other phone:\n" + self.said()
        call = a_call("incoming", "ringing")(ringing)["id"]
        active = wait_for(lambda: phase_of(self.reza, since, call, "active"), 30)
        assert active, "the placed call did not become active:\n" + self.said()
        self.ringing_after.append(1000 * (ringing["_at"] - t0))
        self.active_after.append(1000 * (active["_at"] - t0))
        self.hang_up(call, since)


def median(values):
    return round(sorted(values)[len(values) // 2]) if values else None


def renderer(kivo):
    return "software" if "drawing with the software renderer" in kivo.output() else "GL"


def ringing_only(calls):
    """One call from Reza rung and answered, for the CPU and frames of the ringing screen."""
    calls.answer(first=True)
    return calls.ringing_screen


def connect_screen(world, which, env):
    """Signed out, at rest on the connect screen."""
    connect_env = dict(env, XDG_DATA_HOME=tempfile.mkdtemp(dir=world.tmp), XDG_CONFIG_HOME=tempfile.mkdtemp(dir=world.tmp),
                       KIVO_INSTANCE=f"kivo-bench-connect-{os.getpid()}-{time.time_ns()}")
    kivo = start(world, connect_env, signed_in=False)
    settle(kivo)
    focus(world, kivo)
    cpu, shown = cpu_and_frames(kivo, args.busy_seconds)
    record(f"connect screen idle CPU, {which}", cpu)
    record(f"connect screen frames, {which}", shown)
    stop(world, kivo)


def other_program(world):
    """The program --other names, on the same desktop, measured as Kivo is."""
    measured = process_cost.measure_program(shlex.split(args.other), world.env, 10, args.idle_seconds)
    if measured:
        for key, value in zip(("other: private memory", "other: resident memory", "other: idle CPU"), measured):
            record(key, value)


def window_figures():
    world = World()
    try:
        world.sign_in()
        for i in range(args.history):
            control(world, "history", {"callerNumber": f"0912{i:07d}", "startedAt": f"now-{60 * (i + 1)}",
                                       "direction": "inbound", "destinationNumber": "101", "rungExtensions": ["101"]})
        d = world.desktop

        if not args.calls_only:
            # Software renderer asked for, signed in: the first frame, and no GL driver.
            kivo = start(world, {"QT_QUICK_BACKEND": "software"})
            settle(kivo, 2)
            m = re.search(r"first-frame-ms=(\d+)", kivo.output())
            record("first frame, software renderer", int(m.group(1)) if m else None)
            record("GL driver mapped, software", ", ".join(gl_drivers(kivo.proc.pid)) or "none")
            stop(world, kivo)

            # Glass off on the GL path, signed in and idle.
            kivo, _ = idle_run(world, glass=False, env={"QT_QUICK_BACKEND": "rhi"})
            stop(world, kivo)

        # Glass chosen (the GL path), signed in and idle, then the calls.
        control(world, "requests/clear", {})
        kivo, shown = idle_run(world, glass=True)
        record("history first-page fetches", history_fetches(world))
        record("idle frames, focused", shown)
        if not args.calls_only:
            other = d.other_window()
            assert wait_for(kivo.unfocused, 20), "the window kept the focus"
            cpu, shown = cpu_and_frames(kivo, args.busy_seconds)
            record("idle CPU, not focused", cpu)
            record("idle frames, not focused", shown)
            other.destroy()
            d.dpy.flush()

        calls = Calls(world, kivo)
        after = {}
        try:
            for n in range(1, args.calls + 1):
                calls.answer(first=n == 1) if n % 2 else calls.place()
                time.sleep(1)  # what the call freed is given back
                if n in (2, args.calls):
                    after[n] = memory(kivo.proc.pid)
        finally:
            if calls.ringing_screen:
                record("ringing call screen CPU", calls.ringing_screen[0])
                record("ringing call screen frames", calls.ringing_screen[1])
            record("call set-up: click to peer ringing", median(calls.ringing_after))
            record("call set-up: click to peer active", median(calls.active_after))
            record("answer (Enter) to active at caller", median(calls.answers))
            # the process's first call also loads the media plugins and makes its DTLS certificate
            record("the first call's answer", round(calls.answers[0]) if calls.answers else None)
            if args.calls in after:
                record("private memory after the calls", after[args.calls][0])
                record("resident memory after the calls", after[args.calls][1])
            if 2 in after and args.calls in after and args.calls > 2:
                record("memory growth, calls 2 to last", after[args.calls][0] - after[2][0])
            record("microphone restarts", kivo.output().count("stopped; restarting it"))
        stop(world, kivo)
        world.lines.remove(calls.reza)
        calls.reza.stop()
        if args.calls_only:
            return

        # No glass choice, as a new user starts (the software renderer on this machine): at rest,
        # switching sections, a tour of them, a ringing call, and at rest without the call on
        # another device (last: the server then keeps that call away).
        kivo, shown = idle_run(world, glass=None)
        record("renderer at a start without a glass choice", renderer(kivo))
        m = re.search(r"first-frame-ms=(\d+)", kivo.output())
        record("first frame, no glass choice (asks the GL driver first)", int(m.group(1)) if m else None)
        section_switches(world, kivo)
        section_tour(world, kivo)
        ringing = ringing_only(Calls(world, kivo))
        if ringing:
            record("ringing call screen CPU, no glass choice", ringing[0])
            record("ringing call screen frames, no glass choice", ringing[1])
        without_other_device_call(world, kivo)
        stop(world, kivo)

        connect_screen(world, "no glass choice", {})
        connect_screen(world, "GL", {"QT_QUICK_BACKEND": "rhi"})
        if args.other:
            other_program(world)
    finally:
        world.close()


def own_benchmarks():
    """The added audio latency at the default 40 ms jitter buffer, and the glass frame."""
    media = subprocess.run([os.path.join(SOURCE, "tools", "bench", "media-latency.sh"), BUILD, "--jitter", "40"],
                           capture_output=True, text=True)
    for key, value in bench_report.media_latency(media.stdout).items():
        record(key, value)
    glass = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1400x900x24", os.path.join(BUILD, "bin", "kivo-glass-bench")],
                           capture_output=True, text=True)
    for key, value in bench_report.glass_frames(glass.stdout).items():
        record(key, value)


def show():
    loads.append(bench_report.load())
    print("\n".join(bench_report.heading(load_at_start=loads[0], load_at_end=loads[-1], idle_seconds=args.idle_seconds,
                                         calls=args.calls, history=args.history)))
    print("\n".join(bench_report.table(results, figure_loads)))


if __name__ == "__main__":
    world_kit.own_network()  # runs this script again in a network namespace of its own
    try:
        try:
            window_figures()
        finally:
            if not args.calls_only:
                own_benchmarks()  # also when a stage of the window failed
    finally:
        show()  # what was measured before a stage failed
