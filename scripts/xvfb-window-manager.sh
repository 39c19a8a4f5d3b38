# Sourced after scripts/xvfb-session.sh started Xvfb with XVFB_NO_WM=1: `start_window_manager
# NAME` starts openbox, icewm, metacity, xfwm4, fluxbox or twm on $DISPLAY and returns once it
# manages windows (the root's _NET_SUPPORTING_WM_CHECK names a live window; twm, which sets none,
# once it has selected the root's substructure redirect). Fails after 20 s.
start_window_manager() {
  local wm=$1
  mkdir -p "$work/wm-home"
  case "$wm" in
    openbox) openbox >"$work/wm.log" 2>&1 & ;;
    icewm) HOME="$work/wm-home" icewm >"$work/wm.log" 2>&1 & ;;
    metacity) HOME="$work/wm-home" metacity --replace --compositor=none >"$work/wm.log" 2>&1 & ;;
    xfwm4) HOME="$work/wm-home" xfwm4 --replace --compositor=off >"$work/wm.log" 2>&1 & ;;
    fluxbox) HOME="$work/wm-home" fluxbox >"$work/wm.log" 2>&1 & ;;
    twm) twm >"$work/wm.log" 2>&1 & ;;
    *) echo "unknown window manager $wm"; return 1 ;;
  esac
  pids+=($!)
  local check
  for _ in $(seq 200); do
    if [ "$wm" = twm ]; then
      xwininfo -root -children 2>/dev/null | grep -q '[1-9][0-9]* child' && return 0
    else
      check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')
      [ -n "$check" ] && xprop -id "$check" _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 && return 0
    fi
    sleep 0.1
  done
  echo "$wm did not come up:"
  cat "$work/wm.log"
  return 1
}
