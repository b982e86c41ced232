#!/usr/bin/env bash
# Kivo's figures in one table (window_cost_bench.py): the first frame, memory and idle CPU signed
# in with no glass choice (the software renderer on a machine without graphics acceleration),
# with glass on and with glass off on the GL path, the connect and ringing screens on either
# renderer, call set-up and answering through the window, memory over calls, section switches
# and what a tour of the sections keeps, the window at rest with and without the call on another
# device, history fetches, the added audio latency and the glass frame, each with the machine's
# load when it was taken, beside the figures before, the peer's fixed figures and the aim. With
# --other 'COMMAND' another program is measured by the same method, in a column of its own.
#   tools/bench/window-cost.sh [build-dir] [--idle-seconds 60] [--calls 20] [--history 1000] [--calls-only]
#                              [--other 'COMMAND']
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build
if [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; then build=$(cd "$1" && pwd); shift; fi

exec /usr/bin/python3 "$root/tools/bench/window_cost_bench.py" --build "$build" "$@"
