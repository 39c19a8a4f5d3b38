#!/usr/bin/env bash
# The tray and the hotkey of the real program under a window manager with a notification area
# (icewm): Ctrl+1 puts the calculator away and brings it back, Num Lock on or off; Alt+1 is no
# hotkey; the skin's tray button hides it and a click on the tray icon shows it, on top again;
# closing the help window while it is away does not end it; "关闭计算器" in the tray menu ends
# the program without the exit question.
# Usage: xvfb_tray_test.sh BUILD_DIR SOURCE_DIR (TESSARO_SHOTS=DIR keeps the screenshots)
set -euo pipefail
build=$1
src=$2
XVFB_WM=icewm
source "$src/scripts/xvfb-session.sh"

start_calculator "$build" || exit 1
program=${pids[-1]}
state() { xwininfo -id "$calc" | grep -q IsViewable && echo shown || echo hidden; }
# Waits for the window to be shown or hidden; says which it is then.
becomes() { settles_on "$1" state; }
kept_above_off_taskbar() {
  local s
  s=$(xprop -id "$calc" _NET_WM_STATE)
  echo "$s" | grep -q _NET_WM_STATE_ABOVE && echo "$s" | grep -q _NET_WM_STATE_SKIP_TASKBAR && echo yes || echo no
}
# The program's small windows: the tray icon, and the tray menu while it is open.
small_windows() {
  for w in $(xdotool search --onlyvisible --class '^tessaro$' 2>/dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$w")"
    [ "$WIDTH" -le "$1" ] && [ "$HEIGHT" -le "$1" ] && echo "$w $X $Y $WIDTH $HEIGHT"
  done
  return 0
}
click_centre() { # window line of small_windows, button
  read -r _ x y w h <<<"$1"
  xdotool mousemove $((x + w / 2)) $((y + h / 2)) click "$2"
}

tray=""
tray_shown() { tray=$(small_windows 64 | head -n 1) && [ -n "$tray" ]; }
wait_for tray_shown || true
check "the tray icon is in the notification area" "$([ -n "$tray" ] && echo yes)" yes
[ -n "$tray" ] || finish tray
read -r _ tx ty tw th <<<"$tray"
import -window root -crop "${tw}x${th}+$tx+$ty" +repage "$work/tray.png"
convert "$src/resources/icons/tessaro-256.png" -background '#d4d0c8' -flatten -resize "${tw}x${th}!" "$work/icon.png"
rmse=$({ compare -metric RMSE "$work/tray.png" "$work/icon.png" null: 2>&1 || true; } | sed -n 's/.*(\([0-9.e-]*\)).*/\1/p')
check "the tray icon shows the calculator's icon (RMSE $rmse)" "$(awk -v r="$rmse" 'BEGIN { print (r < 0.2) ? "close" : "far" }')" close
check "the window starts above the others and off the taskbar" "$(kept_above_off_taskbar)" yes

xdotool key ctrl+1
check "Ctrl+1 hides the calculator" "$(becomes hidden)" hidden
xdotool key ctrl+1
check "Ctrl+1 shows it again" "$(becomes shown)" shown
check "shown again, it is above the others and off the taskbar again" "$(settles_on yes kept_above_off_taskbar)" yes

xdotool key Num_Lock
check "Num Lock is on" "$(xset q | grep -o 'Num Lock: *on' | tr -s ' ')" "Num Lock: on"
xdotool key ctrl+1
check "with Num Lock on, Ctrl+1 hides it" "$(becomes hidden)" hidden
xdotool key ctrl+1
check "with Num Lock on, Ctrl+1 shows it" "$(becomes shown)" shown
xdotool key Num_Lock

# Had Alt+1 hidden it, the Ctrl+1 after it would show it again.
xdotool key alt+1 ctrl+1
check "Alt+1 does nothing" "$(becomes hidden)" hidden
click_centre "$tray" 1
check "a click on the tray icon shows it" "$(becomes shown)" shown
check "shown from the tray, it is above the others" "$(settles_on yes kept_above_off_taskbar)" yes

eval "$(xdotool getwindowgeometry --shell "$calc")"
xdotool mousemove $((X + 219)) $((Y + 27)) click 1
check "the tray button on the skin hides it" "$(becomes hidden)" hidden
click_centre "$tray" 1
check "and the tray icon brings it back" "$(becomes shown)" shown

# Put away beside the help window, the program outlives the help window's close.
xdotool windowactivate --sync "$calc" key F1
help=""
help_shown() { help=$(xdotool search --onlyvisible --name '^Tessaro$' | grep -vx "$calc" | head -n 1) && [ -n "$help" ]; }
wait_for help_shown || true
xdotool key ctrl+1
check "with the help window open, Ctrl+1 hides the calculator" "$(becomes hidden)" hidden
xdotool windowactivate --sync "$help" key alt+F4
help_gone() { ! viewable "$help"; }
wait_for help_gone || true
xdotool key ctrl+1
check "closing the help window leaves it in the tray" "$(becomes shown)" shown

# The tray menu: "显示计算器" above "关闭计算器".
click_centre "$tray" 3
menu=""
menu_shown() { menu=$(small_windows 200 | grep -v "^${tray%% *} " | head -n 1) && [ -n "$menu" ]; }
wait_for menu_shown || true
check "the right button opens the tray menu" "$([ -n "$menu" ] && echo yes)" yes
if [ -n "$menu" ]; then
  read -r _ mx my mw mh <<<"$menu"
  import -window root -crop "$((mw + 40))x$((mh + 40))+$((mx - 20))+$((my - 20))" +repage "$work/tray-menu.png"
  xdotool mousemove $((mx + mw / 2)) $((my + mh * 3 / 4)) click 1
fi
program_ended() { ! kill -0 "$program"; }
ended=$(wait_for program_ended && echo yes || echo no)
check "\"关闭计算器\" in the tray menu ends the program without the exit question" "$ended" yes

finish "tray"
