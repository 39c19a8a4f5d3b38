# Sourced by the scripts that need a real X display: starts Xvfb on a display number it picks
# itself, with openbox (or XVFB_WM=icewm|metacity|xfwm4|fluxbox|twm; none with XVFB_NO_WM=1),
# in a work folder that is removed at exit together with every process in `pids`. Sets DISPLAY,
# `work` and `pids`; `start_calculator` starts the program on it. Everything waits for a fact
# (a display number given, a window manager that manages, a window shown) with a deadline,
# never for a fixed time.
work=$(mktemp -d)
pids=()
# `cleanup [STATUS]`: STATUS is the script's exit status, $? unless given (a trap of a script's
# own that ends in cleanup passes the status it was called with).
cleanup() {
  local status=${1:-$?}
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
  # A failed test's whole folder (logs, recordings, screenshots) is kept where asked.
  if [ "$status" -ne 0 ] && [ -n "${TESSARO_KEEP_FAILED:-}" ]; then
    mkdir -p "$TESSARO_KEEP_FAILED"
    cp -r "$work" "$TESSARO_KEEP_FAILED/$(basename "$0" .sh)-$$" 2>/dev/null || true
  fi
  rm -rf "$work" 2>/dev/null || { sleep 0.5; rm -rf "$work"; }
}
trap cleanup EXIT

