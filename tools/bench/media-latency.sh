#!/usr/bin/env bash
# Added latency and CPU of the call media path, on loopback, in a network namespace that has
# only loopback (as the media tests run). Usage: tools/bench/media-latency.sh [build-dir] [args]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
shift || true
exec unshare -n bash -c 'ip link set lo up && exec "$0" "$@"' "$build/bin/kivo-media-bench" "$@"
