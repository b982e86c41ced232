#!/usr/bin/env bash
# Runs every test of a build the way CI does:
#  1. everything but media tests, under Xvfb, on a private D-Bus session with a throwaway keyring;
#  2. media tests (label "media") in a network namespace that has only loopback, so ICE never
#     touches a real interface.
# Ends with one summary line "tests: N passed, N failed".
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
shift || true
jobs=${KIVO_TEST_JOBS:-$(nproc)}
log=$(mktemp -d)
export QT_QPA_PLATFORM_PLUGIN_PATH=${QT_QPA_PLATFORM_PLUGIN_PATH:-}
export KIVO_SOURCE_DIR=$root KIVO_BUILD_DIR=$build

xvfb-run -a -s '-screen 0 1280x800x24' \
  dbus-run-session -- "$root/tools/test/with-keyring.sh" \
  ctest --test-dir "$build" -LE media --output-on-failure -j "$jobs" "$@" 2>&1 | tee "$log/main.txt"
rc1=${PIPESTATUS[0]}

rc2=0
if ctest --test-dir "$build" -N -L media "$@" 2>/dev/null | grep -q 'Total Tests: [1-9]'; then
  unshare -n bash -c "ip link set lo up && xvfb-run -a -s '-screen 0 1280x800x24' \
    dbus-run-session -- ctest --test-dir '$build' -L media --output-on-failure -j 2 $*" 2>&1 | tee "$log/media.txt"
  rc2=${PIPESTATUS[0]}
fi

passed=0 failed=0
for f in "$log"/*.txt; do
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of' "$f" | tail -n 1)
  [ -n "$line" ] || continue
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
  nfail=$(sed -E 's/.*tests passed, ([0-9]+) tests failed.*/\1/' <<<"$line")
  passed=$((passed + total - nfail))
  failed=$((failed + nfail))
done
rm -rf "$log"
if [ $rc1 -ne 0 ] || [ $rc2 -ne 0 ]; then
  [ $failed -eq 0 ] && failed=1
fi
echo "tests: $passed passed, $failed failed"
[ $failed -eq 0 ]
