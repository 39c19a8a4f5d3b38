#!/usr/bin/env bash
# Makes docs/screenshot.png: the calculator after 12 × 3 = on its own Xvfb, cut to its outline;
# docs/settings-panel.png: the settings panel open over it; and docs/compact-mode.png: the
# compact read-out.
# Usage: scripts/make-screenshot.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=docs/screenshot.png
XVFB_FIRST_DISPLAY=90
source scripts/xvfb-session.sh
start_calculator "$build" || { echo "the calculator window did not appear" >&2; exit 1; }
sleep 0.5
xdotool windowactivate --sync "$calc" 2>/dev/null || true
xdotool key --delay 150 1 2 KP_Multiply 3 Return
sleep 3 # the result is read out
eval "$(xdotool getwindowgeometry --shell "$calc")"
import -window root -crop "432x439+$X+$Y" +repage "$work/shot.png"
# White in the one-bit mask is outside the calculator: transparent in the picture.
convert resources/skin/Image1.bmp -negate "$work/alpha.png"
convert "$work/shot.png" "$work/alpha.png" -alpha off -compose CopyOpacity -composite -strip "$out"
echo "wrote $out"

# The settings panel, from the LCD's menu: the arrow keys pass over the greyed items.
xdotool mousemove $((X + 200)) $((Y + 70)) click 3
sleep 0.5
xdotool key --delay 100 Down Down Down Return
sleep 0.5
xdotool mousemove 5 5
sleep 0.3
import -window root -crop "345x401+$((X + 42))+$((Y + 16))" +repage -strip docs/settings-panel.png
echo "wrote docs/settings-panel.png"

# Compact mode: "确 定" closes the panel, a double click on the LCD cuts the window down.
xdotool mousemove $((X + 217)) $((Y + 394)) click 1
sleep 0.3
xdotool mousemove $((X + 200)) $((Y + 70)) click --repeat 2 --delay 80 1
xdotool mousemove 5 5
sleep 0.5
import -window root -crop "388x112+$((X + 20))+$((Y + 25))" +repage -strip docs/compact-mode.png
echo "wrote docs/compact-mode.png"
