#!/usr/bin/env bash
# Starts the test registrar in the foreground on loopback:
#   tools/test/kamailio/start-kamailio.sh [--users-from JSON] [--dir DIR] [--relay NG_PORT]
# Users: alice/alicepw, bob/bobpw, carol/carolpw ("blocked" is always refused with 403), plus the
# SIP users of JSON (every "sip" object with "username" and "password"; their wssUrl ports are
# used when given). Ports otherwise: WS_PORT (default 18080), WSS_PORT (18443), UDP_PORT (15060).
# DIR (default a new temp folder) receives the generated config, a self-signed certificate for
# localhost/127.0.0.1 (trust it with kivoctl's --ca-file DIR/cert.pem) and the runtime files.
# --relay: calls' media goes through the rtpengine whose control (ng) port is NG_PORT.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
users_from="" dir="" relay=""
while [ $# -gt 0 ]; do
  case "$1" in
    --users-from) users_from=$2; shift 2 ;;
    --dir) dir=$2; shift 2 ;;
    --relay) relay=$2; shift 2 ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
  esac
done
dir=${dir:-$(mktemp -d)}
mkdir -p "$dir/run"
ws=${WS_PORT:-18080} wss=${WSS_PORT:-18443} udp=${UDP_PORT:-15060}
extra=""
if [ -n "$users_from" ]; then
  extra=$(/usr/bin/python3 "$here/users_from_json.py" "$users_from" 2>"$dir/users.err")
  while IFS='=' read -r key port; do
    case "$key" in WS_PORT) ws=$port ;; WSS_PORT) wss=$port ;; esac
  done < <(grep -E '^WSS?_PORT=' "$dir/users.err" || true)
  grep -v -E '^WSS?_PORT=' "$dir/users.err" >&2 || true
fi
if [ ! -f "$dir/cert.pem" ]; then
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=localhost" \
    -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" -keyout "$dir/key.pem" -out "$dir/cert.pem" 2>/dev/null
fi
fill() {
  sed -e "s|@WS_PORT@|$ws|g" -e "s|@WSS_PORT@|$wss|g" -e "s|@UDP_PORT@|$udp|g" -e "s|@CERT_DIR@|$dir|g" -e "s|@RELAY_PORT@|${relay:-0}|g" "$1" |
    EXTRA="$extra" /usr/bin/python3 -c 'import os,sys; sys.stdout.write(sys.stdin.read().replace("@EXTRA_USERS@", os.environ["EXTRA"]))'
}
fill "$here/kamailio.cfg.in" > "$dir/kamailio.cfg"
fill "$here/tls.cfg.in" > "$dir/tls.cfg"
echo "kamailio: ws://127.0.0.1:$ws wss://localhost:$wss udp 127.0.0.1:$udp (files in $dir)" >&2
defines=()
[ -n "$relay" ] && defines=(-A WITH_RELAY)
exec kamailio -f "$dir/kamailio.cfg" "${defines[@]}" -DD -E -m 64 -M 8 -Y "$dir/run" -P "$dir/run/kamailio.pid"
