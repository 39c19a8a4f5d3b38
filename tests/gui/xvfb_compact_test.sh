#!/usr/bin/env bash
# Compact mode under a real window manager (openbox by default; icewm and metacity keep every
# window on the screen, xfwm4 does not): a double click on the LCD shrinks the window to the
# display and the tape line, the display staying where it was; dragged by the LCD, the read-out
# docks at each edge of the screen and comes loose when pulled 30 pixels away; let go, it stays;
# a second double click gives the whole calculator back in place. With COMPACT_MONITORS=2 the
# 2560-pixel screen is two RandR monitors: the read-out crosses the inner edge and docks only at
# the outer ones. Under openbox, with no tray, Ctrl+1 minimises the calculator and restores it.
# Usage: xvfb_compact_test.sh BUILD_DIR SOURCE_DIR [WINDOW_MANAGER] (TESSARO_SHOTS=DIR keeps the
# screenshots)
set -euo pipefail
build=$1
src=$2
wm=${3:-openbox}
monitors=${COMPACT_MONITORS:-1}
W=1280
H=1024
[ "$monitors" = 2 ] && W=2560
export XVFB_SCREEN="${W}x${H}x24" XVFB_WM=$wm
source "$src/scripts/xvfb-session.sh"
if [ "$monitors" = 2 ]; then
  # Once a client stays connected (the window manager): the server forgets them when it resets.
  # The screen's one output goes to the left monitor, or it would be a third, whole-wide one.
  xrandr --setmonitor left 1280/338x1024/270+0+0 screen
  xrandr --setmonitor right 1280/338x1024/270+1280+0 none
  check "two monitors" "$(xrandr --listmonitors | sed -n 's/^Monitors: //p')" 2
fi

