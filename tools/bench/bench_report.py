"""The window-cost report's figures and table: which figures there are, what each was before and
what it aims at, reading the added audio latency and the glass frame from their own benchmarks'
output, and printing everything side by side. No measuring here (window_cost_bench.py does it),
so the table can be checked on its own."""
import os
import re

# One row of the report: the key the bench stores the value under, the unit it is shown in, the
# figure measured before this version (None where there was none), the fixed peer figure and the
# aim. The peer figures were recorded once for another desktop phone on this kind of machine;
# they are reference numbers, never measured by the bench (--other measures a program named on
# the command line by the same method, in a column of its own).
ROWS = [
    # key, unit, before, peer, aim
    ("first frame, software renderer", "ms", 438, None, "<= 150"),
    ("GL driver mapped, software", "", "none", None, "none"),
    ("first frame, no glass choice (asks the GL driver first)", "ms", None, None, ""),
    ("renderer at a start without a glass choice", "", "GL", None, "software"),
    ("private memory, idle, no glass choice", "MiB", 100.1, 81.7, "<= 40.9"),
    ("resident memory, idle, no glass choice", "MiB", 269.3, 248.4, "<= 186.3"),
    ("private memory, idle, glass on", "MiB", 100.1, 81.7, "<= 40.9"),
    ("resident memory, idle, glass on", "MiB", 269.3, 248.4, "<= 186.3"),
    ("private memory, idle, glass off, GL", "MiB", 80.6, 81.7, ""),
    ("resident memory, idle, glass off, GL", "MiB", 245.8, 248.4, ""),
    ("idle CPU, focused, no glass choice", "% core", None, 1.28, "<= 1"),
    ("idle CPU, focused, glass on", "% core", 0.85, 1.28, "<= 1"),
    ("idle CPU, focused, glass off, GL", "% core", None, 1.28, "<= 1"),
    ("idle frames, focused", "/s", 0, None, "0"),
    ("idle CPU, no call on another device", "% core", None, None, "<= 1"),
    ("idle frames, no call on another device", "/s", None, None, "0"),
    ("idle CPU, not focused", "% core", None, None, ""),
    ("idle frames, not focused", "/s", None, None, "0"),
    ("connect screen idle CPU, no glass choice", "% core", 29, None, "<= 3"),
    ("connect screen frames, no glass choice", "/s", 8, None, ""),
    ("connect screen idle CPU, GL", "% core", 29, None, "<= 3"),
    ("connect screen frames, GL", "/s", 8, None, ""),
    ("ringing call screen CPU, no glass choice", "% core", None, None, "<= 25"),
    ("ringing call screen frames, no glass choice", "/s", None, None, ""),
    ("ringing call screen CPU", "% core", 29, None, "<= 25"),
    ("ringing call screen frames", "/s", 8, None, ""),
    ("call set-up: click to peer ringing", "ms", 458, None, ""),
    ("call set-up: click to peer active", "ms", 1562, None, ""),
    ("answer (Enter) to active at caller", "ms", 115, None, "<= 300"),
    ("the first call's answer", "ms", 187, None, ""),
    ("private memory after the calls", "MiB", None, None, ""),
    ("resident memory after the calls", "MiB", None, None, ""),
    ("memory growth, calls 2 to last", "MiB", 4.25, None, "<= +2"),
    ("microphone restarts", "", None, None, "0"),
    ("section switch, key to first frame (median)", "ms", 70, None, "<= 33"),
    ("section switch, key to first frame (slowest)", "ms", 85, None, ""),
    ("memory kept after a tour of the sections", "MiB", 20, None, "<= 5"),
    ("history first-page fetches", "", 1, None, "1"),
    ("added audio latency, Opus", "ms", 40.2, None, "<= 60"),
    ("added audio latency, PCMU", "ms", 36.6, None, "<= 60"),
    ("added audio latency, PCMA", "ms", 36.5, None, "<= 60"),
    ("glass frame, glass on (median)", "ms", 33.6, None, "<= 16.7"),
    ("glass frame, glass off (median)", "ms", 15.9, None, ""),
]
# What --other measures of another program, under the Kivo rows they stand beside.
OTHER_ROWS = {
    "private memory, idle, no glass choice": "other: private memory",
    "resident memory, idle, no glass choice": "other: resident memory",
    "idle CPU, focused, no glass choice": "other: idle CPU",
}
KEYS = {row[0] for row in ROWS}

