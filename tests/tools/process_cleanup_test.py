"""Nothing a test starts outlives it: tools/test/reap.py names and stops what a run left
behind and fails it, and the harness's Process ends its whole process group."""
import os
import subprocess
import sys
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
REAP = os.path.join(ROOT, "tools", "test", "reap.py")
sys.path.insert(0, os.path.join(ROOT, "tests", "support"))
from harness import Process, group_alive, wait_for  # noqa: E402


def reap(script):
    return subprocess.run([REAP, "bash", "-c", script], capture_output=True, text=True, timeout=60)


class Reap(unittest.TestCase):
    def test_leftovers_fail_the_run_and_are_stopped(self):
        # The orphan writes its PID, so the test can see it has gone afterwards.
        run = reap("(exec -a kivo-leftover-probe sleep 300 & echo $! ) ; exit 0")
        self.assertEqual(run.returncode, 1, run.stderr)
        pid = int(run.stdout.split()[0])
        self.assertIn(f"left behind by a test: {pid} kivo-leftover-probe 300", run.stderr)
        self.assertFalse(os.path.exists(f"/proc/{pid}"), "the leftover still runs")

    def test_a_run_stopped_from_outside_still_stops_what_it_started(self):
        # As a CI timeout or a closed terminal would: the signal goes to the runner, not the tests.
        run = subprocess.Popen([REAP, "bash", "-c", "(exec -a kivo-stopped-probe sleep 300 & echo $!); exec sleep 300"],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        pid = int(run.stdout.readline())
        run.terminate()
        _, err = run.communicate(timeout=60)
        self.assertEqual(run.returncode, 128 + 15, err)
        self.assertIn(f"left behind by a test: {pid} kivo-stopped-probe 300", err)
        self.assertFalse(os.path.exists(f"/proc/{pid}"), "the test's process outlived the stopped run")

    def test_leftovers_are_stopped_when_nobody_reads_the_report(self):
        # Stopping a whole run at once takes the `tee` that shows its output with it.
        run = subprocess.Popen([REAP, "bash", "-c", "(exec -a kivo-unread-probe sleep 300 & echo $!); exit 0"],
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        run.stderr.close()
        pid = int(run.stdout.readline())
        self.assertEqual(run.wait(timeout=60), 1)
        self.assertFalse(os.path.exists(f"/proc/{pid}"), "the leftover outlived a report nobody read")

    def test_exit_status_passes_through(self):
        for script, status in [("exit 0", 0), ("exit 3", 3), ("(sleep 0.2 &); exit 0", 0), ("kill -TERM $$", 128 + 15)]:
            with self.subTest(script):
                run = reap(script)
                self.assertEqual(run.returncode, status, run.stderr)
                self.assertNotIn("left behind", run.stderr)


class ProcessGroups(unittest.TestCase):
    def test_end_stops_the_children_too(self):
        for grace in (5.0, 0):
            with self.subTest(grace=grace):
                proc = Process(["bash", "-c", "sleep 300 & sleep 300 & echo started; wait"], stdout=subprocess.PIPE,
                               text=True)
                self.assertEqual(proc.stdout.readline().strip(), "started")
                proc.end(grace=grace)
                self.assertTrue(wait_for(lambda: not group_alive(proc.pid), timeout=10), "a child outlived end()")


if __name__ == "__main__":
    unittest.main(verbosity=2)
