"""The window-cost report's reading of its benchmarks' output and its table, on output as the
benchmarks print it."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "bench"))
import bench_report  # noqa: E402

MEDIA = """Media path on loopback: onset of 1 kHz bursts at the sender's meter -> onset at the receiver's
meter (after jitter buffer and decoder; a sound card's own buffers come on top).

codec  jitter ms    median      min      max      n CPU/leg (1 core)
OPUS   20           22.5ms   20.1ms   30.0ms     24             3.0%
OPUS   40           40.2ms   38.0ms   45.1ms     24             3.1%
PCMU   40           36.4ms   35.0ms   39.9ms     24             1.2%
PCMA   40         failed: no bursts measured
"""

GLASS = """glass on : 300 frames, 48 panels, 1200x800: mean 9.10 ms, median 8.90 ms, p95 12.00 ms, max 20.00 ms (109.9 fps)
glass off: 300 frames, 48 panels, 1200x800: mean 3.00 ms, median 2.95 ms, p95 4.00 ms, max 6.00 ms (333.3 fps)
"""


class Reading(unittest.TestCase):
    def test_benchmark_output(self):
        cases = [
            # other jitter sizes and a failed codec are left out
            (bench_report.media_latency, MEDIA, {"added audio latency, Opus": 40.2, "added audio latency, PCMU": 36.4}),
            (bench_report.media_latency, "", {}),
            (bench_report.glass_frames, GLASS, {"glass frame, glass on (median)": 8.9,
                                                "glass frame, glass off (median)": 2.95}),
            (bench_report.glass_frames, "kivo-glass-bench: software rendering: glass is not drawn\n", {}),
        ]
        for read, text, expected in cases:
            with self.subTest(read=read.__name__, text=text[:20]):
                self.assertEqual(read(text), expected)

    def test_what_it_reads_lands_in_rows_of_the_table(self):
        read = {**bench_report.media_latency(MEDIA), **bench_report.glass_frames(GLASS)}
        self.assertLessEqual(set(read), bench_report.KEYS)


class Table(unittest.TestCase):
    def row(self, lines, key):
        found = [l for l in lines if l.startswith(key + " ")]
        self.assertEqual(len(found), 1, lines)
        return found[0].split("  ")

    def cells(self, lines, key):
        return [c.strip() for c in self.row(lines, key) if c.strip()]

    def test_rows(self):
        lines = bench_report.table({"resident memory, idle, glass on": 240.04, "history first-page fetches": 1,
                                    "first frame, software renderer": 1234, "GL driver mapped, software": "none",
                                    "answer (Enter) to active at caller": None, "something new": 7},
                                   {"resident memory, idle, glass on": "17.10", "something new": "3.00"})
        self.assertEqual(lines[0].split(), ["figure", "Kivo", "load", "before", "peer", "aim"])
        cases = [
            # measured, with the load as it was taken, its before, the peer's figure and the aim
            ("resident memory, idle, glass on", ["240.0 MiB", "17.10", "269.3 MiB", "248.4 MiB", "<= 186.3"]),
            ("first frame, software renderer", ["1 234 ms", "438 ms", "<= 150"]),
            ("GL driver mapped, software", ["none", "none", "none"]),
            # not measured: said so, not left out
            ("answer (Enter) to active at caller", ["n/a", "115 ms", "<= 300"]),
            ("private memory, idle, glass off, GL", ["n/a", "80.6 MiB", "81.7 MiB"]),
            # a figure without a row of its own still shows, with its load
            ("something new", ["7", "3.00"]),
        ]
        for key, expected in cases:
            with self.subTest(key):
                self.assertEqual(self.cells(lines, key)[1:], expected)
        self.assertEqual(len(lines), 1 + len(bench_report.ROWS) + 1)

    def test_another_program_measured_stands_in_a_column_of_its_own(self):
        lines = bench_report.table({"private memory, idle, no glass choice": 40.0, "other: private memory": 20.5,
                                    "other: idle CPU": 0.25})
        self.assertEqual(lines[0].split(), ["figure", "Kivo", "load", "before", "peer", "other", "aim"])
        self.assertEqual(self.cells(lines, "private memory, idle, no glass choice")[1:],
                         ["40.0 MiB", "100.1 MiB", "81.7 MiB", "20.5 MiB", "<= 40.9"])
        self.assertEqual(self.cells(lines, "idle CPU, focused, no glass choice")[1:], ["n/a", "1.3 % core", "0.2 % core", "<= 1"])
        self.assertFalse([l for l in lines if l.startswith("other:")], "the other program's figures are not rows")

    def test_the_kivo_column_lines_up_under_its_heading(self):
        # a wide value widens the column for every row
        lines = bench_report.table({"first frame, software renderer": 123456789})
        edge = lines[0].index("Kivo") + len("Kivo")
        for line in lines[1:]:
            with self.subTest(line):
                self.assertNotEqual(line[edge - 1], " ")
                self.assertIn(line[edge:edge + 1], ("", " "))


if __name__ == "__main__":
    unittest.main()
