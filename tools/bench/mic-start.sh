#!/usr/bin/env bash
# How soon the far end hears a real microphone once the call is up, for the kinds of source a
# sound server offers: its own sine source (float mono 44.1 kHz, handed over 2 s at a time, as
# scripts/run's microphone), the monitor of a null sink with a sine playing into it, and a pipe
# source fed as a sound card would be, a few milliseconds at a time. Each on a private
# PulseAudio, in a network namespace that has only loopback.
#   tools/bench/mic-start.sh [build-dir] [--calls N] [--ring MS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
shift || true
dir=$(mktemp -d)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; rm -rf "$dir"; }
trap cleanup EXIT
export PULSE_SERVER="unix:$dir/native"
HOME=$dir XDG_RUNTIME_DIR=$dir pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n \
  --log-target=file:"$dir/pulseaudio.log" --load="module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
  --load="module-null-sink sink_name=speaker" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 200); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
pactl set-default-sink speaker
pactl load-module module-sine-source source_name=sine frequency=700 >/dev/null
pactl load-module module-null-sink sink_name=feed format=float32le channels=1 rate=44100 >/dev/null
pactl load-module module-sine sink=feed frequency=700 >/dev/null
pactl load-module module-pipe-source source_name=pipe file="$dir/mic.fifo" format=float32le rate=44100 channels=1 >/dev/null
gst-launch-1.0 -q audiotestsrc is-live=true samplesperbuffer=441 freq=700 volume=0.5 \
  ! audio/x-raw,format=F32LE,rate=44100,channels=1 ! filesink location="$dir/mic.fifo" buffer-mode=unbuffered &
pids+=($!)
for source in ${KIVO_MIC_SOURCES:-sine feed.monitor pipe}; do
  echo "== $source"
  pactl set-default-source "$source"
  unshare -n bash -c 'ip link set lo up && exec "$0" "$@"' "$build/bin/kivo-mic-start-bench" "$@" 2>/dev/null
done
