#!/usr/bin/python3
"""A child's log read while the child writes keeps every line, in the order written.

Window tests read the app's log many times a second to wait for its own lines; a read must never
let the child write over what the log already holds, or the test takes an old line for the
newest."""
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import process_log, read_log  # noqa: E402

LINES = 20000


class ProcessLogWhileWritten(unittest.TestCase):
    def test_reads_during_the_writes_leave_every_line_in_order(self):
        with tempfile.TemporaryDirectory() as folder:
            log = process_log(os.path.join(folder, "child.log"))
            child = subprocess.Popen([sys.executable, "-c", f"for i in range({LINES}): print(i, flush=True)"],
                                     stdout=log, stderr=log)
            reads = 0
            while child.poll() is None or reads == 0:
                read_log(log)
                reads += 1
            child.wait()
            lines = read_log(log).splitlines()
            log.close()
        wrong = next((at for at, line in enumerate(lines) if line != str(at)), None)
        self.assertIsNone(wrong, f"after {reads} reads during the writes, line {wrong} reads "
                                 f"{lines[wrong] if wrong is not None else ''!r}")
        self.assertEqual(len(lines), LINES)


if __name__ == "__main__":
    unittest.main()