# kivo-media-bench: "OPUS   40         40.2ms   38.0ms   45.1ms     24            3.1%"
_MEDIA_LINE = re.compile(r"^(\w+)\s+(\d+)\s+(\d+(?:\.\d+)?)ms\s")
# kivo-glass-bench: "glass on : 300 frames, 48 panels, 1200x800: mean 9.10 ms, median 8.90 ms, ..."
_GLASS_LINE = re.compile(r"^glass (on|off)\s*:.*?median (\d+(?:\.\d+)?) ms")
_CODECS = {"OPUS": "Opus", "PCMU": "PCMU", "PCMA": "PCMA"}


def media_latency(text, jitter_ms=40):
    """The median added latency of each codec at `jitter_ms`, from kivo-media-bench's output.
    A codec whose run failed is left out."""
    out = {}
    for line in text.splitlines():
        m = _MEDIA_LINE.match(line.strip())
        if m and int(m.group(2)) == jitter_ms and m.group(1) in _CODECS:
            out[f"added audio latency, {_CODECS[m.group(1)]}"] = float(m.group(3))
    return out


def glass_frames(text):
    """The median frame time with glass on and off, from kivo-glass-bench's output."""
    out = {}
    for line in text.splitlines():
        m = _GLASS_LINE.match(line.strip())
        if m:
            out[f"glass frame, glass {m.group(1)} (median)"] = float(m.group(2))
    return out


def load():
    """The machine's load averages over 1, 5 and 15 minutes."""
    with open("/proc/loadavg") as f:
        return " ".join(f.read().split()[:3])


def shown(value, unit):
    """A value as the table shows it: n/a when it was not measured, one decimal for fractions,
    thousands spaced like the README's."""
    if value is None:
        return "n/a"
    if isinstance(value, float):
        text = f"{value:.1f}"
    elif isinstance(value, int):
        text = f"{value:,}".replace(",", " ")
    else:
        return str(value)
    return f"{text} {unit}" if unit else text


def table(results, loads=None):
    """The figures side by side: Kivo (as measured), the machine's load when it was measured,
    before, peer, the program --other named when it ran, and aim. Every row is shown, a figure
    the run could not measure as n/a; a result under a key with no row is shown at the end, so
    that nothing measured goes unseen."""
    loads = loads or {}
    other = any(key in results for key in OTHER_ROWS.values())
    rows = []
    for key, unit, before, peer, aim in ROWS:
        row = [key, shown(results.get(key), unit), loads.get(key, ""), "" if before is None else shown(before, unit),
               "" if peer is None else shown(peer, unit)]
        if other:
            row.append(shown(results[OTHER_ROWS[key]], unit) if OTHER_ROWS.get(key) in results else "")
        rows.append(row + [aim])
    known = KEYS | set(OTHER_ROWS.values())
    rows += [[key, shown(value, ""), loads.get(key, "")] + [""] * (4 if other else 3)
             for key, value in results.items() if key not in known]
    header = ["figure", "Kivo", "load", "before", "peer"] + (["other"] if other else []) + ["aim"]
    widths = [max(len(r[i]) for r in rows + [header]) for i in range(len(header))]
    lines = []
    for r in [header] + rows:
        lines.append("  ".join([r[0].ljust(widths[0])] + [c.rjust(w) for c, w in zip(r[1:], widths[1:])]).rstrip())
    return lines


def heading(cores=None, load_at_start="", load_at_end="", idle_seconds=0, calls=0, history=0):
    cores = cores or os.cpu_count()
    return [f"Kivo's figures ({cores} cores; load {load_at_start} at the start, {load_at_end} at the end; "
            f"idle {idle_seconds:g} s, {calls} calls, {history} history rows)",
            "load: the machine's load average over the minute before the figure was taken; before: the "
            "figures measured before this version; peer: fixed figures recorded once for another desktop phone, "
            "not measured here; other: the program --other named, measured here by the same method."]
