#!/usr/bin/env bash
# Runs every test of a build the way CI does, in two runs:
#  - everything but media tests, under Xvfb, on a private D-Bus session with a throwaway keyring;
#  - media tests (label "media") in a network namespace that has only loopback, so ICE never
#    touches a real interface.
# Both run under tools/test/reap.py: a process a test leaves running when it ends is named
# ("left behind by a test: ..."), stopped, and fails the run.
# Ends with one summary line "tests: N passed, N failed, N skipped"; skipped tests are named
# above it, since a skip is never a pass. Exits non-zero when anything failed.
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
shift || true
jobs=${KIVO_TEST_JOBS:-$(nproc)}
log=$(mktemp -d)
# The tests' temporary files go to a folder of this run's, removed when it ends: what a killed
# program leaves there (its throwaway folders, cached recordings) does not pile up in /tmp.
scratch=$(mktemp -d -t kivo-tests-XXXXXX)
trap 'rm -rf "$log" "$scratch"' EXIT
export TMPDIR=$scratch
export QT_QPA_PLATFORM_PLUGIN_PATH=${QT_QPA_PLATFORM_PLUGIN_PATH:-}
export KIVO_SOURCE_DIR=$root KIVO_BUILD_DIR=$build

"$root/tools/test/reap.py" "$root/tools/test/with-display.py" \
  dbus-run-session -- "$root/tools/test/with-keyring.sh" \
  ctest --test-dir "$build" -LE media --output-on-failure -j "$jobs" "$@" 2>&1 | tee "$log/main.txt"
rc1=${PIPESTATUS[0]}

rc2=0
if ctest --test-dir "$build" -N -L media "$@" 2>/dev/null | grep -q 'Total Tests: [1-9]'; then
  args=""
  [ $# -gt 0 ] && args=$(printf '%q ' "$@")
  # The arguments go through a second shell: quote each so a regex like "a|b" stays one argument.
  "$root/tools/test/reap.py" unshare -n bash -c "ip link set lo up && $(printf %q "$root/tools/test/with-display.py") \
    dbus-run-session -- ctest --test-dir $(printf %q "$build") -L media --output-on-failure -j 2 $args" 2>&1 | tee "$log/media.txt"
  rc2=${PIPESTATUS[0]}
fi

"$root/tools/test/summarize-ctest.sh" "$rc1" "$log/main.txt" "$rc2" "$log/media.txt"
