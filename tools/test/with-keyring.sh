#!/usr/bin/env bash
# Runs a command with a throwaway, unlocked Secret Service keyring on the current (private)
# session bus.  Use as: dbus-run-session -- tools/test/with-keyring.sh CMD...
# Without the keyring the command still runs, so the other tests give their results, but the
# run fails: the tests of secrets would otherwise be measuring a machine that lacks one.
set -euo pipefail
export XDG_DATA_HOME=$(mktemp -d) XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
keyring=""
if ! command -v gnome-keyring-daemon >/dev/null; then
  keyring="gnome-keyring-daemon is not installed (scripts/setup installs it)"
else
  eval "$(printf 'kivo-test' | gnome-keyring-daemon --unlock --components=secrets 2>/dev/null)"
  export GNOME_KEYRING_CONTROL
  # The unlocked daemon takes its bus name a moment after --unlock returns; a call made before
  # that would have the bus start a second, locked one.
  for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
      string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true' && break
    sleep 0.05
  done
  dbus-send --session --print-reply --reply-timeout=10000 --dest=org.freedesktop.secrets \
    /org/freedesktop/secrets org.freedesktop.DBus.Properties.Get \
    string:org.freedesktop.Secret.Service string:Collections >/dev/null 2>&1 ||
    keyring="the Secret Service of gnome-keyring-daemon does not answer on the session bus"
fi
[ -z "$keyring" ] || echo "with-keyring: $keyring" >&2
set +e
"$@"
rc=$?
[ -n "${GNOME_KEYRING_PID:-}" ] && kill "$GNOME_KEYRING_PID" 2>/dev/null
rm -rf "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
if [ -n "$keyring" ]; then
  echo "with-keyring: failing the run: $keyring" >&2
  [ $rc -ne 0 ] || rc=1
fi
exit $rc
