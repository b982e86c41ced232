#!/usr/bin/env bash
# Starts the test registrar in the foreground on loopback, for trying a line by hand:
#   tools/test/kamailio/start.sh [DIR]
# Ports: WS_PORT (default 18080), WSS_PORT (18443), UDP_PORT (15060). DIR (default a new temp
# folder) receives the generated config, a self-signed certificate for localhost/127.0.0.1
# (trust it with kivoctl's --ca-file DIR/cert.pem) and the runtime files. Users: alice/alicepw,
# bob/bobpw, carol/carolpw; "blocked" is always refused with 403.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=${1:-$(mktemp -d)}
mkdir -p "$dir/run"
ws=${WS_PORT:-18080} wss=${WSS_PORT:-18443} udp=${UDP_PORT:-15060}
if [ ! -f "$dir/cert.pem" ]; then
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=localhost" \
    -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" -keyout "$dir/key.pem" -out "$dir/cert.pem" 2>/dev/null
fi
fill() { sed -e "s|@WS_PORT@|$ws|g" -e "s|@WSS_PORT@|$wss|g" -e "s|@UDP_PORT@|$udp|g" -e "s|@CERT_DIR@|$dir|g" "$1"; }
fill "$here/kamailio.cfg.in" > "$dir/kamailio.cfg"
fill "$here/tls.cfg.in" > "$dir/tls.cfg"
echo "kamailio: ws://127.0.0.1:$ws wss://localhost:$wss udp 127.0.0.1:$udp (files in $dir)" >&2
exec kamailio -f "$dir/kamailio.cfg" -DD -E -m 64 -M 8 -Y "$dir/run" -P "$dir/run/kamailio.pid"
