"""The window-cost report's figures and table: which figures there are, what each was before and
what it aims at, reading the added audio latency and the glass frame from their own benchmarks'
output, and printing everything side by side. No measuring here (window_cost_bench.py does it),
so the table can be checked on its own."""
import os
import re

# One row of the report: the key the bench stores the value under, the unit it is shown in, the
# figure the README gave before (None where it gave none), the fixed peer figure and the aim.
# The peer figures were recorded once for another desktop phone on this kind of machine; they
# are reference numbers, never measured by the bench.
ROWS = [
    # key, unit, before, peer, aim
    ("first frame, software renderer", "ms", 1630, None, "<= 150"),
    ("GL driver mapped, software", "", "none", None, "none"),
    ("private memory, idle, glass on", "MiB", 105.8, 86, "<= 43"),
    ("resident memory, idle, glass on", "MiB", 253.2, 247, "<= 185"),
    ("private memory, idle, glass off", "MiB", None, 86, "<= 43"),
    ("resident memory, idle, glass off", "MiB", None, 247, "<= 185"),
    ("idle CPU, focused, glass on", "% core", 4.1, 2.4, "<= 1"),
    ("idle CPU, focused, glass off", "% core", None, 2.4, "<= 1"),
    ("idle frames, focused", "/s", 1.0, None, "0"),
    ("idle CPU, not focused", "% core", None, None, ""),
    ("idle frames, not focused", "/s", 1.0, None, "0"),
    ("connect screen idle CPU", "% core", 26.9, None, "<= 3"),
    ("connect screen frames", "/s", None, None, ""),
    ("ringing call screen CPU", "% core", 20.0, None, "<= 25"),
    ("ringing call screen frames", "/s", None, None, ""),
    ("call set-up: click to peer ringing", "ms", None, None, ""),
    ("call set-up: click to peer active", "ms", None, None, ""),
    ("answer (Enter) to active at caller", "ms", 313, None, "<= 300"),
    ("the first call's answer", "ms", 299, None, ""),
    ("private memory after the calls", "MiB", None, None, ""),
    ("resident memory after the calls", "MiB", None, None, ""),
    ("memory growth, calls 2 to last", "MiB", 1.3, None, "<= +2"),
    ("microphone restarts", "", None, None, "0"),
    ("history first-page fetches", "", 1, None, "1"),
    ("added audio latency, Opus", "ms", 40.2, None, "<= 60"),
    ("added audio latency, PCMU", "ms", 36.4, None, "<= 60"),
    ("added audio latency, PCMA", "ms", 36.7, None, "<= 60"),
    ("glass frame, glass on (median)", "ms", None, None, "<= 16.7"),
    ("glass frame, glass off (median)", "ms", None, None, ""),
]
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


def table(results):
    """The figures side by side: Kivo (as measured), before, peer and aim. Every row is shown,
    a figure the run could not measure as n/a; a result under a key with no row is shown at the
    end, so that nothing measured goes unseen."""
    rows = [(key, shown(results.get(key), unit), "" if before is None else shown(before, unit),
             "" if peer is None else shown(peer, unit), aim) for key, unit, before, peer, aim in ROWS]
    rows += [(key, shown(value, ""), "", "", "") for key, value in results.items() if key not in KEYS]
    header = ("figure", "Kivo", "before", "peer", "aim")
    widths = [max(len(r[i]) for r in rows + [header]) for i in range(5)]
    lines = []
    for r in [header] + rows:
        lines.append("  ".join([r[0].ljust(widths[0])] + [c.rjust(w) for c, w in zip(r[1:], widths[1:])]).rstrip())
    return lines


def heading(cores=None, load_at_start="", load_at_end="", idle_seconds=0, calls=0, history=0):
    cores = cores or os.cpu_count()
    return [f"Kivo's figures ({cores} cores; load {load_at_start} at the start, {load_at_end} at the end; "
            f"idle {idle_seconds:g} s, {calls} calls, {history} history rows)",
            "before: the figures the README gave earlier; peer: fixed figures recorded once for another desktop "
            "phone, not measured here."]