# `wait_for [-t SECONDS] COMMAND [ARG]...` runs COMMAND (quietly) until it succeeds, and fails
# once SECONDS (TESSARO_WAIT_S, 30 unless set) have passed. The deadline is there for a broken
# program: a slow one, under the sanitizers on a busy machine, must still make it.
wait_for() {
  local seconds=${TESSARO_WAIT_S:-30}
  if [ "$1" = -t ]; then
    seconds=$2
    shift 2
  fi
  local deadline=$((${EPOCHREALTIME//[!0-9]/} + seconds * 1000000))
  until "$@" >/dev/null 2>&1; do
    [ "${EPOCHREALTIME//[!0-9]/}" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}
# `settles_on [-t SECONDS] EXPECTED COMMAND [ARG]...` prints COMMAND's output once it is
# EXPECTED, or the last one when the deadline passes: for `check` on a state that changes.
settles_on() {
  local limit=()
  if [ "$1" = -t ]; then
    limit=(-t "$2")
    shift 2
  fi
  local expected=$1
  shift
  settled_output=""
  wait_for "${limit[@]}" output_is "$expected" "$@" || true
  printf '%s\n' "$settled_output"
}
output_is() {
  local expected=$1
  shift
  settled_output=$("$@" 2>/dev/null) || true
  [ "$settled_output" = "$expected" ]
}

# Facts of the X server. `selection_owned NAME`: a client owns the selection NAME (a
# notification area owns _NET_SYSTEM_TRAY_S0).
selection_owned() {
  python3 - "$1" <<'EOF'
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XGetSelectionOwner.restype = ctypes.c_ulong
x.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
d = x.XOpenDisplay(None)
sys.exit(0 if d and x.XGetSelectionOwner(d, x.XInternAtom(d, sys.argv[1].encode(), 0)) else 1)
EOF
}
# Someone has selected SubstructureRedirect on the root: a window manager manages new windows.
root_redirected() {
  xwininfo -root -events 2>/dev/null | sed -n '/Someone wants/,/Do not propagate/p' | grep -qw SubstructureRedirect
}
# The root's _NET_SUPPORTING_WM_CHECK names a window that names itself: the window manager that
# set it is alive (its window goes with it).
wm_check_live() {
  local w
  w=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
  [ -n "$w" ] && xprop -id "$w" _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id # $w\$"
}
# `viewable WINDOW`: the window is mapped and all its ancestors are.
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }
# `managed WINDOW`: the window manager has taken the window on (ICCCM WM_STATE Normal).
managed() { xprop -id "$1" WM_STATE 2>/dev/null | grep -q 'window state: Normal'; }

# A home and a session bus of their own, as every desktop session has. Without a bus, each Qt
# program showing a window forks a child from a thread to look for one, and under the address
# sanitizer that child can hang on the allocator's lock, with the window never painted.
export HOME="$work/home"
mkdir -p "$HOME"
# And a runtime and a temporary folder: sound clients, terminals and editors leave their
# sockets and fallback folders there, gone with the session, not in /tmp.
export XDG_RUNTIME_DIR="$work/runtime" TMPDIR="$work/tmp"
mkdir -p "$XDG_RUNTIME_DIR" "$TMPDIR"
chmod 700 "$XDG_RUNTIME_DIR"
if [ -z "${TESSARO_OWN_BUS:-}" ]; then
  { read -r bus_address && read -r bus_pid; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
  export DBUS_SESSION_BUS_ADDRESS="$bus_address"
  pids+=("$bus_pid")
fi

# The server writes the number of the display it could lock once it takes connections, so
# sessions started together never race for one. -noreset: by default the server resets when
# its last client leaves, and a client connecting during the reset is refused ("Can't open
# display").
Xvfb -displayfd 3 -noreset -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp \
  3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
pids+=("$xvfb_pid")
display_given() { grep -qx '[0-9][0-9]*' "$work/display" || ! kill -0 "$xvfb_pid"; }
if ! wait_for display_given || ! grep -qx '[0-9][0-9]*' "$work/display"; then
  echo "Xvfb gave no display:"
  cat "$work/xvfb.log"
  exit 1
fi
export DISPLAY=":$(cat "$work/display")"
# The tests tap keys through XTEST; on a busy machine the release can come later than the
# server's auto-repeat delay, which then types the key a second time.
xset r off

# The window manager, ready once it manages windows: it has selected the root's redirection,
# and (all but twm, which predates the EWMH) its _NET_SUPPORTING_WM_CHECK names a live window;
# icewm's notification area owns the tray selection. Started again once if it dies or never
# gets there, then the session fails with its log.
wm=""
[ "${XVFB_NO_WM:-0}" = 1 ] || wm=${XVFB_WM:-openbox}
wm_command() {
  case $1 in
    openbox | metacity | fluxbox | twm | icewm) echo "$1" ;;
    xfwm4) echo "xfwm4 --compositor=off" ;;
    *) return 1 ;;
  esac
}
wm_ready() {
  root_redirected || return 1
  [ "$wm" = twm ] || wm_check_live || return 1
  [ "$wm" != icewm ] || selection_owned _NET_SYSTEM_TRAY_S0
}
wm_ready_or_gone() { ! kill -0 "$wm_pid" || wm_ready; }
if [ -n "$wm" ]; then
  wm_command "$wm" >/dev/null || {
    echo "XVFB_WM=$wm: not one of openbox, icewm, metacity, xfwm4, fluxbox, twm"
    exit 1
  }
  # A home of its own: some keep their preferences there.
  mkdir -p "$work/wm-home"
  wm_up=no
  for attempt in 1 2; do
    echo "--- start $attempt" >>"$work/$wm.log"
    # shellcheck disable=SC2046 # the command's words
    HOME="$work/wm-home" $(wm_command "$wm") >>"$work/$wm.log" 2>&1 &
    wm_pid=$!
    pids+=("$wm_pid")
    wait_for wm_ready_or_gone && kill -0 "$wm_pid" 2>/dev/null && wm_ready && {
      wm_up=yes
      break
    }
    kill "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
  done
  if [ "$wm_up" != yes ]; then
    echo "the window manager $wm did not come up, twice:"
    cat "$work/$wm.log"
    exit 1
  fi
fi

# `give_up_after SECONDS`: the script fails by itself once SECONDS have passed, before the test
# runner's timeout kills it with nothing said and nothing kept; `on_give_up`, if the script
# defines it, prints what it knows first. Keep SECONDS well inside the runner's timeout.
give_up_after() {
  give_up_s=$1
  local script=$$
  (sleep "$give_up_s" && kill -TERM "$script") >/dev/null 2>&1 &
  pids+=($!)
  trap 'echo "FAIL: still running after $give_up_s s"; declare -F on_give_up >/dev/null && on_give_up; exit 1' TERM
}

# For test scripts: `check WHAT GOT EXPECTED` reports one check and counts the failures;
# `finish WHAT` ends the script with them, keeping the screenshots in $TESSARO_SHOTS if set.
# Any script that fails leaves its whole folder in $TESSARO_KEEP_FAILED if set.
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
# "$work/tessaro.log"; sets `calc` to its window. Returns once the window shows, is managed by
# the window manager, and has its icon: the icon is set last of the work after the first paint
# (tray, hotkey, key controls), so the program is then painted and answers keys. Fails with
# the program's log when it ends before that or the deadline passes.
start_calculator() {
  export XDG_CONFIG_HOME="$work/config"
  mkdir -p "$XDG_CONFIG_HOME"
  "$1/bin/tessaro" >"$work/tessaro.log" 2>&1 &
  pids+=($!)
  calculator_pid=$!
  calc=""
  wait_for -t "${TESSARO_START_S:-60}" calculator_ready_or_gone
  kill -0 "$calculator_pid" 2>/dev/null && calculator_ready && return 0
  if kill -0 "$calculator_pid" 2>/dev/null; then
    echo "the calculator did not start: window '${calc:-none}', managed $(managed "${calc:-0}" && echo yes || echo no)"
  else
    echo "the calculator ended before its window was ready"
  fi
  echo "--- its log:"
  cat "$work/tessaro.log"
  return 1
}
calculator_ready_or_gone() { ! kill -0 "$calculator_pid" || calculator_ready; }
calculator_ready() {
  [ -n "$calc" ] || calc=$(xdotool search --onlyvisible --name '^Tessaro$' 2>/dev/null | head -n 1)
  [ -n "$calc" ] && viewable "$calc" && { [ -z "$wm" ] || managed "$calc"; } &&
    xprop -id "$calc" -len 4 _NET_WM_ICON 2>/dev/null | grep -q '='
}

# Starts a sound server of its own with a null sink and records its monitor, 8-bit mono at
# 22050 Hz, into "$work/voice.raw": what the calculator says. Sets `recorder` to the recording's
# process.
start_sound_server() {
  pulseaudio -n --daemonize=no --exit-idle-time=-1 --load="module-null-sink sink_name=tessaro_null" \
    --load="module-native-protocol-unix" >"$work/pulse.log" 2>&1 &
  pids+=($!)
  wait_for pactl info || {
    echo "the sound server did not start:"
    cat "$work/pulse.log"
    exit 1
  }
  parec -d tessaro_null.monitor --format=u8 --rate=22050 --channels=1 --raw --latency-msec=20 \
    >"$work/voice.raw" 2>/dev/null &
  recorder=$!
  pids+=($recorder)
  # The null sink's monitor gives silence all the time: data means the recording runs.
  wait_for test -s "$work/voice.raw" || {
    echo "the recording did not start"
    exit 1
  }
}
