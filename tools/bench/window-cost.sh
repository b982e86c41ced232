#!/usr/bin/env bash
# Kivo's figures in one table (window_cost_bench.py): the first frame, memory and idle CPU signed
# in with glass on and off, the ringing screen, call set-up and answering through the window,
# memory over calls, history fetches, the added audio latency and the glass frame, beside the
# README's figures before, the peer's fixed figures and the aim, with the machine's cores and load.
#   tools/bench/window-cost.sh [build-dir] [--idle-seconds 60] [--calls 20] [--history 1000] [--calls-only]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then build=$(cd "$1" && pwd); shift; fi

exec /usr/bin/python3 "$root/tools/bench/window_cost_bench.py" --build "$build" "$@"
