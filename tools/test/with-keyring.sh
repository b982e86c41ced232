#!/usr/bin/env bash
# Runs a command with a throwaway, unlocked Secret Service keyring on the current (private)
# session bus.  Use as: dbus-run-session -- tools/test/with-keyring.sh CMD...
set -euo pipefail
export XDG_DATA_HOME=$(mktemp -d) XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
if command -v gnome-keyring-daemon >/dev/null; then
  eval "$(printf 'kivo-test' | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)"
  export GNOME_KEYRING_CONTROL
fi
set +e
"$@"
rc=$?
[ -n "${GNOME_KEYRING_PID:-}" ] && kill "$GNOME_KEYRING_PID" 2>/dev/null
rm -rf "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
exit $rc
