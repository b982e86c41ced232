#!/usr/bin/env bash
# Start-up time to the first frame and resident memory after 3 s idle, over several runs.
# Usage: tools/bench/startup.sh [build-dir] [runs]     (starts its own Xvfb)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
runs=${2:-5}

if [ -z "${KIVO_BENCH_INNER:-}" ]; then
  export KIVO_BENCH_INNER=1
  out=$(xvfb-run -a -s '-screen 0 1280x800x24' "$0" "$build" "$runs")
  stats() { sort -n | awk '{ v[NR]=$1 } END { printf "min %s, median %s, max %s (%d runs)", v[1], v[int((NR+1)/2)], v[NR], NR }'; }
  echo "first frame (ms): $(cut -d' ' -f1 <<<"$out" | stats)"
  echo "resident memory after 3 s idle (KiB): $(cut -d' ' -f2 <<<"$out" | stats)"
  exit 0
fi

export KIVO_REPORT_STARTUP=1 KIVO_INSTANCE=kivo-bench-$$
export XDG_DATA_HOME=$(mktemp -d) XDG_CONFIG_HOME=$(mktemp -d)
trap 'rm -rf "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"' EXIT
for _ in $(seq "$runs"); do
  err=$(mktemp)
  "$build/bin/kivo" 2>"$err" &
  pid=$!
  for _ in $(seq 200); do grep -q first-frame-ms "$err" && break; sleep 0.05; done
  sleep 3
  rss=$(awk '/VmRSS/ {print $2}' /proc/$pid/status)
  kill $pid; wait $pid 2>/dev/null || true
  echo "$(sed -n 's/.*first-frame-ms=\([0-9]*\).*/\1/p' "$err") $rss"
  rm -f "$err"
done
