#!/usr/bin/python3
"""A program a test started that dies of a crash is told with where its threads were; a program
that ends normally, or is stopped, is not taken for a crash.

A crash seen once in a hundred runs (at the app's exit, on CI) can only be mended from what the
failing run printed."""
import os
import signal
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import Process  # noqa: E402

PYTHON = "/usr/bin/python3"
# The first frames are in the program's own code: a core read by gdb names them.
CRASH = "import ctypes; ctypes.string_at(0)"


def core_files_land_in_the_working_folder():
    with open("/proc/sys/kernel/core_pattern") as f:
        pattern = f.read().strip()
    return not pattern.startswith("|") and "/" not in pattern


class CrashStack(unittest.TestCase):
    def run_once(self, code, cores=True, stop=False):
        with tempfile.TemporaryDirectory() as folder:
            proc = Process([PYTHON, "-c", code], cores_in=os.path.join(folder, "cores") if cores else None,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if stop:
                proc.send_signal(signal.SIGTERM)
            proc.wait(timeout=60)
            return proc.returncode, proc.crash_stack()

    def test_only_a_crash_is_told(self):
        for what, code, stop in [("a normal exit", "pass", False),
                                 ("an exit with a failure", "raise SystemExit(3)", False),
                                 ("a stop by SIGTERM", "import time; time.sleep(60)", True)]:
            with self.subTest(what):
                code, stack = self.run_once(code, stop=stop)
                self.assertEqual(stack, "", f"return code {code}")

    def test_a_crash_tells_where_the_threads_were(self):
        code, stack = self.run_once(CRASH)
        self.assertEqual(code, -signal.SIGSEGV)
        self.assertIn(f"{PYTHON} died of SIGSEGV", stack)
        if core_files_land_in_the_working_folder():
            self.assertRegex(stack, r"\n#0 ", "no frame read from the core file:\n" + stack)
        else:
            self.assertIn("it left no core file (kernel.core_pattern:", stack)

    def test_a_crash_without_a_core_folder_says_why_there_is_no_stack(self):
        code, stack = self.run_once(CRASH, cores=False)
        self.assertEqual(code, -signal.SIGSEGV)
        self.assertIn(f"{PYTHON} died of SIGSEGV; it left no core file", stack)


if __name__ == "__main__":
    unittest.main()
