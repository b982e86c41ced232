# The desktop services Kivo needs, started for one run of scripts/run when the machine has
# none (a server, a container, a fresh install without a desktop session). Sourced by
# scripts/run; each function leaves what it started in the array `pids` and says what it did
# on stderr.

# A session bus of the run's own: the keyring and the sound server are reached over it.
start_private_bus() { # DIR
  local dir=$1 address pid
  mkdir -p "$dir"
  { read -r address && read -r pid; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 \
    --address="unix:dir=$dir" 2>/dev/null)
  [ -n "${address:-}" ] || { echo "run: could not start a D-Bus session bus" >&2; return 1; }
  export DBUS_SESSION_BUS_ADDRESS=$address
  pids+=("$pid")
}

# Whether a Secret Service answers on the session bus.
secret_service_answers() {
  dbus-send --session --print-reply --reply-timeout=10000 --dest=org.freedesktop.secrets \
    /org/freedesktop/secrets org.freedesktop.DBus.Properties.Get \
    string:org.freedesktop.Secret.Service string:Collections >/dev/null 2>&1
}

# An unlocked keyring that lives in DIR and goes with it: the run's sign-in is kept there.
start_throwaway_keyring() { # DIR
  local dir=$1 owner
  mkdir -p "$dir" && chmod 700 "$dir"
  # The daemon creates and unlocks its "login" keyring under XDG_DATA_HOME: here only its own.
  eval "$(printf 'kivo-run' | XDG_DATA_HOME=$dir XDG_RUNTIME_DIR=$dir gnome-keyring-daemon --unlock \
    --components=secrets 2>/dev/null)"
  export GNOME_KEYRING_CONTROL
  # It takes its bus name a moment after --unlock returns; a call made before that would have
  # the bus start a second, locked daemon.
  for _ in $(seq 100); do
    owner=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
      string:org.freedesktop.secrets 2>/dev/null || true)
    case "$owner" in *"boolean true"*) break ;; esac
    sleep 0.05
  done
  secret_service_answers || { echo "run: the throwaway keyring does not answer" >&2; return 1; }
  # It prints no process id: the bus knows it.
  owner=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.GetConnectionUnixProcessID string:org.freedesktop.secrets 2>/dev/null || true)
  owner=${owner##*uint32 }
  [ -n "$owner" ] && pids+=("$owner")
}

# A sound server of the run's own: a speaker that plays into nothing (Kivo's output; what it
# plays can be recorded from its monitor) and a microphone that plays a steady tone, so the
# far end of a call hears Kivo without a sound card.
start_private_sound() { # DIR TONE_HZ
  local dir=$1 hz=$2
  mkdir -p "$dir" && chmod 700 "$dir"
  export PULSE_SERVER="unix:$dir/native"
  HOME=$dir XDG_RUNTIME_DIR=$dir XDG_CONFIG_HOME=$dir/config pulseaudio --daemonize=no --exit-idle-time=-1 \
    --disallow-exit -n --log-target=file:"$dir/pulseaudio.log" \
    --load="module-native-protocol-unix socket=$dir/native auth-anonymous=1" \
    --load="module-null-sink sink_name=kivo_speaker sink_properties=device.description=Speaker" \
    --load="module-sine-source source_name=kivo_microphone frequency=$hz" \
    >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.05; done
  pactl info >/dev/null 2>&1 || { echo "run: the private sound server did not start ($dir/pulseaudio.log)" >&2; return 1; }
  pactl set-default-sink kivo_speaker && pactl set-default-source kivo_microphone
}
