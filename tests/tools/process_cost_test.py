"""The window-cost report measures any program as it measures Kivo (process_cost.py): here a
stand-in that is no phone, a Python program that fills memory of its own and starts a child that
fills more, then sleeps."""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "bench"))
import process_cost  # noqa: E402

# 40 MiB in the program and 24 MiB in its child, written so that the pages are its own.
STAND_IN = """
import subprocess, sys, time
mine = bytearray(b"x" * (40 << 20))
child = subprocess.Popen([sys.executable, "-c", "import time; b = bytearray(b'y' * (24 << 20)); time.sleep(120)"])
time.sleep(120)
"""


class MeasureProgram(unittest.TestCase):
    def test_memory_and_cpu_of_the_whole_process_tree(self):
        measured = process_cost.measure_program([sys.executable, "-c", STAND_IN], dict(os.environ), 3, 1)
        self.assertIsNotNone(measured, "the stand-in ended before it was measured")
        private, resident, cpu = measured
        self.assertGreaterEqual(private, 64, "the program's and its child's own memory")
        self.assertLess(private, 64 + 40)
        self.assertGreaterEqual(resident, private)
        self.assertLess(cpu, 50, "it sleeps")

    def test_a_program_that_ends_at_once_is_not_measured(self):
        self.assertIsNone(process_cost.measure_program([sys.executable, "-c", "pass"], dict(os.environ), 1, 1))

    def test_the_program_and_its_children_are_ended(self):
        def stand_ins():
            found = set()
            for p in os.listdir("/proc"):
                try:
                    with open(f"/proc/{p}/cmdline", "rb") as f:
                        if b"time.sleep(120)" in f.read():
                            found.add(p)
                except OSError:
                    pass
            return found
        before = stand_ins()
        process_cost.measure_program([sys.executable, "-c", STAND_IN], dict(os.environ), 2, 0.2)
        self.assertEqual(stand_ins() - before, set())


if __name__ == "__main__":
    unittest.main()
