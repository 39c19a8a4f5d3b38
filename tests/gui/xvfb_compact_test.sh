#!/usr/bin/env bash
# Compact mode and the hotkey without a notification area, under openbox (which lets a program
# move its window partly off the screen): a double click on the LCD leaves only the display and
# the tape line, dragged up the read-out docks at the top edge at -25 and comes loose when
# pulled down, a second double click gives the whole calculator back in place; with no tray to
# come back from, Ctrl+1 minimises the calculator and restores it.
# Usage: xvfb_compact_test.sh BUILD_DIR SOURCE_DIR (TESSARO_SHOTS=DIR keeps the screenshots)
set -euo pipefail
build=$1
src=$2
source "$src/scripts/xvfb-session.sh"

start_calculator "$build" || exit 1
top_left() { xwininfo -id "$calc" | sed -n 's/.*Absolute upper-left [XY]: *//p' | paste -sd, -; }
# Waits for the window's top-left to be the one given; says where it is then.
moves_to() { settles_on "$1" top_left; }
# Whether the window (or the frame the window manager put it in) takes the pointer at x, y.
frame=$(($(xwininfo -tree -id "$calc" | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')))
takes() {
  xdotool mousemove "$1" "$2"
  local w
  w=$(xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p')
  [ "$w" = "$calc" ] || [ "$w" = "$frame" ] && echo ours || echo passes
}
drag() { # from x, y by steps of dx, dy, n times
  local x=$1 y=$2
  xdotool mousemove "$x" "$y" mousedown 1
  for _ in $(seq "$5"); do
    x=$((x + $3))
    y=$((y + $4))
    xdotool mousemove "$x" "$y"
    sleep 0.05
  done
  xdotool mouseup 1
}

eval "$(xdotool getwindowgeometry --shell "$calc")"
wx=$X
wy=$Y
check "the calculator starts at (255, 221)" "$wx,$wy" "255,221"
check "the keypad is the calculator's" "$(takes $((wx + 200)) $((wy + 300)))" ours

xdotool mousemove $((wx + 200)) $((wy + 70)) click --repeat 2 --delay 80 1
check "in compact mode the keypad lets the pointer through" "$(settles_on passes takes $((wx + 200)) $((wy + 300)))" passes
check "the tape line stays" "$(takes $((wx + 200)) $((wy + 124)))" ours
check "the LCD stays" "$(takes $((wx + 200)) $((wy + 70)))" ours
check "the skin's corner above the LCD is gone" "$(settles_on passes takes $((wx + 30)) $((wy + 10)))" passes
import -window root -crop "432x180+$((wx - 10))+$((wy - 10))" +repage "$work/compact.png"

# Up by the LCD until the window's top passes -10: it snaps to -25.
drag $((wx + 100)) $((wy + 70)) 0 -20 12
check "dragged up, the read-out docks at the top edge" "$(moves_to "$wx,-25")" "$wx,-25"
import -window root -crop "432x120+$((wx - 10))+0" +repage "$work/compact-docked.png"
# Docked, 20 pixels down is not enough; 30 pulls it loose, 30 pixels from the top. Whether it
# stayed is asked only once a key typed after the drag shows on the LCD: the program has then
# handled the drag's every event.
lcd_cell() { import -window root -crop "21x48+$((wx + 34 + 334))+$((-25 + 43 + 11))" +repage "$work/cell.png"; }
lcd_cell
mv "$work/cell.png" "$work/cell-before.png"
lcd_changed() {
  lcd_cell
  [ "$(rmse "$work/cell.png" "$work/cell-before.png")" != 0 ]
}
drag $((wx + 100)) 45 0 10 2
xdotool key 7
check "a key after the drag reaches the calculator" "$(wait_for lcd_changed && echo yes)" yes
check "pulled 20 down it stays docked" "$(top_left)" "$wx,-25"
drag $((wx + 100)) 45 0 10 3
check "pulled 30 down it comes loose at 30" "$(moves_to "$wx,30")" "$wx,30"

xdotool mousemove $((wx + 200)) $((30 + 70)) click --repeat 2 --delay 80 1
check "a second double click gives the keypad back" "$(settles_on ours takes $((wx + 200)) $((30 + 300)))" ours
check "where the window stands" "$(top_left)" "$wx,30"

# openbox has no notification area: hidden, the calculator could not be found again.
xdotool key ctrl+1
iconic() { xprop -id "$calc" WM_STATE | grep -q 'Iconic'; }
check "without a tray Ctrl+1 minimises it" "$(wait_for iconic && echo yes)" yes
xdotool key ctrl+1
restored() { managed "$calc" && viewable "$calc"; }
check "and Ctrl+1 restores it" "$(wait_for restored && echo yes)" yes

finish "compact mode"
