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

start_calculator "$build" || exit 1
xdotool windowactivate --sync "$calc" 2>/dev/null || true
eval "$(xdotool getwindowgeometry --shell "$calc")"
wx=$X
wy=$Y

eventually() { wait_for "$@"; }
# The program's input comes in order: what a click or key opens has the next keys.
click() { xdotool mousemove $((wx + $1)) $((wy + $2)) click "${3:-1}"; }
# A window of the program's other than the calculator: a menu, a dialog, the unit window.
popup() { xdotool search --onlyvisible --class '^tessaro$' 2>/dev/null | grep -vx "$calc" | head -n 1 || true; }
popup_shown() { [ -n "$(popup)" ]; }
popup_gone() { [ -z "$(popup)" ]; }
menu() { # the LCD's menu, walked with the arrow keys past the greyed output forms
  click 200 70 3
  wait_for popup_shown || echo "the LCD's menu did not show"
  for _ in $(seq "$1"); do xdotool key Down; done
  xdotool key Return
  wait_for popup_gone || true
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
clipboard() { xclip -o -selection clipboard 2>/dev/null || true; }
clipboard_changed() { [ "$(clipboard)" != "$marker" ]; }
copied() { # the text of the edit box with the focus, through the clipboard
  marker="nothing copied $RANDOM"
  # xclip stays to serve the text: not with this function's output open.
  printf '%s' "$marker" | xclip -selection clipboard >/dev/null 2>&1
  wait_for eval '[ "$(clipboard)" = "$marker" ]' || true
  xdotool key ctrl+a ctrl+c
  wait_for clipboard_changed || true
  clipboard
}
copied_from() { # the text of the edit box at window x, y
  click "$1" "$2"
  copied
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
error_box_shown() { [ -n "$(dialog '错误！')" ]; }
error_box_gone() { [ -z "$(dialog '错误！')" ]; }
eventually error_box_shown || true
box=$(dialog "错误！")
check "(1+2 shows the bracket error box" "$([ -n "$box" ] && echo yes)" yes
[ -n "$box" ] && xdotool windowactivate --sync "$box" key Return
eventually error_box_gone || true
check "the error box is answered and gone" "$([ -z "$(dialog '错误！')" ] && echo yes)" yes
check "(1+2 leaves the display as it was" "$(lcd_shows 720)" yes
# Asked once the digit is in the panel's box. Clicked first: with the box answered, the
# keyboard focus is on no window at all.
click 216 172 # the input box
xdotool key End
xdotool type --delay 30 5
check "the digit goes into the panel's box" "$(copied)" "(1+25"
check "a digit typed while the panel is open does not reach the calculator" "$(lcd_is 720 && echo yes || echo no)" yes
click 366 247 # 关 闭
no_dialog

# The constants table: the right button of π shows it, the pointer leaving it hides it.
click 141 357 3
check "the right button of pi shows the constants table" "$(eventually table_shown && echo yes || echo no)" yes
# The pointer in the table, shown to have been seen there by a turn of the wheel that scrolls the
# table (and one that scrolls it back), then out of it.
table_rows() { import -window root -crop "380x180+$((wx + 10))+$((wy + 150))" +repage "$work/$1.png"; }
table_rows_differ() {
  table_rows rows-now
  awk -v r="$(rmse "$work/rows-now.png" "$work/rows.png")" -v far="$1" 'BEGIN { exit !(far ? r > 0.01 : r < 0.01) }'
}
xdotool mousemove $((wx + 200)) $((wy + 200))
table_rows rows
xdotool click 5
check "the wheel in the table scrolls it" "$(eventually table_rows_differ 1 && echo yes || echo no)" yes
xdotool click 4
check "and back" "$(eventually table_rows_differ 0 && echo yes || echo no)" yes
xdotool mousemove $((wx + 200)) $((wy + 420))
check "the table hides when the pointer leaves it" "$(eventually table_hidden && echo yes || echo no)" yes
click 141 357 3
eventually table_shown || true
click 235 179 # row 4's value
check "row 4's value enters 299792458" "$(lcd_shows 299792458)" yes
xdotool mousemove $((wx + 200)) $((wy + 420))
eventually table_hidden || true

# The unit window: opened 422 pixels right of the calculator, closed by the next click.
unit_window() { xdotool search --onlyvisible --name "^Tessaro\$" | grep -vx "$calc" | head -n 1 || true; }
unit_closed() { [ -z "$(unit_window)" ]; }
unit_shown() { [ -n "$(unit_window)" ]; }
click 248 394
eventually unit_shown || true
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
