#!/usr/bin/env bash
# The window's cost in one run (window_cost_bench.py: memory, idle CPU and frames, the ringing screen, the
# first frame with the software renderer, answering, memory over calls, history fetches), then
# the added audio latency at the default 40 ms buffer and the glass frame from their own
# benchmarks. Prints the machine's cores and load with the figures.
#   tools/bench/window-cost.sh [build-dir] [--idle-seconds 60] [--calls 20] [--history 1000]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then build=$(cd "$1" && pwd); shift; fi

/usr/bin/python3 "$root/tools/bench/window_cost_bench.py" --build "$build" "$@"
echo
echo "Added audio latency (40 ms jitter buffer; aim <= 60 ms for every codec):"
"$root/tools/bench/media-latency.sh" "$build" --jitter 40 | sed 's/^/  /'
echo
echo "Glass frame (aim <= 16.7 ms with glass on):"
xvfb-run -a -s '-screen 0 1400x900x24' "$build/bin/kivo-glass-bench" | sed 's/^/  /'
