# Sourced by the scripts that need a real X display: starts Xvfb on a free display number with
# openbox (icewm, which has a notification area, with XVFB_WM=icewm; none with XVFB_NO_WM=1), in
# a work folder that is removed at exit together with every process in `pids`. Sets DISPLAY,
# `work` and `pids`; `start_calculator` starts the program on it.
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  # The folder goes only once nobody writes into it any more (a program under the sanitizers
  # takes its time to end).
  for _ in $(seq 50); do
    local alive=0
    for p in "${pids[@]}"; do kill -0 "$p" 2>/dev/null && alive=1; done
    [ "$alive" -eq 0 ] && break
    sleep 0.1
  done
  for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null || true; done
  rm -rf "$work" 2>/dev/null || { sleep 0.5; rm -rf "$work"; }
}
trap cleanup EXIT

# A home and a session bus of their own, as every desktop session has. Without a bus, each Qt
# program showing a window forks a child from a thread to look for one, and under the address
# sanitizer that child can hang on the allocator's lock, with the window never painted.
export HOME="$work/home"
mkdir -p "$HOME"
if [ -z "${TESSARO_OWN_BUS:-}" ]; then
  { read -r bus_address && read -r bus_pid; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
  export DBUS_SESSION_BUS_ADDRESS="$bus_address"
  pids+=("$bus_pid")
fi

display=${XVFB_FIRST_DISPLAY:-60}
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=":$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
if [ "${XVFB_NO_WM:-0}" = 1 ]; then
  :
elif [ "${XVFB_WM:-openbox}" = icewm ]; then
  # A home of its own: icewm keeps its preferences there.
  mkdir -p "$work/icewm-home"
  HOME="$work/icewm-home" icewm >"$work/icewm.log" 2>&1 &
  pids+=($!)
  # Ready once its notification area is there.
  tray_up=no
  for _ in $(seq 200); do
    xwininfo -root -tree 2>/dev/null | grep -q '"SystemTray"' && { tray_up=yes; break; }
    sleep 0.1
  done
  [ "$tray_up" = yes ] || { echo "icewm's notification area did not appear:"; cat "$work/icewm.log"; }
else
  openbox >"$work/openbox.log" 2>&1 &
  pids+=($!)
  sleep 0.5
fi

# For test scripts: `check WHAT GOT EXPECTED` reports one check and counts the failures;
# `finish WHAT` ends the script with them, keeping the screenshots in $TESSARO_SHOTS if set.
failures=0
check() {
  if [ "$2" = "$3" ]; then echo "ok: $1"; else echo "FAIL: $1 (got $2, expected $3)"; failures=$((failures + 1)); fi
}
# `rmse A B`: the normalised RMSE of two pictures (compare exits 1 when they differ at all).
rmse() {
  { compare -metric RMSE "$1" "$2" null: 2>&1 || true; } | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p'
}
finish() {
  if [ -n "${TESSARO_SHOTS:-}" ]; then cp "$work"/*.png "$TESSARO_SHOTS"/ 2>/dev/null || true; fi
  if [ "$failures" -ne 0 ]; then
    echo "$failures failed"
    exit 1
  fi
  echo "all $1 checks passed"
}

# Starts the calculator of BUILD_DIR with a configuration folder of its own and its output in
# "$work/tessaro.log"; sets `calc` to its window. Fails when no window shows within 10 s.
start_calculator() {
  export XDG_CONFIG_HOME="$work/config"
  mkdir -p "$XDG_CONFIG_HOME"
  "$1/bin/tessaro" >"$work/tessaro.log" 2>&1 &
  pids+=($!)
  calc=""
  for _ in $(seq 100); do
    calc=$(xdotool search --onlyvisible --name '^Tessaro$' 2>/dev/null | head -n 1) && [ -n "$calc" ] && return 0
    sleep 0.1
  done
  return 1
}

# Starts a sound server of its own with a null sink and records its monitor, 8-bit mono at
# 22050 Hz, into "$work/voice.raw": what the calculator says. Sets `recorder` to the recording's
# process.
start_sound_server() {
  export XDG_RUNTIME_DIR="$work/runtime"
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --load="module-null-sink sink_name=tessaro_null" \
    --load="module-native-protocol-unix" >"$work/pulse.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
  parec -d tessaro_null.monitor --format=u8 --rate=22050 --channels=1 --raw --latency-msec=20 \
    >"$work/voice.raw" 2>/dev/null &
  recorder=$!
  pids+=($recorder)
}
