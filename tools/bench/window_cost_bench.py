#!/usr/bin/python3
"""What the Kivo window costs, in one run: memory, idle CPU and the frames drawn a second (signed in,
focused and not, on the connect screen, while a call rings), the first frame with the software renderer, answering to the caller
seeing the call active, memory over calls, how often the history's first page is fetched at a
start, and (from their own benchmarks) added audio latency and the glass frame.

It runs the real `kivo` signed in to the local Kivo server (1 000 history rows) on a private
desktop (Xvfb 1280x800, openbox, keyring, Kamailio, a `kivoctl phone` as the caller), in a network
namespace of its own, as tests/core/call_ui/desktop_calls_test.py does.

The peer column holds the figures measured once for another desktop phone on this kind of
machine; they are fixed reference numbers, never measured here.

    tools/bench/window-cost.sh [build-dir] [--idle-seconds 60] [--calls 20]
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

parser = argparse.ArgumentParser()
parser.add_argument("--build", default=None)
parser.add_argument("--idle-seconds", type=float, default=60)
parser.add_argument("--busy-seconds", type=float, default=10)
parser.add_argument("--calls", type=int, default=20)
parser.add_argument("--history", type=int, default=1000)
args = parser.parse_args()

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
BUILD = os.path.abspath(args.build or os.path.join(SOURCE, "build"))
os.environ.setdefault("KIVO_BIN_DIR", os.path.join(BUILD, "bin"))
os.environ.setdefault("KIVO_SOURCE_DIR", SOURCE)
sys.path.insert(0, os.path.join(SOURCE, "tests", "core", "call_ui"))
import desktop_calls_test as world_kit  # noqa: E402
from desktop_calls_test import World, a_call, wait_for  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")
MIB = 1024 * 1024

# figure: (peer, aim, unit); None where there is none.
PEER = {
    "private memory": (86, "<= 0.5x peer", "MiB"),
    "resident memory": (247, "<= 0.75x peer", "MiB"),
    "idle CPU, focused": (2.4, "<= 1", "% core"),
    "idle frames, focused": (None, "0", "/s"),
    "idle CPU, unfocused": (None, "", "% core"),
    "idle frames, unfocused": (None, "0", "/s"),
    "connect screen idle CPU": (None, "<= 3", "% core"),
    "connect screen frames": (None, "", "/s"),
    "ringing call screen CPU": (None, "<= 25", "% core"),
    "ringing call screen frames": (None, "", "/s"),
    "first frame, software": (None, "<= 150", "ms"),
    "answer to active at caller": (None, "<= 300", "ms"),
    "the first call's answer": (None, "", "ms"),
    "memory after calls 2-N": (None, "<= +2", "MiB"),
    "history first-page fetches": (None, "1", ""),
    "GL driver mapped, software": (None, "none", ""),
}
results = {}


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def cpu_percent(pid, seconds):
    start, t0 = cpu_ticks(pid), time.monotonic()
    time.sleep(seconds)
    return 100.0 * (cpu_ticks(pid) - start) / TICKS / (time.monotonic() - t0)


def frames(kivo):
    """How many frames the window has put on the screen so far (KIVO_REPORT_FRAMES)."""
    return kivo.output().count("frame: ms=")


def cpu_and_frames(kivo, seconds):
    """CPU in % of a core and frames a second, over the same `seconds`."""
    before = frames(kivo)
    cpu = cpu_percent(kivo.proc.pid, seconds)
    return cpu, (frames(kivo) - before) / seconds


def memory(pid):
    out = {}
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            m = re.match(r"(\w+):\s+(\d+) kB", line)
            if m:
                out[m.group(1)] = int(m.group(2)) * 1024
    return out


def gl_drivers(pid):
    with open(f"/proc/{pid}/maps") as f:
        libs = {line.split()[-1] for line in f if "/" in line}
    return sorted(os.path.basename(p) for p in libs if re.search(r"_dri\.so|libgallium|libLLVM", p))


def history_fetches(world):
    import json
    import urllib.request
    with urllib.request.urlopen(f"{world.address}/_control/requests?path=/api/phone/history") as r:
        requests = json.load(r)["requests"]
    return sum(1 for q in requests if "offset=" not in q.get("query", "") or "offset=0" in q.get("query", ""))


def control(world, path, body):
    import json
    import urllib.request
    req = urllib.request.Request(f"{world.address}/_control/{path}", data=json.dumps(body).encode(), method="POST",
                                 headers={"Content-Type": "application/json"})
    with urllib.request.urlopen(req) as r:
        return r.read()


def settle(kivo, seconds=3):
    """Waits until the window has been drawn and the start-up's work is over."""
    wait_for(lambda: "first-frame-ms" in kivo.output(), 30)
    time.sleep(seconds)


def start(world, env=None, signed_in=True):
    """Kivo with its reports on; signed in, once its line has registered."""
    saved = world.env
    world.env = dict(saved, KIVO_REPORT_STARTUP="1", KIVO_REPORT_FRAMES="1", **(env or {}))
    try:
        # signed out, there is no line to wait for
        return world.kivo() if signed_in else world_kit.Kivo(world)
    finally:
        world.env = saved


def stop(world, kivo):
    kivo.close()
    world.kivos.remove(kivo)


