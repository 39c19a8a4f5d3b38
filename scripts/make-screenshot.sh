#!/usr/bin/env bash
# Makes the README's pictures from the built program on its own Xvfb: docs/screenshot.png, the
# calculator after 12 × 3 = cut to its outline; docs/settings-panel.png, the settings panel open
# over it; docs/formula-panel.png, docs/tax-panel.png and docs/constants-table.png, the panels
# over the calculator; docs/unit-window.png, the unit window beside it; docs/compact-mode.png,
# the compact read-out.
# Usage: scripts/make-screenshot.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=docs/screenshot.png
source scripts/xvfb-session.sh
start_calculator "$build" || { echo "the calculator window did not appear" >&2; exit 1; }
sleep 0.5
xdotool windowactivate --sync "$calc" 2>/dev/null || true
xdotool key --delay 150 1 2 KP_Multiply 3 Return
sleep 3 # the result is read out
eval "$(xdotool getwindowgeometry --shell "$calc")"
# White in the one-bit mask is outside the calculator: transparent in the picture.
convert resources/skin/Image1.bmp -negate "$work/alpha.png"
shoot() { # the calculator as it is now, cut to its outline, into $1
  import -window root -crop "432x439+$X+$Y" +repage "$work/shot.png"
  convert "$work/shot.png" "$work/alpha.png" -alpha off -compose CopyOpacity -composite -strip "$1"
  echo "wrote $1"
}
click() { xdotool mousemove $((X + $1)) $((Y + $2)) click "${3:-1}"; sleep 0.3; }
# The LCD's menu, walked with the arrow keys (they pass over the greyed output forms).
menu() {
  click 200 70 3
  for _ in $(seq "$1"); do xdotool key Down; sleep 0.1; done
  xdotool key Return
  sleep 0.5
}
away() { xdotool mousemove 5 5; sleep 0.3; }
shoot "$out"

menu 5 # 参数设置
away
import -window root -crop "345x401+$((X + 42))+$((Y + 16))" +repage -strip docs/settings-panel.png
echo "wrote docs/settings-panel.png"
click 200 200 3 # the right button on the panel puts it away

printf '2(3)4(5)6' | xclip -selection clipboard
menu 3 # the formula panel pastes the clipboard
xdotool key Return
sleep 0.5
away
shoot docs/formula-panel.png
click 366 247 # 关 闭

menu 4 # the tax panel
xdotool type --delay 50 7777.77
click 203 206 # 计  算
away
shoot docs/tax-panel.png
click 203 278 # 关  闭

click 141 357 3 # the right button of π
xdotool mousemove $((X + 200)) $((Y + 200))
sleep 0.3
shoot docs/constants-table.png
away

click 248 394 # the unit key
away
unit=$(xdotool search --onlyvisible --name '^Tessaro$' | grep -vx "$calc" | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$unit" | sed 's/^/U/')"
import -window root -crop "$((UX - X + 400))x439+$X+$Y" +repage "$work/both.png"
convert -size "$((UX - X + 400))x439" xc:black \( "$work/alpha.png" \) -geometry +0+0 -composite \
  -fill white -draw "rectangle $((UX - X)),$((UY - Y)) $((UX - X + 399)),$((UY - Y + 397))" \
  "$work/both-alpha.png"
convert "$work/both.png" "$work/both-alpha.png" -alpha off -compose CopyOpacity -composite -strip \
  docs/unit-window.png
echo "wrote docs/unit-window.png"

# Compact mode: a double click on the LCD cuts the window down (and closes the unit window).
xdotool mousemove $((X + 200)) $((Y + 70)) click --repeat 2 --delay 80 1
away
import -window root -crop "388x112+$((X + 20))+$((Y + 25))" +repage -strip docs/compact-mode.png
echo "wrote docs/compact-mode.png"
