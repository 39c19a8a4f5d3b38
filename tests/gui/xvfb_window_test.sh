#!/usr/bin/env bash
# What the offscreen platform cannot show, under a real X server with a window manager: the
# window is cut to the calculator's outline (a click beside it reaches the window behind), it
# stays on top of a window that is raised, it shows the released skin, and it speaks.
# Usage: xvfb_window_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
src=$2
source "$src/scripts/xvfb-session.sh"

# A plain window behind the calculator, covering the screen.
xmessage -geometry 1000x740+0+0 -name behind "behind" >/dev/null 2>&1 &
pids+=($!)
behind_shown() {
  behind=$(xdotool search --onlyvisible --name '^behind$' | head -n 1)
  [ -n "$behind" ] && managed "$behind"
}
wait_for behind_shown || { echo "FAIL: the window behind did not appear"; exit 1; }

start_sound_server

start_calculator "$build" || exit 1
eval "$(xdotool getwindowgeometry --shell "$calc")"
wx=$X
wy=$Y

# The window manager puts the calculator into a frame window; the pointer finds the frame.
frame=$(xwininfo -tree -id "$calc" | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')
frame=$((frame))
under() { # "calc" when the calculator (or its frame) is under the pointer at x, y
  xdotool mousemove "$1" "$2"
  local w
  w=$(xdotool getmouselocation --shell | sed -n 's/^WINDOW=//p')
  if [ "$w" = "$calc" ] || [ "$w" = "$frame" ]; then echo calc; else echo "other($w)"; fi
}

inside=$(under $((wx + 200)) $((wy + 300)))
check "a point on the keypad belongs to the calculator" "$inside" calc
beside=$(under $((wx + 480)) $((wy + 200)))
check "a point beside the outline, inside the window's rectangle, is not the calculator's" \
  "$([ "$beside" != calc ] && echo passes)" "passes"
corner=$(under $((wx + 1)) $((wy + 1)))
check "the rounded corner lets the pointer through" "$([ "$corner" != calc ] && echo passes)" "passes"

# Raise the window behind: once it is the active one, the calculator is still on top.
xdotool windowactivate --sync "$behind" 2>/dev/null || xdotool windowraise "$behind"
active_is_behind() { [ "$(xdotool getactivewindow)" = "$behind" ]; }
wait_for active_is_behind || true
check "the calculator stays above a raised window" "$(settles_on calc under $((wx + 200)) $((wy + 300)))" calc
state=$(xprop -id "$calc" _NET_WM_STATE)
check "the window asks to stay above and off the taskbar" \
  "$(echo "$state" | grep -q _NET_WM_STATE_ABOVE && echo "$state" | grep -q _NET_WM_STATE_SKIP_TASKBAR && echo yes)" "yes"

# The keypad on screen is the released skin (the LCD and tape line show live text).
# Polled: the key under the pointer before was lit, and goes dark once the pointer leaves.
xdotool mousemove 5 760
convert "$src/resources/skin/MAIN_UP.jpg" -crop 432x290+0+140 +repage "$work/skin.png"
keypad_released() {
  import -window root -crop "432x290+$wx+$((wy + 140))" "$work/shot.png"
  rmse=$(rmse "$work/shot.png" "$work/skin.png")
  awk -v r="$rmse" 'BEGIN { exit !(r < 0.02) }'
}
wait_for keypad_released || true
check "the keypad shows the released skin (RMSE $rmse)" "$(awk -v r="$rmse" 'BEGIN { print (r < 0.02) ? "close" : "far" }')" "close"

# A click on a key reaches the engine: 7 × 6 = on the LCD.
click() { xdotool mousemove $((wx + $1)) $((wy + $2)) click 1; }
click 184 197; click 313 236; click 270 236; click 356 295
cells=("0 D2" "1 D4")
cell_rmse=()
lcd_shows_42() { # polled until both cells show their glyph
  local k glyph all=0
  import -window root -crop "361x59+$((wx + 34))+$((wy + 43))" +repage "$work/lcd.png"
  for cell in "${cells[@]}"; do
    read -r k glyph <<<"$cell"
    convert "$work/lcd.png" -crop "21x48+$((334 - 25 * k))+11" +repage "$work/cell$k.png"
    convert "$src/resources/glyphs/$glyph.bmp" "$work/glyph$k.png"
    cell_rmse[k]=$(rmse "$work/cell$k.png" "$work/glyph$k.png")
    awk -v r="${cell_rmse[k]}" 'BEGIN { exit !(r < 0.02) }' || all=1
  done
  return "$all"
}
wait_for lcd_shows_42 || true
for cell in "${cells[@]}"; do
  read -r k glyph <<<"$cell"
  r=${cell_rmse[k]}
  check "7 x 6 = shows glyph $glyph in cell $k (RMSE $r)" "$(awk -v r="$r" 'BEGIN { print (r < 0.02) ? "same" : "differs" }')" "same"
done

# The help window has no taskbar button either.
xdotool key F1
help=""
help_shown() { help=$(xdotool search --onlyvisible --name '^Tessaro$' | grep -vx "$calc" | head -n 1) && [ -n "$help" ]; }
wait_for help_shown || true
check "the help window shows" "$([ -n "$help" ] && echo yes)" yes
check "the help window asks to stay off the taskbar" \
  "$(xprop -id "${help:-0}" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_SKIP_TASKBAR && echo yes)" yes

check "the program gives no warning about its threads" "$(grep -c 'main() thread' "$work/tessaro.log")" 0

# Start-up does work on two threads: every start must reach its first paint (the time limit is
# for a start that hangs; a slow one makes it).
painted=0
for _ in $(seq 15); do
  TESSARO_REPORT_FIRST_PAINT=1 timeout 60 "$build/bin/tessaro" 2>/dev/null | grep -q '^first-paint-ms' && painted=$((painted + 1))
done
check "the window is painted on each of 15 starts" "$painted" 15

# The keys and the result were spoken: the null sink's monitor heard more than silence.
loud_samples() { od -An -v -tu1 "$work/voice.raw" | tr -s ' ' '\n' | awk '$1 != "" && ($1 > 132 || $1 < 124) { n++ } END { print n + 0 }'; }
heard_enough() { [ "$(loud_samples)" -gt 500 ]; }
wait_for heard_enough || true
kill "$recorder" 2>/dev/null || true
heard=$(loud_samples)
check "the voice is heard ($heard loud samples)" "$([ "$heard" -gt 500 ] && echo yes)" "yes"

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "all window checks passed"
