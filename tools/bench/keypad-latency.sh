#!/usr/bin/env bash
# Time from a key press to the keypad sound at the speaker, on a private PulseAudio server whose
# speaker is a null sink; its monitor is offered as a recording device named "capture".
# Usage: tools/bench/keypad-latency.sh [build-dir] [--presses N] [--mode tap|tones]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
shift || true
dir=$(mktemp -d)
mkdir -p "$dir/run" "$dir/home"
chmod 700 "$dir/run"
echo "autospawn = no" > "$dir/client.conf"
export XDG_RUNTIME_DIR=$dir/run HOME=$dir/home PULSE_SERVER=unix:$dir/pulse PULSE_CLIENTCONFIG=$dir/client.conf
pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n --use-pid-file=no \
  --load="module-null-sink sink_name=speakers" \
  --load="module-remap-source master=speakers.monitor source_name=capture" \
  --load="module-native-protocol-unix auth-anonymous=1 socket=$dir/pulse" >"$dir/pulse.log" 2>&1 &
pulse=$!
trap 'kill $pulse 2>/dev/null; wait $pulse 2>/dev/null; rm -rf "$dir"' EXIT
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null
"$build/bin/kivo-keypad-bench" "$@" 2>"$dir/bench.log" || { cat "$dir/bench.log" >&2; exit 1; }
