#!/usr/bin/python3
"""Call engine benchmark on loopback: two `kivoctl phone` processes call each other through the
test registrar (media in test mode). Reports
  - call set-up time: from the call command to the caller's call being active (INVITE sent,
    answered, ACK, confirmed), over N calls (min / median / max);
  - answering: from the callee's answer command to the caller's call being active (the callee's
    media made ready and its 200 OK at the caller), over the same calls;
  - CPU of one engine (one process, one call leg) during a call of S seconds;
  - resident memory of each phone after the first and after the last of the N calls.
Run it through call-engine.sh, which gives it a loopback-only network namespace."""
import argparse
import json
import os
import queue
import socket
import statistics
import subprocess
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Phone:
    def __init__(self, kivoctl, user, ws_url, extra, folder):
        env = dict(os.environ, KIVO_SIP_PASSWORD=user + "pw")
        self.user = user
        self.proc = subprocess.Popen(
            [kivoctl, "phone", "--sip-uri", f"sip:{user}@kivo.test", "--ws-url", ws_url, "--loopback-ice",
             "--record", os.path.join(folder, user + ".wav")] + extra,
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True, bufsize=1)
        self.lines = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            try:
                self.lines.put((time.monotonic(), json.loads(line)))
            except ValueError:
                pass

    def send(self, command):
        self.proc.stdin.write(command + "\n")
        self.proc.stdin.flush()

    def wait(self, match, timeout=20):
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError(f"{self.user}: nothing matched in {timeout} s")
            at, line = self.lines.get(timeout=left)
            if match(line):
                return at, line

    def rss_kib(self):
        # Resident in all, and its anonymous part: library pages first touched by a later call
        # count in the first but are no growth a call leaves behind.
        found = {}
        with open(f"/proc/{self.proc.pid}/status") as f:
            for row in f:
                key = row.split(":")[0]
                if key in ("VmRSS", "RssAnon"):
                    found[key] = int(row.split()[1])
        return found.get("VmRSS", 0), found.get("RssAnon", 0)

    def cpu_seconds(self):
        with open(f"/proc/{self.proc.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def call_in(phase, direction=None):
    def match(line):
        return line.get("event") == "calls" and any(
            c["phase"] == phase and (direction is None or c["direction"] == direction) for c in line["calls"])
    return match


def registered(line):
    return line.get("event") == "status" and line.get("registration") == "registered"


def settle(seconds):
    # The media of an ended call winds down on its own threads, and the user agent keeps a call's
    # object (with its closed media) 32 s after its end for late requests: measure after both.
    time.sleep(seconds)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--calls", type=int, default=20)
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--settle", type=float, default=35)
    args = parser.parse_args()
    kivoctl = os.path.join(args.build, "bin", "kivoctl")

    folder = tempfile.mkdtemp(prefix="kivo-call-bench-")
    ws = free_port()
    env = dict(os.environ, WS_PORT=str(ws), WSS_PORT=str(free_port()), UDP_PORT=str(free_port()))
    kamailio = subprocess.Popen([os.path.join(ROOT, "tools/test/kamailio/start-kamailio.sh"), "--dir", folder],
                                env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    phones = []
    try:
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            try:
                socket.create_connection(("127.0.0.1", ws), timeout=0.2).close()
                break
            except OSError:
                time.sleep(0.05)
        url = f"ws://127.0.0.1:{ws}"
        callee = Phone(kivoctl, "bob", url, ["--mic", "tone:880"], folder)
        caller = Phone(kivoctl, "alice", url, ["--mic", "tone:440"], folder)
        phones = [caller, callee]
        for p in phones:
            p.wait(registered)

        setups, answers, rss = [], [], {}

        def place_call():
            started = time.monotonic()
            caller.send("call bob")
            _, ringing = callee.wait(call_in("ringing", "incoming"))
            answered = time.monotonic()
            callee.send("answer " + next(c["id"] for c in ringing["calls"] if c["phase"] == "ringing"))
            at, line = caller.wait(call_in("active", "outgoing"))
            return (at - started) * 1000, (at - answered) * 1000, line

        for n in range(1, args.calls + 1):
            setup, answer, line = place_call()
            setups.append(setup)
            answers.append(answer)
            call_id = next(c["id"] for c in line["calls"] if c["phase"] == "active")
            caller.send(f"hangup {call_id}")
            callee.wait(call_in("ended", "incoming"))
            caller.wait(lambda l: l.get("event") == "calls" and not l["calls"])  # removed after 2.5 s
            if n in (1, args.calls):
                settle(args.settle)
                rss[n] = {p.user: p.rss_kib() for p in phones}

        _, _, line = place_call()
        call_id = next(c["id"] for c in line["calls"] if c["phase"] == "active")
        before = {p.user: p.cpu_seconds() for p in phones}
        time.sleep(args.seconds)
        cpu = {p.user: (p.cpu_seconds() - before[p.user]) / args.seconds * 100 for p in phones}
        caller.send(f"hangup {call_id}")
        callee.wait(call_in("ended", "incoming"))

        print(f"call set-up (call command to active), {len(setups)} calls: min {min(setups):.0f} ms, "
              f"median {statistics.median(setups):.0f} ms, max {max(setups):.0f} ms")
        print(f"answer command to active at the caller, {len(answers)} calls: min {min(answers):.0f} ms, "
              f"median {statistics.median(answers):.0f} ms, max {max(answers):.0f} ms")
        print(f"CPU of one engine during a {args.seconds:.0f} s call: caller {cpu['alice']:.1f} %, "
              f"callee {cpu['bob']:.1f} % of one core")
        for user in ("alice", "bob"):
            (first, first_anon), (last, last_anon) = rss[1][user], rss[args.calls][user]
            print(f"resident memory of kivoctl phone ({user}): after 1 call {first / 1024:.1f} MiB, "
                  f"after {args.calls} calls {last / 1024:.1f} MiB ({(last - first) / 1024:+.2f} MiB; "
                  f"anonymous {(last_anon - first_anon) / 1024:+.2f} MiB)")
    finally:
        for p in phones:
            if p.proc.poll() is None:
                try:
                    p.send("quit")
                    p.proc.wait(timeout=10)
                except (OSError, subprocess.TimeoutExpired):
                    p.proc.kill()
        os.killpg(kamailio.pid, 15)
        kamailio.wait(timeout=10)


if __name__ == "__main__":
    main()
