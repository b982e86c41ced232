#!/usr/bin/env bash
# Call engine benchmark: call set-up time, CPU of one engine during a call, and resident memory
# of kivoctl phone after 1 and after N calls, on loopback in a network namespace that has only
# loopback (as the media tests run).  Usage: tools/bench/call-engine.sh [build-dir] [--calls N] [--seconds S]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
shift || true
exec unshare -n bash -c 'ip link set lo up && exec /usr/bin/python3 "$0" --build "$1" "${@:2}"' \
  "$root/tools/bench/call_engine_bench.py" "$build" "$@"
