#!/usr/bin/env bash
# The four tools of the calculator on a real X server with a window manager, where focus, the
# pointer leaving a control and a second window matter: the formula panel with the clipboard,
# Enter and its error box; the constants table on π's right button, hidden when the pointer
# leaves it; the unit window beside the calculator; the income tax panel and its stored base.
# Every dialog is answered, and one nobody expected fails the test.
# Usage: xvfb_panels_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
src=$2
source "$src/scripts/xvfb-session.sh"

start_calculator "$build" || { echo "FAIL: the calculator window did not appear"; cat "$work/tessaro.log"; exit 1; }
xdotool windowactivate --sync "$calc" 2>/dev/null || true
eval "$(xdotool getwindowgeometry --shell "$calc")"
wx=$X
wy=$Y

# Polls a command until it succeeds, for up to 5 s.
eventually() {
  for _ in $(seq 50); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}
click() { xdotool mousemove $((wx + $1)) $((wy + $2)) click "${3:-1}"; sleep 0.2; }
menu() { # the LCD's menu, walked with the arrow keys past the greyed output forms
  click 200 70 3
  for _ in $(seq "$1"); do xdotool key Down; sleep 0.05; done
  xdotool key Return
  sleep 0.4
}
# The LCD shows TEXT (digits only), right-aligned, glyph by glyph.
lcd_is() {
  local text=$1 n=${#1} k r
  import -window root -crop "361x59+$((wx + 34))+$((wy + 43))" +repage "$work/lcd.png"
  for ((k = 0; k < n; k++)); do
    convert "$work/lcd.png" -crop "21x48+$((334 - 25 * k))+11" +repage "$work/cell.png"
    convert "$src/resources/glyphs/D${text:n-1-k:1}.bmp" "$work/glyph.png"
    r=$(rmse "$work/cell.png" "$work/glyph.png")
    awk -v r="$r" 'BEGIN { exit !(r < 0.02) }' || return 1
  done
}
lcd_shows() { eventually lcd_is "$1" && echo yes || echo no; }
# The colour of one pixel of the screen, at window coordinates.
pixel() {
  import -window root -crop "1x1+$((wx + $1))+$((wy + $2))" +repage -depth 8 txt:- | sed -n '2s/.*#\([0-9A-F]\{6\}\).*/\1/p'
}
table_shown() { [ "$(pixel 300 250)" = FFFFE1 ]; }
table_hidden() { ! table_shown; }
dialog() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true; }
no_dialog() { # fails on any box still open: an unexpected one, or one that was not answered
  local d
  for title in "错误！" "警告" "提示"; do
    d=$(dialog "$title")
    if [ -n "$d" ]; then echo "FAIL: unexpected dialog \"$title\""; failures=$((failures + 1)); xdotool key --window "$d" Return; fi
  done
}
copied_from() { # the text of the edit box at window x, y, through the clipboard
  click "$1" "$2"
  xdotool key ctrl+a ctrl+c
  sleep 0.2
  xclip -o -selection clipboard
}

# The formula panel: the clipboard is pasted into its input box, and Enter calculates there.
printf '2(3)4(5)6' | xclip -selection clipboard
menu 3
xdotool key Return
check "2(3)4(5)6 from the clipboard, Enter: the display shows 720" "$(lcd_shows 720)" yes
no_dialog
xdotool key ctrl+a
xdotool type --delay 30 '(1+2'
xdotool key Return
eventually test -n "$(dialog '错误！')" || true
box=$(dialog "错误！")
check "(1+2 shows the bracket error box" "$([ -n "$box" ] && echo yes)" yes
[ -n "$box" ] && xdotool windowactivate --sync "$box" key Return
eventually test -z "$(dialog '错误！')" || true
check "the error box is answered and gone" "$([ -z "$(dialog '错误！')" ] && echo yes)" yes
check "(1+2 leaves the display as it was" "$(lcd_shows 720)" yes
xdotool type --delay 30 5
sleep 0.3
check "a digit typed while the panel is open does not reach the calculator" "$(lcd_shows 720)" yes
click 366 247 # 关 闭
no_dialog

# The constants table: the right button of π shows it, the pointer leaving it hides it.
click 141 357 3
check "the right button of pi shows the constants table" "$(eventually table_shown && echo yes || echo no)" yes
xdotool mousemove $((wx + 200)) $((wy + 200))
sleep 0.2
xdotool mousemove $((wx + 200)) $((wy + 420))
check "the table hides when the pointer leaves it" "$(eventually table_hidden && echo yes || echo no)" yes
click 141 357 3
xdotool mousemove $((wx + 200)) $((wy + 200))
sleep 0.2
click 235 179 # row 4's value
check "row 4's value enters 299792458" "$(lcd_shows 299792458)" yes
xdotool mousemove $((wx + 200)) $((wy + 420))
sleep 0.3

# The unit window: opened 422 pixels right of the calculator, closed by the next click.
unit_window() { xdotool search --onlyvisible --name "^Tessaro\$" | grep -vx "$calc" | head -n 1 || true; }
unit_closed() { [ -z "$(unit_window)" ]; }
click 248 394
eventually test -n "$(unit_window)" || true
unit=$(unit_window || true)
check "the unit key opens the unit window" "$([ -n "$unit" ] && echo yes)" yes
if [ -n "$unit" ]; then
  eval "$(xdotool getwindowgeometry --shell "$unit" | sed 's/^/U/')"
  check "the unit window stands 422 pixels right of the calculator" "$((UX - wx))" 422
  check "its size is 400 x 398" "${UWIDTH}x$UHEIGHT" 400x398
fi
click 248 394
check "the next click closes it" "$(eventually unit_closed && echo yes || echo no)" yes

# The income tax panel: the focus in the salary box, the result in the two boxes on the right.
menu 4
xdotool type --delay 30 7777.77
click 203 206 # 计  算
check "salary 7777.77 with base 1600: tax 860.554" "$(copied_from 322 276)" 860.554
check "and 6917.216 after tax" "$(copied_from 322 204)" 6917.216
click 90 244 # the base
xdotool key ctrl+a
xdotool type --delay 30 2000
check "a changed base is in Lumeric.ini" \
  "$(eventually grep -q '^Device_gs1600=2000' "$XDG_CONFIG_HOME/Tessaro/Lumeric.ini" && echo yes || echo no)" yes
no_dialog

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "all panel checks passed"