def main():
    world = World()
    try:
        world.sign_in()
        for i in range(args.history):
            control(world, "history", {"callerNumber": f"0912{i:07d}", "startedAt": f"now-{60 * (i + 1)}",
                                       "direction": "inbound", "destinationNumber": "101", "rungExtensions": ["101"]})
        control(world, "requests/clear", {})
        d = world.desktop

        # Software renderer, signed in: the first frame, and no GL driver.
        kivo = start(world, {"QT_QUICK_BACKEND": "software"})
        settle(kivo, 2)
        m = re.search(r"first-frame-ms=(\d+)", kivo.output())
        results["first frame, software"] = int(m.group(1)) if m else None
        results["GL driver mapped, software"] = ", ".join(gl_drivers(kivo.proc.pid)) or "none"
        stop(world, kivo)

        # The default renderer, signed in.
        control(world, "requests/clear", {})
        kivo = start(world)
        settle(kivo)
        results["history first-page fetches"] = history_fetches(world)
        mem = memory(kivo.proc.pid)
        results["private memory"] = mem.get("Anonymous", 0) / MIB
        results["resident memory"] = mem.get("Rss", 0) / MIB
        d.activate(kivo.window())
        time.sleep(1)
        results["idle CPU, focused"], results["idle frames, focused"] = cpu_and_frames(kivo, args.idle_seconds)
        other = d.other_window()
        time.sleep(1)
        results["idle CPU, unfocused"], results["idle frames, unfocused"] = cpu_and_frames(kivo, args.busy_seconds)
        other.destroy()
        d.dpy.flush()

        # Calls from Reza: the ringing screen, answering by the shortcut, memory over calls.
        reza = world.phone("sip:102@kivo.test", "sip-102-secret", "Reza Karimi")
        ringing, answers, after = [], [], {}
        for n in range(1, args.calls + 1):
            before = len(reza.lines)
            reza.send("call 101")
            # this call's ringing: Reza's earlier calls rang too
            line = wait_for(lambda: next((l for l in reza.lines[before:] if a_call("outgoing", "ringing")(l)), None), 30)
            if not line:
                break
            call = a_call("outgoing", "ringing")(line)["id"]
            time.sleep(1.5)  # the call screen is up
            d.activate(kivo.window())
            if n == 1:
                ringing.append(cpu_and_frames(kivo, args.busy_seconds))
            before = len(reza.lines)
            t0 = time.monotonic()
            subprocess.run(["xdotool", "key", "Return"], env=world.env, check=True)
            active = wait_for(lambda: next((l for l in reza.lines[before:] if any(
                c["id"] == call and c["phase"] == "active" for c in world_kit.calls_of(l))), None), 20)
            if active:
                answers.append(1000 * (time.monotonic() - t0))
            time.sleep(1)
            reza.send(f"hangup {call}")
            wait_for(lambda: any(c["id"] == call and c["phase"] == "ended"
                                 for l in reza.lines[before:] for c in world_kit.calls_of(l)), 20)
            time.sleep(1)
            if n in (2, args.calls):
                after[n] = memory(kivo.proc.pid).get("Anonymous", 0) / MIB
        results["ringing call screen CPU"], results["ringing call screen frames"] = ringing[0] if ringing else (None, None)
        results["answer to active at caller"] = sorted(answers)[len(answers) // 2] if answers else None
        # the process's first call also loads the media plugins and makes its DTLS certificate
        results["the first call's answer"] = answers[0] if answers else None
        if 2 in after and args.calls in after and args.calls > 2:
            results["memory after calls 2-N"] = after[args.calls] - after[2]
        results["restarts of the microphone"] = kivo.output().count("stopped; restarting it")
        stop(world, kivo)

        # Signed out: the connect screen.
        connect_env = {"XDG_DATA_HOME": tempfile.mkdtemp(dir=world.tmp), "XDG_CONFIG_HOME": tempfile.mkdtemp(dir=world.tmp),
                       "KIVO_INSTANCE": f"kivo-bench-connect-{os.getpid()}"}
        kivo = start(world, connect_env, signed_in=False)
        settle(kivo)
        d.activate(kivo.window())
        time.sleep(1)
        results["connect screen idle CPU"], results["connect screen frames"] = cpu_and_frames(kivo, args.busy_seconds)
        stop(world, kivo)
    finally:
        world.close()


def show():
    with open("/proc/loadavg") as f:
        load = " ".join(f.read().split()[:3])
    print(f"Kivo window cost ({os.cpu_count()} cores, load {load}; idle {args.idle_seconds:g} s, "
          f"{args.calls} calls, {args.history} history rows)")
    print("Peer: fixed figures recorded once for another desktop phone, not measured here.")
    print(f"{'figure':34} {'Kivo':>12} {'peer':>8} {'aim':>14}")
    for name, value in results.items():
        peer, aim, unit = PEER.get(name, (None, "", ""))
        shown = "n/a" if value is None else (f"{value:.1f}" if isinstance(value, float) else str(value))
        print(f"{name:34} {shown + (' ' + unit if unit and value is not None else ''):>12} "
              f"{'' if peer is None else peer:>8} {aim:>14}")


if __name__ == "__main__":
    world_kit.own_network()  # runs this script again in a network namespace of its own
    try:
        main()
    finally:
        show()  # what was measured before a stage failed