start_calculator "$build" || exit 1
geometry() { xwininfo -id "$calc" | sed -n 's/.*\(Absolute upper-left [XY]\|Width\|Height\): *//p' | paste -sd, -; }
top_left() { geometry | cut -d, -f1,2; }
# Waits for the window's top-left (or whole geometry) to be the one given; says where it is then.
moves_to() {
  if [ "$(echo "$1" | tr -cd , | wc -c)" = 3 ]; then settles_on "$1" geometry; else settles_on "$1" top_left; fi
}
# Whether the window (or the frame the window manager put it in) takes the pointer at x, y.
# A window manager that does not reparent leaves the root as the parent: then there is no frame.
frame=$(($(xwininfo -tree -id "$calc" | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')))
[ "$frame" = "$(($(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')))" ] && frame=none
takes() {
  xdotool mousemove "$1" "$2"
  local w
  w=$(xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p')
  [ "$w" = "$calc" ] || [ "$w" = "$frame" ] && echo ours || echo passes
}
# Drags from x, y by steps of dx, dy, n times, then lets go. The pointer stops at the screen's
# edges.
drag() {
  local x=$1 y=$2
  xdotool mousemove "$x" "$y" mousedown 1
  for _ in $(seq "$5"); do
    x=$((x + $3 < 0 ? 0 : x + $3))
    y=$((y + $4 < 0 ? 0 : y + $4))
    xdotool mousemove "$x" "$y"
    sleep 0.05
  done
  xdotool mouseup 1
}
# The read-out's grip: a point of its LCD, 100 across and 30 down from the LCD's corner.
grip_x() { echo $(($(top_left | cut -d, -f1) + 114)); }
grip_y() { echo $(($(top_left | cut -d, -f2) + 48)); }
shot() { import -window root "$work/compact-$wm-$1.png"; }
# The LCD's last cell, which shows the digit typed last. A digit typed after a drag shows there
# only once the program has handled the drag's every event: then a window that stayed has stayed.
lcd_cell() {
  local x y
  IFS=, read -r x y < <(top_left)
  import -window root -crop "21x48+$((x + 348))+$((y + 29))" +repage "$1"
}
# Run in this shell, not in $(...): the digit alternates, so that each one changes the cell.
digit=1
check_drag_handled() {
  lcd_cell "$work/cell-before.png"
  digit=$((3 - digit))
  xdotool key "$digit"
  cell_changed() { lcd_cell "$work/cell.png" && [ "$(rmse "$work/cell.png" "$work/cell-before.png")" != 0 ]; }
  local handled=no
  wait_for cell_changed && handled=yes
  check "$1" "$handled" yes
}

# The window manager places the window where it likes; the checks count from there.
wait_for viewable "$calc"
IFS=, read -r wx wy ww wh < <(geometry)
check "the whole calculator is 520 x 539" "$ww,$wh" "520,539"
check "the keypad is the calculator's" "$(settles_on ours takes $((wx + 200)) $((wy + 300)))" ours

xdotool mousemove $((wx + 200)) $((wy + 70)) click --repeat 2 --delay 80 1
check "compact, the window is the read-out, where it stood" "$(moves_to "$((wx + 20)),$((wy + 25)),388,112")" \
  "$((wx + 20)),$((wy + 25)),388,112"
check "in compact mode the keypad lets the pointer through" "$(settles_on passes takes $((wx + 200)) $((wy + 300)))" passes
check "the tape line stays" "$(settles_on ours takes $((wx + 200)) $((wy + 124)))" ours
check "the LCD stays" "$(settles_on ours takes $((wx + 200)) $((wy + 70)))" ours
check "the skin's corner above the LCD is gone" "$(settles_on passes takes $((wx + 30)) $((wy + 10)))" passes
shot compact

# Each edge: dragged against it the read-out docks; pulled 20 pixels away it stays; 30 pull it
# loose. The numbers are the whole calculator's edge rules moved by the read-out's corner
# (20, 25): top 0 and 55, left 0 and 50, right W - 388 and W - 420, bottom H - 91 (the tape line
# 21 pixels below the screen) and H - 115.
x=$(top_left | cut -d, -f1)
drag "$(grip_x)" "$(grip_y)" 0 -40 $(((wy + 25) / 40 + 2))
check "$wm: dragged up, the read-out docks at the top" "$(moves_to "$x,0")" "$x,0"
shot top
drag "$(grip_x)" "$(grip_y)" 0 10 2
check_drag_handled "a key after the drag reaches the calculator"
check "$wm: pulled 20 down it stays at the top" "$(top_left)" "$x,0"
drag "$(grip_x)" "$(grip_y)" 0 10 3
check "$wm: pulled 30 down it comes loose at 55" "$(moves_to "$x,55")" "$x,55"

drag "$(grip_x)" "$(grip_y)" -40 0 $((x / 40 + 2))
check "$wm: dragged left, it docks at the left edge" "$(moves_to "0,55")" "0,55"
shot left
drag "$(grip_x)" "$(grip_y)" 10 0 2
check_drag_handled "a key after the drag reaches the calculator"
check "$wm: pulled 20 right it stays at the left" "$(top_left)" "0,55"
drag "$(grip_x)" "$(grip_y)" 10 0 3
check "$wm: pulled 30 right it comes loose at 50" "$(moves_to "50,55")" "50,55"

if [ "$monitors" = 2 ]; then
  # Across the inner edge at 1280 without a stop: the first dock is the desktop's right edge.
  drag "$(grip_x)" "$(grip_y)" 40 0 28
  check "$wm: across the inner edge the read-out moves on" "$(moves_to "1170,55")" "1170,55"
fi
drag "$(grip_x)" "$(grip_y)" 40 0 $(((W - 50) / 40 + 2))
check "$wm: dragged right, it docks at the right edge" "$(moves_to "$((W - 388)),55")" "$((W - 388)),55"
shot right
drag "$(grip_x)" "$(grip_y)" -10 0 2
check_drag_handled "a key after the drag reaches the calculator"
check "$wm: pulled 20 left it stays at the right" "$(top_left)" "$((W - 388)),55"
drag "$(grip_x)" "$(grip_y)" -10 0 3
check "$wm: pulled 30 left it comes loose at W - 420" "$(moves_to "$((W - 420)),55")" "$((W - 420)),55"

# Window managers that keep windows on the screen hold the read-out inside their work area (above
# icewm's task bar): docked there, it touches its bottom with the tape line in view.
bottom=$((H - 91))
loose=$((H - 115))
case "$wm" in
  icewm | metacity)
    area_bottom=$(xprop -root _NET_WORKAREA | sed -n 's/.*= *[0-9]*, *\([0-9]*\), *[0-9]*, *\([0-9]*\).*/\1 + \2/p')
    inside=$(($area_bottom - 112))
    bottom=$((bottom < inside ? bottom : inside))
    loose=$((loose < inside ? loose : inside))
    ;;
esac
drag "$(grip_x)" "$(grip_y)" 0 40 $((H / 40 + 2))
check "$wm: dragged down, it docks at the bottom" "$(moves_to "$((W - 420)),$bottom")" "$((W - 420)),$bottom"
shot bottom
drag "$(grip_x)" "$(grip_y)" 0 -10 2
check_drag_handled "a key after the drag reaches the calculator"
check "$wm: pulled 20 up it stays at the bottom" "$(top_left)" "$((W - 420)),$bottom"
drag "$(grip_x)" "$(grip_y)" 0 -10 3
check "$wm: pulled 30 up it comes loose at H - 115" "$(moves_to "$((W - 420)),$loose")" "$((W - 420)),$loose"

if [ "$monitors" = 2 ]; then
  drag "$(grip_x)" "$(grip_y)" -40 0 $((W / 40 + 2))
  check "$wm: back across both monitors to the left edge" "$(moves_to "0,$((H - 115))")" "0,$((H - 115))"
fi

# Let go in the middle, it stays; the second double click brings the whole calculator back
# around the read-out.
drag "$(grip_x)" "$(grip_y)" -20 -40 12
IFS=, read -r cx cy < <(top_left)
check_drag_handled "a key after letting go reaches the calculator"
check "$wm: let go, the read-out stays" "$(top_left)" "$cx,$cy"
xdotool mousemove $((cx + 180)) $((cy + 45)) click --repeat 2 --delay 80 1
check "$wm: the whole calculator comes back in place" "$(moves_to "$((cx - 20)),$((cy - 25)),520,539")" \
  "$((cx - 20)),$((cy - 25)),520,539"
check "a second double click gives the keypad back" "$(settles_on ours takes $((cx + 180)) $((cy + 275)))" ours
shot whole

if [ "$wm" = openbox ] && [ "$monitors" = 1 ]; then
  # openbox has no notification area: hidden, the calculator could not be found again.
  xdotool key ctrl+1
  iconic() { xprop -id "$calc" WM_STATE | grep -q 'Iconic'; }
  check "without a tray Ctrl+1 minimises it" "$(wait_for iconic && echo yes)" yes
  xdotool key ctrl+1
  restored() { managed "$calc" && viewable "$calc"; }
  restored=no
  wait_for restored && restored=yes
  check "and Ctrl+1 restores it" "$restored" yes
fi

finish "compact mode under $wm"
