# Sourced after scripts/xvfb-session.sh: a sound server of the test's own, PulseAudio or
# PipeWire (with its PulseAudio server and WirePlumber, as Debian's GNOME runs them), each with
# a null sink "tessaro_null" as the default output, recorded 8-bit mono at 22050 Hz by parec.
#   start_voice_server pulse|pipewire   starts it (again, after stop_voice_server)
#   stop_voice_server                   ends it, the recording with it
#   record FILE                         records the null sink's monitor into FILE; sets `recorder`
#   voice_session KIND BUILD            the server, its recording in "$work/voice.raw" and the
#                                       calculator of BUILD, which has the keyboard focus
# Fails when the server or its sink does not come up within 10 s.
server_pids=()

start_voice_server() {
  server_kind=$1
  if [ "$server_kind" = pulse ]; then
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --load="module-null-sink sink_name=tessaro_null" \
      --load="module-native-protocol-unix" >>"$work/pulse.log" 2>&1 &
    server_pids=($!)
  else
    # Each keeps its state under the test's own home and runtime folder.
    pipewire >>"$work/pipewire.log" 2>&1 &
    server_pids=($!)
    # The session manager gives up when PipeWire is not there yet.
    for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] && break; sleep 0.05; done
    wireplumber >>"$work/wireplumber.log" 2>&1 &
    server_pids+=($!)
    pipewire-pulse >>"$work/pipewire-pulse.log" 2>&1 &
    server_pids+=($!)
  fi
  pids+=("${server_pids[@]}")
  local up=no
  for _ in $(seq 100); do pactl info >/dev/null 2>&1 && { up=yes; break; }; sleep 0.1; done
  [ "$up" = yes ] || { echo "the $server_kind sound server did not start"; return 1; }
  if [ "$server_kind" = pipewire ]; then
    # Refused until the session manager has come up.
    for _ in $(seq 100); do
      pactl load-module module-null-sink sink_name=tessaro_null >/dev/null 2>>"$work/pactl.log" && break
      sleep 0.1
    done
  fi
  up=no
  for _ in $(seq 100); do
    pactl list short sinks 2>/dev/null | grep -q tessaro_null && { up=yes; break; }
    sleep 0.1
  done
  [ "$up" = yes ] || { echo "the null sink did not appear under $server_kind"; return 1; }
  for _ in $(seq 100); do
    pactl set-default-sink tessaro_null 2>>"$work/pactl.log" &&
      pactl info | grep -q "^Default Sink: tessaro_null$" && return 0
    sleep 0.1
  done
  echo "the null sink did not become the default output under $server_kind"
  pactl info
  tail -5 "$work/pactl.log" "$work"/wireplumber.log
  return 1
}

stop_voice_server() {
  local p
  for p in "${server_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${server_pids[@]}"; do
    for _ in $(seq 100); do kill -0 "$p" 2>/dev/null || break; sleep 0.05; done
    kill -9 "$p" 2>/dev/null || true
  done
  # The recording ends with its server.
  for _ in $(seq 100); do kill -0 "${recorder:-0}" 2>/dev/null || break; sleep 0.05; done
  server_pids=()
}

record() {
  parec -d tessaro_null.monitor --format=u8 --rate=22050 --channels=1 --raw --latency-msec=20 \
    >"$1" 2>>"$work/parec.log" &
  recorder=$!
  pids+=("$recorder")
  # Recording once the first samples arrive.
  for _ in $(seq 100); do [ -s "$1" ] && break; sleep 0.05; done
}

voice_session() {
  start_voice_server "$1" || exit 1
  record "$work/voice.raw"
  start_calculator "$2" || exit 1
  calculator_focused() { [ "$(xdotool getwindowfocus)" = "$calc" ]; }
  wait_for calculator_focused || true
}
