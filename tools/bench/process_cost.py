"""What a running program costs, read the same way for every program the window-cost report
measures (Kivo, or another program named with --other): its memory and CPU summed over the
process and every process below it, from /proc. Private memory is the anonymous memory of
/proc/PID/smaps_rollup (heaps, stacks, private mappings written to: what the program made for
itself); resident memory is Rss (that plus the pages of files and libraries it has in memory)."""
import os
import re
import subprocess
import time

MIB = 1024 * 1024
TICKS = os.sysconf("SC_CLK_TCK")


def tree(pid):
    """The process and every process below it that is still there."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                parent = int(f.read().rsplit(")", 1)[1].split()[1])
        except (OSError, ValueError, IndexError):
            continue
        children.setdefault(parent, []).append(int(entry))
    out, todo = [], [pid]
    while todo:
        p = todo.pop()
        out.append(p)
        todo.extend(children.get(p, []))
    return out


def memory(pid):
    """Private (anonymous) and resident memory of the process tree, in MiB."""
    private = resident = 0
    for p in tree(pid):
        try:
            with open(f"/proc/{p}/smaps_rollup") as f:
                for line in f:
                    m = re.match(r"(\w+):\s+(\d+) kB", line)
                    if m and m.group(1) == "Anonymous":
                        private += int(m.group(2)) * 1024
                    elif m and m.group(1) == "Rss":
                        resident += int(m.group(2)) * 1024
        except OSError:
            continue
    return private / MIB, resident / MIB


def cpu_ticks(pid):
    """CPU time of the process tree so far, in clock ticks (its ended children's included)."""
    total = 0
    for p in tree(pid):
        try:
            with open(f"/proc/{p}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        total += sum(int(x) for x in fields[11:15])
    return total


def cpu_percent(pid, seconds):
    """CPU of the process tree over `seconds`, in % of one core."""
    start, t0 = cpu_ticks(pid), time.monotonic()
    time.sleep(seconds)
    return 100.0 * (cpu_ticks(pid) - start) / TICKS / (time.monotonic() - t0)


def measure_program(argv, env, settle_seconds, idle_seconds):
    """Starts a program, leaves it `settle_seconds` to start up, then measures its CPU over
    `idle_seconds` and its memory after them; ends it. Returns (private MiB, resident MiB,
    CPU %), or None when it ended before it could be measured."""
    proc = subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        time.sleep(settle_seconds)
        if proc.poll() is not None:
            return None
        cpu = cpu_percent(proc.pid, idle_seconds)
        if proc.poll() is not None:
            return None
        private, resident = memory(proc.pid)
        return private, resident, cpu
    finally:
        try:
            os.killpg(proc.pid, 15)
        except ProcessLookupError:
            pass
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, 9)
            proc.wait()
