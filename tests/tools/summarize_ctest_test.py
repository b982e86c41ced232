"""The test runner's summary: a real ctest run of passing, failing, skipped, disabled and
missing tests, summed up by tools/test/summarize-ctest.sh."""
import os
import subprocess
import tempfile
import textwrap
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SUMMARIZE = os.path.join(ROOT, 'tools', 'test', 'summarize-ctest.sh')
CMAKE = os.environ.get('CMAKE', 'cmake')
CTEST = os.environ.get('CTEST', 'ctest')

PROJECT = textwrap.dedent('''\
    cmake_minimum_required(VERSION 3.25)
    project(summary NONE)
    enable_testing()
    foreach(i RANGE 1 {passing})
      add_test(NAME passes_${{i}} COMMAND true)
    endforeach()
    foreach(i RANGE 1 {failing})
      add_test(NAME fails_${{i}} COMMAND false)
    endforeach()
    # The two ways a skip reaches ctest: an exit status, and GoogleTest's marker in the output.
    add_test(NAME skips_by_status COMMAND sh -c "exit 77")
    set_tests_properties(skips_by_status PROPERTIES SKIP_RETURN_CODE 77)
    add_test(NAME skips_like_gtest COMMAND sh -c "echo '[  SKIPPED ] 1 test'")
    set_tests_properties(skips_like_gtest PROPERTIES SKIP_REGULAR_EXPRESSION "\\\\[  SKIPPED \\\\]")
    add_test(NAME disabled COMMAND true)
    set_tests_properties(disabled PROPERTIES DISABLED TRUE)
    add_test(NAME not_built COMMAND ${{CMAKE_CURRENT_BINARY_DIR}}/never-built)
    ''')


class Summary(unittest.TestCase):
    def ctest_log(self, folder, passing, failing):
        folder = tempfile.mkdtemp(dir=folder)
        src, build = os.path.join(folder, 'src'), os.path.join(folder, 'build')
        os.makedirs(src)
        with open(os.path.join(src, 'CMakeLists.txt'), 'w') as f:
            f.write(PROJECT.format(passing=passing, failing=failing))
        subprocess.run([CMAKE, '-S', src, '-B', build], check=True, capture_output=True)
        run = subprocess.run([CTEST, '--test-dir', build, '-j', '4'], capture_output=True, text=True)
        log = os.path.join(folder, 'log.txt')
        with open(log, 'w') as f:
            f.write(run.stdout + run.stderr)
        return run.returncode, log

    def summarize(self, *runs):
        args = [str(a) for run in runs for a in run]
        done = subprocess.run([SUMMARIZE] + args, capture_output=True, text=True)
        return done.returncode, done.stdout.strip().splitlines()[-1], done.stderr

    def test_skips_are_counted_and_named_apart_from_passes(self):
        with tempfile.TemporaryDirectory() as d:
            rc, line, names = self.summarize(self.ctest_log(d, 3, 2))
        # The missing executable is a failure; the disabled test counts as skipped.
        self.assertEqual(line, 'tests: 3 passed, 3 failed, 3 skipped')
        self.assertNotEqual(rc, 0)
        for name in ('skips_by_status (Skipped)', 'skips_like_gtest (Skipped)', 'disabled (Disabled)'):
            self.assertIn('skipped: ' + name, names)

    def test_runs_add_up(self):
        with tempfile.TemporaryDirectory() as d:
            first, second = self.ctest_log(d, 4, 1), self.ctest_log(d, 2, 1)
            rc, line, _ = self.summarize(first, second)
        self.assertEqual(line, 'tests: 6 passed, 4 failed, 6 skipped')
        self.assertNotEqual(rc, 0)

    def test_a_clean_run_passes_and_a_run_that_broke_without_a_failure_fails(self):
        with tempfile.TemporaryDirectory() as d:
            log = os.path.join(d, 'clean.txt')
            with open(log, 'w') as f:
                f.write('100% tests passed, 0 tests failed out of 7\n\nTotal Test time (real) =   1.00 sec\n')
            self.assertEqual(self.summarize((0, log))[:2], (0, 'tests: 7 passed, 0 failed, 0 skipped'))
            # ctest (or the wrapper around it) gave up before its summary: that is a failure.
            rc, line, why = self.summarize((0, log), (1, os.path.join(d, 'empty.txt')))
        self.assertEqual(line, 'tests: 7 passed, 1 failed, 0 skipped')
        self.assertNotEqual(rc, 0)
        self.assertIn('ended with status 1', why)


if __name__ == '__main__':
    unittest.main()
